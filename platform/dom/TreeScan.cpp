/*
 * Searches a libxml2 tree in place and makes Node handles just for slots named like namespace
 * declarations. One query stops at the first matching attribute or child; the other recurses from
 * an element or document, passing one text list and one progress counter through the whole walk.
 * Both get attribute slots from the TreeStore, so namespace declarations count as attributes.
 */
#include "platform/dom/TreeScan.h"

#include "platform/dom/Internal.h"
#include "platform/dom/Node.h"
#include "platform/dom/Progress.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

namespace {

// With a prefix the prefix is tested, otherwise the local name: xmlns:p and xmlnsX pass, p:xmlns
// does not.
bool namedXmlns(const TreeStore::AttributeSlot &slot)
{
    if (slot.declaration)
        return true;
    const xmlNode *attribute = asNode(slot.attribute);
    const QByteArray prefix = prefixOf(attribute);
    return (prefix.isEmpty() ? QByteArrayView(reinterpret_cast<const char *>(attribute->name)) : QByteArrayView(prefix))
        .startsWith("xmlns");
}

// Elements walked between two progress reports: the walk covers every element of a document.
constexpr qint64 ElementsPerReport = 4096;

void collectDeclarations(TreeStore &store, xmlNode *node, QStringList &texts, qint64 &walked)
{
    if (++walked % ElementsPerReport == 0)
        ProgressListener::report(walked, 0);
    if (node->type == XML_ELEMENT_NODE) {
        // An element's own slots are visited before its children, which keeps the texts in
        // document order.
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
            collectDeclarations(store, child, texts, walked);
}

} // namespace

bool hasMemberOfKinds(const Node &node, NodeKinds kinds)
{
    const xmlNode *raw = node.rawNode();
    if (!raw)
        return false;
    // Attributes are not in the child list, so they need their own test; an element with nothing
    // but a namespace declaration passes it.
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
    qint64 walked = 0;
    xmlNode *raw = top.rawNode();
    if (raw && (raw->type == XML_ELEMENT_NODE || raw->type == XML_DOCUMENT_NODE))
        collectDeclarations(*top.tree(), raw, texts, walked);
    return texts;
}

} // namespace dom
