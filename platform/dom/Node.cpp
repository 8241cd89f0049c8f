/*
 * Presents libxml2 nodes as reference-counted DOM objects. wrap finds an existing wrapper through
 * the node's _private field or makes one of the fitting class, so a node keeps one identity while
 * its wrapper lives. A wrapper stands either for an xmlNode or for a namespace declaration
 * (xmlNs); m_node is null for the latter, which is why the methods branch on m_ns before they
 * touch m_node. Each wrapper with a tree holds a reference on the owning document until
 * lastReleased gives it back. Edits check the characters and the node's writability first, and end
 * by changing the tree.
 */
#include "platform/dom/Node.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/EntityReference.h"
#include "platform/dom/Internal.h"
#include "platform/dom/NamedNodeMap.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/Serializer.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

namespace {

void setContent(xmlNode *node, const QString &value)
{
    xmlNodeSetContent(node, xmlText(value.toUtf8()));
    // The call's success is read from the node itself: content that is still null afterwards
    // counts as a failure. An empty value must therefore leave an empty string, not null.
    if (!node->content)
        failMaking();
}

} // namespace

Node::Node(TreeStore *tree, _xmlNode *node, _xmlNs *declaration) : m_tree(tree), m_node(node), m_ns(declaration)
{
    // The back pointer lets a later wrap return this same object; lastReleased has to clear it
    // before the object goes.
    if (node)
        node->_private = this;
    else if (declaration)
        declaration->_private = this;
    if (tree) {
        tree->wrapperCreated();
        // Keeps the document, and with it the tree, alive for as long as a handle to one of its
        // nodes exists.
        tree->owner()->addRef();
    }
}

Node::~Node() = default;

// Runs when the last handle is gone. Everything needed later is copied to locals first, because
// the members cannot be read after the delete. The document's reference is given back last: it may
// be the final one, and both the tree and the owner are still used before it.
void Node::lastReleased() noexcept
{
    TreeStore *tree = m_tree;
    Document *owner = tree->owner();
    xmlNode *node = m_node;
    if (m_node) {
        m_node->_private = nullptr;
    } else {
        m_ns->_private = nullptr;
        // Must be asked before the delete, since the element carrying the declaration is known
        // through this wrapper.
        node = static_cast<Attribute *>(this)->declarationOwner();
    }
    delete this;
    if (tree->wrapperGone(node))
        owner->releaseRetiredStore(tree);
    owner->release();
}

Document *Node::document() const noexcept
{
    return m_tree->owner();
}

NodePtr Node::wrap(xmlNode *node)
{
    if (!node)
        return {};
    if (node->type == XML_DOCUMENT_NODE) {
        // A document's _private holds its TreeStore, not a Node, so this case has to come before
        // the general cast below. A retired store no longer stands for the document and gives
        // null.
        auto *store = static_cast<TreeStore *>(reinterpret_cast<xmlDoc *>(node)->_private);
        return store && !store->isRetired() ? NodePtr(store->owner()) : NodePtr();
    }
    if (node->_private)
        return NodePtr(static_cast<Node *>(node->_private));
    TreeStore *tree = TreeStore::of(node);
    switch (node->type) {
    case XML_ELEMENT_NODE: return NodePtr(new Element(tree, node));
    case XML_ATTRIBUTE_NODE: return NodePtr(new Attribute(tree, node));
    case XML_TEXT_NODE: return NodePtr(new Text(tree, node));
    case XML_CDATA_SECTION_NODE: return NodePtr(new CDATASection(tree, node));
    case XML_ENTITY_REF_NODE: return NodePtr(new EntityReference(tree, node));
    case XML_ENTITY_DECL: return NodePtr(new Entity(tree, node));
    case XML_PI_NODE: return NodePtr(new ProcessingInstruction(tree, node));
    case XML_COMMENT_NODE: return NodePtr(new Comment(tree, node));
    case XML_DTD_NODE: return NodePtr(new DocumentType(tree, node));
    case XML_DOCUMENT_FRAG_NODE: return NodePtr(new DocumentFragment(tree, node));
    // Node types without a DOM class here, such as element declarations in a DTD, come out as
    // null.
    default: return {};
    }
}

