// Inserting, removing and replacing children, with MSXML's hierarchy rules.
#include "platform/dom/Node.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/Clone.h"
#include "platform/dom/Document.h"
#include "platform/dom/Internal.h"
#include "platform/dom/LayoutEdit.h"
#include "platform/dom/TreeStore.h"

#include <QList>

namespace dom {

using namespace detail;

namespace {

// The tree holds the XML declaration as a processing instruction named "xml"; the document rules
// below depend on telling it from the others.
bool isDeclarationPI(const xmlNode *node)
{
    return node->type == XML_PI_NODE && xmlStrEqual(node->name, BAD_CAST "xml");
}

QString kindName(const xmlNode *node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: return QStringLiteral("ELEMENT");
    case XML_ATTRIBUTE_NODE: return QStringLiteral("ATTRIBUTE");
    case XML_TEXT_NODE: return QStringLiteral("TEXT");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("CDATA");
    case XML_ENTITY_REF_NODE: return QStringLiteral("ENTITYREF");
    case XML_ENTITY_DECL: return QStringLiteral("ENTITY");
    case XML_PI_NODE: return QStringLiteral("PROCESSING_INSTRUCTION");
    case XML_COMMENT_NODE: return QStringLiteral("COMMENT");
    case XML_DOCUMENT_NODE: return QStringLiteral("DOCUMENT");
    case XML_DTD_NODE: return QStringLiteral("DOCTYPE");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("DOCUMENTFRAGMENT");
    default: return QStringLiteral("UNKNOWN");
    }
}

[[noreturn]] void refuseKind(const xmlNode *parent, const xmlNode *child)
{
    fail(E_FAIL, QStringLiteral("A node of type %1 cannot be inserted into a node of type %2.")
                     .arg(kindName(child), kindName(parent)));
}

// What one insertion looks like: where the nodes go and which child, if any, they replace.
struct Insertion
{
    xmlNode *parent;
    QList<xmlNode *> nodes; // a fragment's children, or the node itself
    xmlNode *before;        // the child they go in front of; null: at the end
    // In a replacement this is the same node as before: the new nodes go in front of the old
    // child, which then leaves.
    xmlNode *replaced;      // the child that leaves; null for an insertion
};

// A DOCTYPE is accepted under no parent, and text is refused directly under a document. A fragment
// never needs a case as a child, because nodesToInsert has already put its children in its place.
bool allowedUnder(const xmlNode *parent, const xmlNode *child)
{
    switch (parent->type) {
    case XML_DOCUMENT_NODE:
        return child->type == XML_ELEMENT_NODE || child->type == XML_PI_NODE || child->type == XML_COMMENT_NODE;
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
        return child->type == XML_ELEMENT_NODE || child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE
               || child->type == XML_PI_NODE || child->type == XML_COMMENT_NODE || child->type == XML_ENTITY_REF_NODE;
    case XML_ATTRIBUTE_NODE: return child->type == XML_TEXT_NODE || child->type == XML_ENTITY_REF_NODE;
    default: return false;
    }
}

// Judges the document as it will be after the edit, not as it is now.
void checkDocumentLevel(const Insertion &in)
{
    // In an empty document both pointers are null, so an append counts as first; in any other, an
    // append has a null before and does not.
    const bool first = in.before == in.parent->children || (in.replaced && in.replaced == in.parent->children);
    int elements = 0;
    bool otherDeclaration = false;
    for (xmlNode *child = in.parent->children; child; child = child->next) {
        // Nodes that leave or move within this document must not count twice. Moving the root
        // element to the end starts from 0 elements and reaches 1, while appending a second
        // element starts from 1, reaches 2 and is refused.
        if (child == in.replaced || in.nodes.contains(child))
            continue;
        elements += child->type == XML_ELEMENT_NODE;
        otherDeclaration = otherDeclaration || isDeclarationPI(child);
    }
    for (qsizetype i = 0; i < in.nodes.size(); ++i) {
        const xmlNode *node = in.nodes[i];
        if (node->type == XML_ELEMENT_NODE && ++elements > 1)
            fail(E_FAIL, QStringLiteral("Only one top level element is allowed in an XML document."));
        if (isDeclarationPI(node) && (!first || i > 0 || otherDeclaration))
            fail(E_FAIL, QStringLiteral("The XML declaration must be the first node in the document."));
    }
    // Nothing may be put in front of an existing declaration. A new declaration is let through
    // here because the loop has already judged it: refused if the old one stays, accepted if it
    // takes the old one's place.
    if (!in.nodes.isEmpty() && in.before && in.before == in.parent->children && isDeclarationPI(in.before)
        && !isDeclarationPI(in.nodes.first()))
        fail(E_FAIL, QStringLiteral("The XML declaration must be the first node in the document."));
}

// Runs before any node is linked or unlinked here, so a refusal leaves the parent's children as
// they were.
void check(const Insertion &in)
{
    for (const xmlNode *node : in.nodes) {
        if (!allowedUnder(in.parent, node))
            refuseKind(in.parent, node);
        if (in.parent->type != XML_DOCUMENT_NODE && isDeclarationPI(node))
            fail(E_FAIL, QStringLiteral("The XML declaration can only be the first node of a document."));
        // Starts at the parent itself, so inserting a node into itself is caught at the first
        // step. With a > b > c, putting a under c climbs c, b, a and stops there; linking it would
        // close the tree into a ring.
        for (const xmlNode *up = in.parent; up; up = up->parent)
            if (up == node)
                fail(E_FAIL, QStringLiteral("A node cannot be inserted into itself or into one of its descendants."));
    }
    if (in.parent->type == XML_DOCUMENT_NODE)
        checkDocumentLevel(in);
}

QList<xmlNode *> nodesToInsert(xmlNode *node)
{
    QList<xmlNode *> nodes;
    if (node->type != XML_DOCUMENT_FRAG_NODE)
        return {node};
    // The children are listed up front because each one leaves the fragment as it is placed, which
    // changes the next pointers. An empty fragment gives an empty list.
    for (xmlNode *child = node->children; child; child = child->next)
        nodes.append(child);
    return nodes;
}

// A node from another tree is copied in; the original leaves its old parent. Content of an
// entity is read-only and cannot move.
NodePtr ownCopy(Node *parent, const NodePtr &node)
{
    if (node->rawNode() && isInsideEntity(node->rawNode()))
        fail(E_FAIL, QStringLiteral("The node is read-only: it belongs to an entity."));
    if (node->tree() == parent->tree())
        return node;
    // The copy is made first, so if copying throws, the original still stands in its old tree.
    // From here on callers must use the returned handle, as the one passed in still means the
    // original.
    NodePtr copy = copyInto(parent->tree(), node, true);
    if (NodePtr oldParent = node->parentNode())
        oldParent->removeChild(node);
    return copy;
}

// Edits carry the file's white space along where the tree keeps it apart from its nodes.
bool movesLayout(const TreeStore *tree, const xmlNode *parent)
{
    // A tree without an owning document has no layout to move, and a document that preserves white
    // space holds it in its nodes, where it travels by itself.
    return tree->owner() && !tree->owner()->preserveWhiteSpace() && LayoutEdit::applies(parent);
}

// Takes a node out of where it stands, its white space with it.
void takeOut(TreeStore *tree, xmlNode *node)
{
    // Has to come before unlink, because node->parent and the place among the siblings are still
    // needed here.
    if (movesLayout(tree, node->parent))
        LayoutEdit(*tree).leaving(node);
    tree->unlink(node);
}

void putIn(TreeStore *tree, xmlNode *parent, xmlNode *node, xmlNode *before)
{
    // A move within the tree first gives up the old place, so the layout is settled there before
    // the node gets its new neighbours.
    if (node->parent)
        takeOut(tree, node);
    tree->link(parent, node, before);
    if (movesLayout(tree, parent))
        LayoutEdit(*tree).placed(node);
}

void requireChild(const xmlNode *parent, const NodePtr &child, const char *role)
{
    if (!child)
        fail(E_INVALIDARG, QStringLiteral("The %1 node is missing.").arg(QLatin1String(role)));
    const xmlNode *node = child->rawNode();
    // In libxml2 an attribute's parent is its element although it is not among the children, so
    // comparing parents alone would let it through.
    if (!node || node->type == XML_ATTRIBUTE_NODE || node->parent != parent)
        fail(E_INVALIDARG, QStringLiteral("The %1 node is not a child of this node.").arg(QLatin1String(role)));
}

} // namespace

