#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <QVariant>

#include <optional>

// The names a client gives the DOM mean what they would mean in the document's text: a prefix
// stands for the namespace it is declared for, so nothing a client makes can reach a file
// without its namespace. The DOM itself keeps MSXML's prefix without a namespace for the
// editor's own generators.

// A node of the kind, as MSXML's createNode makes it: an element or attribute in the namespace
// given; without one, a prefixed name takes the namespace its prefix has on the document
// element, and a prefix declared there for none is refused (ComError).
dom::NodePtr createNamedNode(const dom::DocumentPtr &dom, int type, const QString &name, const QString &namespaceURI);

// Sets the attribute; a new prefixed name takes the namespace its prefix has where the element
// stands, else on the document element, and is refused (ComError) when neither declares it.
void setNamedAttribute(const dom::ElementPtr &element, const QString &name, const QString &value);

// MSXML's node type argument: the number, or its name ("element", "text", ...); nothing for
// anything else.
std::optional<int> nodeTypeArgument(const QVariant &type);
