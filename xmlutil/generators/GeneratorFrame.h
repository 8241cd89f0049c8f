#pragma once

#include "platform/dom/Dom.h"

#include <QString>

// What the generators share besides the members of CXmlDom: the start of a generated document
// and the check of handles they are given.
namespace generators {

inline const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Creates the document when the handle is empty, then appends the XML declaration and, when
// asked, the header comment.
void startDocument(dom::DocumentPtr &doc, bool header);

// A handle used while empty would fail deep inside the DOM; failing here gives the library's
// generic text before anything is built.
[[noreturn]] void throwMissing();
template <typename Handle>
const Handle &required(const Handle &handle)
{
    if (!handle)
        throwMissing();
    return handle;
}

// The element's first child element, or null.
dom::ElementPtr firstChildElement(const dom::NodePtr &node);

} // namespace generators