NodePtr Node::appendChild(const NodePtr &newChild)
{
    return insertBefore(newChild, nullptr);
}

NodePtr Node::insertBefore(const NodePtr &newChild, const NodePtr &refChild)
{
    if (!newChild)
        fail(E_INVALIDARG, QStringLiteral("The node to insert is missing."));
    if (m_ns)
        fail(E_FAIL, QStringLiteral("A namespace declaration has no children."));
    requireWritable();
    if (refChild)
        requireChild(m_node, refChild, "reference");
    // Putting a node in front of itself changes nothing. Going on would take the node out and then
    // use it as the reference for its own insertion.
    if (refChild == newChild)
        return newChild;
    NodePtr child = ownCopy(this, newChild);
    if (!child->rawNode())
        fail(E_FAIL, QStringLiteral("A node of type ATTRIBUTE cannot be inserted as a child."));
    Insertion in{m_node, nodesToInsert(child->rawNode()), refChild ? refChild->rawNode() : nullptr, nullptr};
    check(in);
    // Each node goes in front of the same reference, which keeps their order: x and y before c
    // give x c, then x y c. With a null reference each goes to the end, with the same result.
    for (xmlNode *node : in.nodes)
        putIn(m_tree, m_node, node, in.before);
    return child;
}

NodePtr Node::removeChild(const NodePtr &oldChild)
{
    requireChild(m_node, oldChild, "old");
    requireWritable();
    takeOut(m_tree, oldChild->rawNode());
    return oldChild;
}

