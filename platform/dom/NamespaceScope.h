#pragma once

#include "platform/dom/Handles.h"

#include <QString>
#include <optional>

namespace dom {

// Names typed by a user, read against the namespaces in scope where the node goes, as a parser
// reads the same name at that place: an unprefixed element name belongs to the default
// namespace there, a prefixed name to the namespace its prefix is bound to there. (The MSXML
// creators keep a prefix unbound instead; these are for editors that place the node at once.)

// The namespace the prefix is bound to at the node: the declarations of the node and of its
// ancestors, and the namespaces their own names are in, nearest first. "" asks for the default
// namespace, which is "" (no namespace) when nothing binds it; "xml" is always bound. Null when
// the prefix is bound nowhere there.
std::optional<QString> namespaceInScope(const NodePtr &node, const QString &prefix);

// The namespace an element of the qualified name takes below parent. declarations: an element
// whose declarations the new one will carry (a renamed element's), read before parent's scope.
// A prefix bound nowhere there raises ComError(E_INVALIDARG) with a text that names it.
QString elementNamespaceAt(const NodePtr &parent, const QString &qualifiedName,
                           const ElementPtr &declarations = ElementPtr());
// The element itself, created in parent's document but not inserted.
ElementPtr createElementAt(const NodePtr &parent, const QString &qualifiedName,
                           const ElementPtr &declarations = ElementPtr());

// An attribute of the qualified name for an element at the node (the element itself, or where
// one not placed yet will go): unprefixed names and declarations ("xmlns", "xmlns:p") in no
// namespace, a prefixed name in the namespace its prefix is bound to there. An unbound prefix
// raises as above.
AttributePtr createAttributeOn(const NodePtr &at, const QString &qualifiedName);

} // namespace dom
