/*
 * Gives access by name, by index and by cursor to lists of nodes; the base class builds its search
 * and its cursor on the virtual length and item. The attribute variant keeps no list of its own
 * but asks the element or its tree on every call, so edits show at once. The read-only variant
 * holds a fixed list and refuses changes by raising an error.
 */
#include "platform/dom/NamedNodeMap.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/Element.h"
#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

NodePtr NamedNodeMap::getNamedItem(const QString &name) const
{
    for (long i = 0, n = length(); i < n; ++i) {
        NodePtr node = item(i);
        if (node->nodeName() == name)
            return node;
    }
    return {};
}

NodePtr NamedNodeMap::nextNode()
{
    // The cursor is an index, not a node. With the cursor at 2, removing item 0 moves the old item
    // 2 to index 1, and the next call skips it. At the end the cursor stays put.
    NodePtr node = item(m_position);
    if (node)
        ++m_position;
    return node;
}

namespace {

class AttributeMap : public NamedNodeMap
{
public:
    explicit AttributeMap(ElementPtr element) : m_element(std::move(element)) {}

    long length() const override { return static_cast<long>(m_element->tree()->attributeCount(m_element->rawNode())); }

    NodePtr item(long index) const override
    {
        const auto slot = m_element->tree()->attributeAt(m_element->rawNode(), index);
        // A namespace declaration is not an xmlNode in libxml2, so it is wrapped together with the
        // element that carries it. A slot with neither pointer set gives null.
        if (slot.declaration)
            return wrapDeclaration(m_element->tree(), slot.declaration, m_element->rawNode());
        return slot.attribute ? Node::wrap(asNode(slot.attribute)) : NodePtr();
    }

    NodePtr getNamedItem(const QString &name) const override { return m_element->getAttributeNode(name); }

    NodePtr setNamedItem(const NodePtr &node) override
    {
        AttributePtr attribute(node);
        if (!attribute)
            fail(E_INVALIDARG, QStringLiteral("Only attributes can be added to an attribute list."));
        return m_element->setAttributeNode(attribute);
    }

    NodePtr removeNamedItem(const QString &name) override
    {
        AttributePtr attribute = m_element->getAttributeNode(name);
        // A name the element does not have gives null, not an error.
        return attribute ? m_element->removeAttributeNode(attribute) : AttributePtr();
    }

private:
    ElementPtr m_element;
};

class ReadOnlyMap : public NamedNodeMap
{
public:
    explicit ReadOnlyMap(QList<NodePtr> nodes) : m_nodes(std::move(nodes)) {}
    long length() const override { return static_cast<long>(m_nodes.size()); }
    NodePtr item(long index) const override
    {
        return index >= 0 && index < m_nodes.size() ? m_nodes[index] : NodePtr();
    }
    NodePtr setNamedItem(const NodePtr &) override { refuse(); }
    NodePtr removeNamedItem(const QString &) override { refuse(); }

private:
    [[noreturn]] static void refuse() { fail(E_FAIL, QStringLiteral("This list is read-only.")); }
    QList<NodePtr> m_nodes;
};

} // namespace

namespace detail {

NamedNodeMapPtr attributeMapOf(const ElementPtr &element)
{
    return NamedNodeMapPtr(new AttributeMap(element));
}

NamedNodeMapPtr readOnlyMapOf(QList<NodePtr> nodes)
{
    return NamedNodeMapPtr(new ReadOnlyMap(std::move(nodes)));
}

} // namespace detail

} // namespace dom
