#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

struct _xmlXPathContext;

namespace dom {

// Names made with a prefix but no namespace (createElement("xsd:element")) in XPath.
//
// The node keeps namespace "" and local name "element", so:
// - an unprefixed step ("element") matches it, as a node of no namespace;
// - a step whose prefix is bound in "SelectionNamespaces" ("xsd:element" with xsd bound)
//   matches only nodes of that namespace, so not this one;
// - a step whose prefix is not bound there matches nodes of no namespace by their qualified
//   name: "xsd:element" finds it, "xsd:*" finds every such "xsd:" node. An unknown prefix
//   therefore selects nothing instead of raising.
// name() gives such a node's qualified name ("xsd:element"), local-name() "element".

// The expression with every name test whose prefix is neither "xml" nor in boundPrefixes
// turned into a test by qualified name.
QString rewriteUnboundNameTests(const QString &expression, const QSet<QByteArray> &boundPrefixes);

// Installs the name() function that knows the prefixes libxml2 has no field for.
void registerQualifiedNameFunction(_xmlXPathContext *context);

} // namespace dom