NodeType Node::nodeType() const
{
    return m_ns ? NODE_ATTRIBUTE : nodeTypeOf(m_node);
}

QString Node::nodeName() const
{
    // A declaration of prefix p has the node name "xmlns:p", the base name "p" and the prefix
    // "xmlns"; the default declaration has "xmlns", "xmlns" and "".
    if (m_ns)
        return m_ns->prefix ? QStringLiteral("xmlns:") + toQString(m_ns->prefix) : QStringLiteral("xmlns");
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return QString::fromUtf8(qualifiedNameOf(m_node));
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("#document-fragment");
    default: return toQString(m_node->name);
    }
}

QString Node::baseName() const
{
    if (m_ns)
        return m_ns->prefix ? toQString(m_ns->prefix) : QStringLiteral("xmlns");
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_ENTITY_DECL:
    case XML_DTD_NODE: return toQString(m_node->name);
    default: return QStringLiteral("");
    }
}

QString Node::prefix() const
{
    if (m_ns)
        return m_ns->prefix ? QStringLiteral("xmlns") : QStringLiteral("");
    if (m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE)
        return QString::fromUtf8(prefixOf(m_node));
    return QStringLiteral("");
}

QString Node::namespaceURI() const
{
    if (m_ns)
        return QString::fromLatin1(XmlnsNamespace);
    if ((m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE) && m_node->ns)
        return toQString(m_node->ns->href);
    return QStringLiteral("");
}

