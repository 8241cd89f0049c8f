#include "platform/dom/Selection.h"

#include "platform/dom/Node.h"
#include "platform/dom/XPath.h"

namespace dom {

Selection::Selection(NodePtr context, QString expression, QList<NodePtr> nodes)
    : m_context(std::move(context))
    , m_expr(std::move(expression))
    , m_nodes(std::move(nodes))
{}

SelectionPtr Selection::select(const NodePtr &context, const QString &expression)
{
    return SelectionPtr(new Selection(context, expression, selectXPath(*context, expression)));
}

void Selection::setExpr(const QString &expression)
{
    m_nodes = selectXPath(*m_context, expression);
    m_expr = expression;
    reset();
}

SelectionPtr Node::selectNodes(const QString &expression) const
{
    return Selection::select(NodePtr(const_cast<Node *>(this)), expression);
}

NodePtr Node::selectSingleNode(const QString &expression) const
{
    const QList<NodePtr> found = selectXPath(*this, expression, 1);
    return found.isEmpty() ? NodePtr() : found.first();
}

} // namespace dom
