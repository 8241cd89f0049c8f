#pragma once

#include "xmlutil/dom/HVXmlDom.h"

#include <QDebug>

// A document made as the library makes them, holding the given text.
inline dom::DocumentPtr parsed(const QString &text)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    if (!doc->loadXML(text))
        qWarning() << doc->parseError().reason;
    return doc;
}
