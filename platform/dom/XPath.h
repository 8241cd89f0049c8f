#pragma once

#include "platform/dom/Handles.h"

#include <QList>
#include <QString>

struct _xmlNode;

struct _xmlNode;

namespace dom {

// XPath 1.0 on the live tree of a node's document. Prefixes in the expression resolve through
// the document's "SelectionNamespaces" property (a default namespace there is ignored, as XPath
// 1.0 has no default for name tests); names made without a namespace follow UnboundPrefixes.h.
// Namespace nodes (the namespace:: axis) are left out of results: the DOM shows declarations
// as attributes of the element that carries them. libxml2 does not look into the content of
// entity references. An invalid expression raises ComError(E_FAIL) with libxml2's reason.
// A namespace declaration attribute, as a context, selects nothing.

// Every selected node in document order, not wrapped; at most `limit` of them when limit > 0.
QList<_xmlNode *> selectXPath(const Node &context, const QString &expression, int limit = 0);
// Expressions with another result: count(), string(), sum(), boolean tests. A node-set
// result converts as XPath's number() and string() convert it.
double evaluateNumber(const NodePtr &context, const QString &expression);
QString evaluateString(const NodePtr &context, const QString &expression);

// The nodes an expression selects, each wrapped only when it is read: a query over a big
// document may select millions of nodes of which a user steps through a few. The set holds
// the document; after an edit of its tree the set reads as empty (isCurrent() false), as the
// nodes it points to may be gone. Raises as selectXPath.
class XPathNodeSet
{
public:
    XPathNodeSet(const NodePtr &context, const QString &expression);

    QString expression() const { return m_expression; }
    NodePtr context() const { return m_context; }
    bool isCurrent() const;
    qsizetype size() const { return isCurrent() ? m_nodes.size() : 0; }
    // Null out of range or once the tree changed.
    NodePtr item(qsizetype index) const;

private:
    NodePtr m_context;
    QString m_expression;
    QList<_xmlNode *> m_nodes;
    quint64 m_version = 0;
};

} // namespace dom