NodePtr Node::replaceChild(const NodePtr &newChild, const NodePtr &oldChild)
{
    if (!newChild)
        fail(E_INVALIDARG, QStringLiteral("The new node is missing."));
    // Checked before the shortcut for equal nodes, so replacing a node by itself still fails when
    // it is not a child of this one.
    requireChild(m_node, oldChild, "old");
    requireWritable();
    if (newChild == oldChild)
        return oldChild;
    NodePtr child = ownCopy(this, newChild);
    if (!child->rawNode())
        fail(E_FAIL, QStringLiteral("A node of type ATTRIBUTE cannot be inserted as a child."));
    Insertion in{m_node, nodesToInsert(child->rawNode()), oldChild->rawNode(), oldChild->rawNode()};
    check(in);
    // One node takes the old one's place in the layout; a fragment's nodes are placed one by one.
    if (in.nodes.size() == 1) {
        xmlNode *node = in.nodes.first();
        if (node->parent)
            takeOut(m_tree, node);
        m_tree->link(m_node, node, in.before);
        // Needs both nodes linked side by side, hence after link and before the old one is
        // unlinked.
        if (movesLayout(m_tree, m_node))
            LayoutEdit(*m_tree).replacing(node, in.replaced);
        // A bare unlink rather than takeOut: the layout has just been handed over to the new node
        // and must not be treated as leaving with the old one.
        m_tree->unlink(in.replaced);
        return oldChild;
    }
    for (xmlNode *node : in.nodes)
        putIn(m_tree, m_node, node, in.before);
    // The old child serves as the reference until the last node is placed, so it goes last. For an
    // empty fragment this is the only step, and the replacement amounts to a removal.
    takeOut(m_tree, in.replaced);
    return oldChild;
}

NodePtr Node::cloneNode(bool deep) const
{
    if (!m_ns && m_node->type == XML_DOCUMENT_NODE)
        return static_cast<const Document *>(this)->cloneDocument(deep);
    // A namespace declaration is cloned as a detached attribute with the same name and value, and
    // deep makes no difference.
    if (m_ns) {
        AttributePtr copy = newDetachedAttribute(m_tree, nodeName());
        copy->setNodeValue(nodeValue());
        return copy;
    }
    return wrap(copyNode(m_node, m_tree, deep));
}

} // namespace dom
