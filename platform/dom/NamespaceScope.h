#pragma once

#include <QString>

namespace dom {

class Node;

// The namespace a prefix is bound to where an element stands: by its own declarations or its
// ancestors' ("xml" is always bound). An empty prefix asks for the default namespace, where an
// empty answer is no namespace. A null string when nothing binds the prefix there; a node that
// is not an element asks its document element (a document) or its owner element (an attribute).
QString namespaceInScope(const Node &node, const QString &prefix);

} // namespace dom
