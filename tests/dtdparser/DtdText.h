#pragma once

#include "platform/dtdparser/DTDDocument.h"

#include <QStringList>

// One line per element: name, content model ("-" when only attributes are declared) and the
// attributes as declared, e.g. "a (b,c?) [id ID #IMPLIED]".
inline QString describeElement(const dtd::DTDElement &element)
{
    QStringList attributes;
    for (const dtd::DTDAttribute &attribute : element.getAttributes())
        attributes << attribute.getName() + u' ' + attribute.typeText() + u' ' + attribute.declText();
    const QString content = element.getContent() ? element.getContent()->toString() : QStringLiteral("-");
    QString line = element.getName() + u' ' + content;
    if (!attributes.isEmpty())
        line += QStringLiteral(" [") + attributes.join(QStringLiteral("; ")) + u']';
    return line;
}

inline QStringList describeElements(const dtd::DTDDocument &document)
{
    QStringList lines;
    for (const auto &element : document.getElements())
        lines << describeElement(*element);
    return lines;
}