QString Node::nodeValue() const
{
    if (m_ns)
        return toQString(m_ns->href);
    switch (m_node->type) {
    case XML_ATTRIBUTE_NODE: {
        // An attribute's value is spread over its child nodes. libxml2 joins them into a new
        // string, which the caller has to free.
        xmlChar *value = xmlNodeGetContent(m_node);
        QString result = value ? toQString(value) : QStringLiteral("");
        xmlFree(value);
        return result;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return m_node->content ? toQString(m_node->content) : QStringLiteral("");
    // Null, as opposed to "", says that this type of node has no value at all; setText relies on
    // the difference.
    default: return QString();
    }
}

void Node::setNodeValue(const QString &value)
{
    checkCharacters(value);
    if (m_ns) {
        static_cast<Attribute *>(this)->setDeclarationValue(value);
        return;
    }
    requireWritable();
    switch (m_node->type) {
    case XML_ATTRIBUTE_NODE: {
        for (xmlNode *child = m_node->children; child;) {
            // Read before the unlink, which takes the child out of the sibling chain.
            xmlNode *next = child->next;
            m_tree->unlink(child);
            m_tree->discard(child);
            child = next;
        }
        // A text node takes the value literally, so an ampersand in it is not read as the start of
        // an entity reference. An empty value leaves the attribute without children, which reads
        // back as "".
        if (!value.isEmpty())
            m_tree->link(m_node, made(xmlNewDocText(m_node->doc, xmlText(value.toUtf8()))), nullptr);
        break;
    }
    case XML_COMMENT_NODE:
        // XML forbids "--" inside a comment, and a final "-" would run into the closing mark: "a-"
        // would be written as "<!--a--->".
        if (value.contains(u"--") || value.endsWith(u'-'))
            fail(E_FAIL, QStringLiteral("A comment cannot contain \"--\" or end with \"-\"."));
        setContent(m_node, value);
        break;
    case XML_PI_NODE:
        // The first "?>" ends the instruction when the text is parsed again, so the rest of the
        // data would fall outside it.
        if (value.contains(u"?>"))
            fail(E_FAIL, QStringLiteral("The data of a processing instruction cannot contain \"?>\"."));
        [[fallthrough]];
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: setContent(m_node, value); break;
    default: fail(E_FAIL, QStringLiteral("This operation cannot be performed on a node of type %1.").arg(nodeName()));
    }
    m_tree->touch();
}

QString Node::text() const
{
    if (m_ns || m_node->type == XML_ATTRIBUTE_NODE || m_node->type == XML_CDATA_SECTION_NODE
        || m_node->type == XML_COMMENT_NODE || m_node->type == XML_PI_NODE)
        return nodeValue();
    if (m_node->type == XML_DTD_NODE)
        return QStringLiteral("");
    const bool preserve = document()->preserveWhiteSpace();
    if (m_node->type == XML_TEXT_NODE)
        return preserve ? nodeValue() : collapseSpace(nodeValue());
    const QString gathered = gatherText(m_node, !preserve);
    // Collapsing works on the joined text of the descendants, so white space that reaches across
    // two of them is treated together.
    return preserve ? gathered : collapseSpace(gathered);
}

void Node::setText(const QString &text)
{
    if (m_ns || m_node->type != XML_ELEMENT_NODE) {
        // Documents, fragments and entity references are among the types refused here, as their
        // value is null.
        if (nodeValue().isNull())
            fail(E_FAIL, QStringLiteral("This operation cannot be performed on a node of type %1.").arg(nodeName()));
        setNodeValue(text);
        return;
    }
    requireWritable();
    checkCharacters(text);
    // Made before the old children go: a failure leaves the element as it was.
    xmlNode *fresh = text.isEmpty() ? nullptr : made(xmlNewDocText(m_node->doc, xmlText(text.toUtf8())));
    if (fresh)
        m_tree->adopt(fresh);
    for (xmlNode *child = m_node->children; child;) {
        xmlNode *next = child->next;
        m_tree->unlink(child);
        m_tree->discard(child);
        child = next;
    }
    // The layout white space recorded inside the element belonged to the old children; kept, it
    // would stand beside the new text and be read as part of it.
    m_tree->layout().clearRun(m_node, detail::FileLayout::Inside);
    if (fresh)
        m_tree->link(m_node, fresh, nullptr);
}

QString Node::xml() const
{
    if (m_ns)
        return nodeName() + QStringLiteral("=\"") + Serializer::escapeAttribute(nodeValue()) + QStringLiteral("\"");
    return QString::fromUtf8(Serializer::serialize(m_node));
}

NodePtr Node::parentNode() const
{
    // libxml2 links an attribute to its element as parent, but in the DOM an attribute has none.
    // The top nodes of an entity's content likewise show no parent.
    if (m_ns || m_node->type == XML_ATTRIBUTE_NODE || !m_node->parent || m_node->parent->type == XML_ENTITY_DECL)
        return {};
    return wrap(m_node->parent);
}

NodePtr Node::firstChild() const
{
    return m_ns ? NodePtr() : wrap(firstChildOf(m_node));
}

NodePtr Node::lastChild() const
{
    return m_ns ? NodePtr() : wrap(lastChildOf(m_node));
}

NodePtr Node::previousSibling() const
{
    // Attributes of one element are chained through prev and next in libxml2; without this test
    // they would appear as each other's siblings.
    return m_ns || m_node->type == XML_ATTRIBUTE_NODE ? NodePtr() : wrap(m_node->prev);
}

NodePtr Node::nextSibling() const
{
    return m_ns || m_node->type == XML_ATTRIBUTE_NODE ? NodePtr() : wrap(m_node->next);
}

bool Node::hasChildNodes() const
{
    return !m_ns && firstChildOf(m_node);
}

NodeListPtr Node::childNodes() const
{
    // Handles count references on the object, which needs a non-const pointer even from a const
    // method.
    return childListOf(NodePtr(const_cast<Node *>(this)));
}

NamedNodeMapPtr Node::attributes() const
{
    if (m_ns || m_node->type != XML_ELEMENT_NODE)
        return {};
    return attributeMapOf(ElementPtr(NodePtr(const_cast<Node *>(this))));
}

DocumentPtr Node::ownerDocument() const
{
    if (!m_ns && m_node->type == XML_DOCUMENT_NODE)
        return {};
    return DocumentPtr(document());
}

// Entities, their references and the DOCTYPE's declarations belong to the document type.
void Node::requireWritable() const
{
    // Declarations pass, having no m_node. The last test extends the ban to nodes within an
    // entity's content, whose own type would not show it.
    if (m_node
        && (m_node->type == XML_ENTITY_REF_NODE || m_node->type == XML_ENTITY_DECL || m_node->type == XML_DTD_NODE
            || isInsideEntity(m_node)))
        fail(E_FAIL, QStringLiteral("The node is read-only: it belongs to the document type."));
}

} // namespace dom
