/*
 * Runs an XPath expression and keeps the resulting tree nodes as raw pointers, turning them into
 * Node wrappers on demand. While some are still unwrapped, the list is registered with the
 * context's TreeStore, which calls back before an unlink so that they can be wrapped in time.
 * m_unwrapped above 0 stands for that registration.
 */
#include "platform/dom/Selection.h"

#include "platform/dom/Node.h"
#include "platform/dom/TreeStore.h"
#include "platform/dom/XPath.h"

#include <libxml/tree.h>

namespace dom {

Selection::Selection(NodePtr context, QString expression) : m_context(std::move(context)), m_expr(std::move(expression))
{}

// The registered callback captures this, so it must not outlast the object.
Selection::~Selection()
{
    if (m_unwrapped > 0)
        m_store->forgetHolder(this);
}

SelectionPtr Selection::select(const NodePtr &context, const QString &expression)
{
    SelectionPtr selection(new Selection(context, expression));
    selection->hold(selectXPath(*context, expression));
    return selection;
}

// The query runs first: if it raises, the old list and expression stay in place.
void Selection::setExpr(const QString &expression)
{
    QList<_xmlNode *> found = selectXPath(*m_context, expression);
    hold(std::move(found));
    m_expr = expression;
    reset();
}

void Selection::hold(QList<_xmlNode *> found)
{
    if (m_unwrapped > 0)
        m_store->forgetHolder(this);
    m_found = std::move(found);
    m_wrapped = QList<NodePtr>(m_found.size());
    m_unwrapped = 0;
    for (qsizetype i = 0; i < m_found.size(); ++i) {
        // The document is no node of its tree: it outlives any unlink.
        if (m_found[i]->type == XML_DOCUMENT_NODE)
            m_wrapped[i] = Node::wrap(m_found[i]);
        else
            ++m_unwrapped;
    }
    m_store = m_context->tree();
    if (m_unwrapped > 0)
        m_store->holdBeforeUnlink(this, [this] { wrapAll(); });
}

NodePtr Selection::item(long index) const
{
    if (index < 0 || index >= m_found.size())
        return {};
    NodePtr &node = m_wrapped[index];
    if (!node) {
        node = Node::wrap(m_found[index]);
        // Wrapping the last pending node ends the registration.
        if (node && --m_unwrapped == 0)
            m_store->forgetHolder(this);
    }
    return node;
}

// Setting the count to 0 also covers nodes for which wrap gave null, which item() does not count
// down.
void Selection::wrapAll() const
{
    for (long i = 0; i < length(); ++i)
        item(i);
    m_unwrapped = 0; // the store has let go of the list
}

SelectionPtr Node::selectNodes(const QString &expression) const
{
    return Selection::select(NodePtr(const_cast<Node *>(this)), expression);
}

NodePtr Node::selectSingleNode(const QString &expression) const
{
    const QList<_xmlNode *> found = selectXPath(*this, expression, 1);
    return found.isEmpty() ? NodePtr() : Node::wrap(found.first());
}

} // namespace dom
