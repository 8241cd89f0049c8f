/*
 * Serves nodes by index and as a forward walk. nextNode() keeps only a position and asks the
 * virtual item() for the node there, so one cursor works on both kinds of list. One kind finds
 * children through the raw tree at each call; the other holds handles collected beforehand.
 * Callers get either through a factory returning a NodeListPtr.
 */
#include "platform/dom/NodeList.h"

#include "platform/dom/Internal.h"
#include "platform/dom/Node.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

NodePtr NodeList::nextNode()
{
    NodePtr node = item(m_position);
    // The position stays put at the end, so a live list that grows later yields the new node on
    // the next call.
    if (node)
        ++m_position;
    return node;
}

namespace {

// The children of a node, read from the tree on every call. Walking in order is linear:
// the last position is remembered until the tree changes.
class ChildNodeList : public NodeList
{
public:
    explicit ChildNodeList(NodePtr parent) : m_parent(std::move(parent)) {}

    long length() const override
    {
        long count = 0;
        for (xmlNode *child = firstChild(); child; child = child->next)
            ++count;
        return count;
    }

    NodePtr item(long index) const override
    {
        if (index < 0)
            return {};
        xmlNode *parent = m_parent->rawNode();
        if (!parent)
            return {};
        const quint64 version = TreeStore::of(parent)->version();
        // The walk only goes forward: after item(5), item(7) takes two steps, while item(2)
        // restarts at the first child. Running past the end leaves null, which also forces a
        // restart.
        if (m_cacheVersion != version || !m_cacheNode || m_cacheIndex > index) {
            m_cacheNode = firstChild();
            m_cacheIndex = 0;
            m_cacheVersion = version;
        }
        while (m_cacheNode && m_cacheIndex < index) {
            m_cacheNode = m_cacheNode->next;
            ++m_cacheIndex;
        }
        return Node::wrap(m_cacheNode);
    }

private:
    xmlNode *firstChild() const
    {
        xmlNode *parent = m_parent->rawNode();
        return parent ? firstChildOf(parent) : nullptr;
    }

    NodePtr m_parent;
    mutable quint64 m_cacheVersion = 0;
    // Not owned: followed only while m_cacheVersion matches the tree's version.
    mutable xmlNode *m_cacheNode = nullptr;
    mutable long m_cacheIndex = 0;
};

class StaticNodeList : public NodeList
{
public:
    explicit StaticNodeList(QList<NodePtr> nodes) : m_nodes(std::move(nodes)) {}
    long length() const override { return static_cast<long>(m_nodes.size()); }
    NodePtr item(long index) const override
    {
        return index >= 0 && index < m_nodes.size() ? m_nodes[index] : NodePtr();
    }

private:
    QList<NodePtr> m_nodes;
};

} // namespace

NodeListPtr NodeList::fromNodes(QList<NodePtr> nodes)
{
    return NodeListPtr(new StaticNodeList(std::move(nodes)));
}

namespace detail {
NodeListPtr childListOf(const NodePtr &parent)
{
    return NodeListPtr(new ChildNodeList(parent));
}
} // namespace detail

} // namespace dom
