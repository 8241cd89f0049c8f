#include "platform/dom/TreeScan.h"

#include "platform/dom/Internal.h"
#include "platform/dom/Node.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

namespace {

bool namedXmlns(const TreeStore::AttributeSlot &slot)
{
    if (slot.declaration)
        return true;
    const xmlNode *attribute = asNode(slot.attribute);
    const QByteArray prefix = prefixOf(attribute);
    return (prefix.isEmpty() ? QByteArrayView(reinterpret_cast<const char *>(attribute->name)) : QByteArrayView(prefix))
        .startsWith("xmlns");
}

void collectDeclarations(TreeStore &store, xmlNode *node, QStringList &texts)
{
    if (node->type == XML_ELEMENT_NODE) {
        store.forEachAttribute(node, [&](const TreeStore::AttributeSlot &slot) {
            if (!namedXmlns(slot))
                return;
            const NodePtr attribute =
                slot.declaration ? wrapDeclaration(&store, slot.declaration, node) : Node::wrap(asNode(slot.attribute));
            if (!attribute->nodeValue().isEmpty())
                texts << attribute->xml();
        });
    }
    for (xmlNode *child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            collectDeclarations(store, child, texts);
}

} // namespace

bool hasMemberOfKinds(const Node &node, NodeKinds kinds)
{
    const xmlNode *raw = node.rawNode();
    if (!raw)
        return false;
    if ((kinds & kindBit(NODE_ATTRIBUTE)) && raw->type == XML_ELEMENT_NODE && node.tree()->attributeCount(raw) > 0)
        return true;
    for (const xmlNode *child = firstChildOf(raw); child; child = child->next)
        if (kinds & kindBit(nodeTypeOf(child)))
            return true;
    return false;
}

QStringList namespaceDeclarationTexts(const Node &top)
{
    QStringList texts;
    xmlNode *raw = top.rawNode();
    if (raw && (raw->type == XML_ELEMENT_NODE || raw->type == XML_DOCUMENT_NODE))
        collectDeclarations(*top.tree(), raw, texts);
    return texts;
}

} // namespace dom
