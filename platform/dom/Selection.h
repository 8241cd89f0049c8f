#pragma once

#include "platform/dom/NodeList.h"

#include <QString>

namespace dom {

class Selection;
using SelectionPtr = Ptr<Selection>;

// The nodes an XPath expression selected under a context node (IXMLDOMSelection), in
// document order. The list holds the nodes found when it was made, so removing them one by
// one while walking it skips none; setting expr selects again.
class Selection : public NodeList
{
public:
    static SelectionPtr select(const NodePtr &context, const QString &expression);

    long length() const override { return static_cast<long>(m_nodes.size()); }
    NodePtr item(long index) const override
    {
        return index >= 0 && index < m_nodes.size() ? m_nodes[index] : NodePtr();
    }

    QString expr() const { return m_expr; }
    void setExpr(const QString &expression);
    NodePtr context() const { return m_context; }

private:
    Selection(NodePtr context, QString expression, QList<NodePtr> nodes);

    NodePtr m_context;
    QString m_expr;
    QList<NodePtr> m_nodes;
};

} // namespace dom
