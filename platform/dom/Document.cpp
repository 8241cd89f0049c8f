/*
 * Makes, copies and holds the nodes of a document. A new node is made by libxml2 in the current
 * tree, adopted by the TreeStore and only then wrapped, so it has an owner before it is linked
 * anywhere. When the tree is replaced, the old store moves to m_retired and stays there while
 * wrappers still refer to it. Copies, within a document or from another, go through copyNode.
 */
#include "platform/dom/Document.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Clone.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/EntityReference.h"
#include "platform/dom/Internal.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/TreeStore.h"

#include <libxml/dict.h>
#include <libxml/entities.h>

namespace dom {

using namespace detail;

namespace {

struct QName
{
    QByteArray prefix;
    QByteArray local;
};

// Splits at the first colon: "p:item" gives "p" and "item", while "item" gives an empty prefix.
QName splitName(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const qsizetype colon = utf8.indexOf(':');
    return colon < 0 ? QName{{}, utf8} : QName{utf8.left(colon), utf8.mid(colon + 1)};
}

void refuseReservedPrefix(const QByteArray &prefix)
{
    if (prefix == "xmlns")
        fail(E_FAIL, QStringLiteral("The prefix \"xmlns\" is reserved for namespace declarations."));
}

} // namespace

// The base starts with null pointers because the store does not exist yet; replaceTree sets both
// m_tree and m_node.
Document::Document() : Node(nullptr, nullptr)
{
    replaceTree(detail::emptyTree());
}

xmlDoc *detail::emptyTree()
{
    // Without a dictionary every node made in the tree keeps its own copy of its name: a
    // document built from many records would hold far more than the same document parsed.
    xmlDoc *tree = made(xmlNewDoc(BAD_CAST "1.0"));
    tree->dict = xmlDictCreate();
    if (!tree->dict) {
        // No store owns the tree yet, so it has to be freed here before raising.
        xmlFreeDoc(tree);
        failMaking();
    }
    return tree;
}

Document::~Document() = default;

quint64 Document::revision() const
{
    return m_store->version();
}

xmlDoc *Document::xmlDocument() const
{
    return m_store->xml();
}

DocumentPtr Document::create()
{
    return DocumentPtr(new Document());
}

// Deletes the object itself, so a document must live on the heap, as create() makes it.
void Document::lastReleased() noexcept
{
    delete this;
}

// Takes over the tree. The store it replaces is retired and kept for the wrappers that still point
// into it; with no wrapper left, it is freed at once.
void Document::replaceTree(xmlDoc *xml)
{
    if (m_store) {
        m_store->retire();
        m_retired.push_back(std::move(m_store));
        releaseRetiredStore(m_retired.back().get());
    }
    m_store = std::make_unique<TreeStore>(this, xml);
    m_tree = m_store.get();
    // libxml2 lays out the start of a document record like that of a node, so the document can
    // serve as the root node and its children be walked like any others.
    m_node = reinterpret_cast<xmlNode *>(xml);
}

// Frees the store only if it is in the retired list and its last wrapper is gone. For the current
// store this does nothing, as the list does not hold it.
void Document::releaseRetiredStore(TreeStore *store)
{
    std::erase_if(m_retired,
                  [store](const auto &retired) { return retired.get() == store && retired->wrapperCount() == 0; });
}

ElementPtr Document::documentElement() const
{
    for (xmlNode *child = m_node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            return ElementPtr(wrap(child));
    return {};
}

void Document::setDocumentElement(const ElementPtr &element)
{
    if (!element)
        fail(E_INVALIDARG, QStringLiteral("The document element is missing."));
    // An element already there is replaced where it stands, so comments or instructions after it
    // stay after it.
    if (ElementPtr current = documentElement())
        replaceChild(element, current);
    else
        appendChild(element);
}

DocumentTypePtr Document::doctype() const
{
    for (xmlNode *child = m_node->children; child; child = child->next)
        if (child->type == XML_DTD_NODE)
            return DocumentTypePtr(wrap(child));
    return {};
}

// Gives a new node to the store before wrapping it, so the node has an owner even if the wrapping
// fails.
template <class T>
static Ptr<T> adopted(TreeStore *store, xmlNode *node)
{
    store->adopt(made(node));
    return Ptr<T>(Node::wrap(node));
}

ElementPtr Document::createElement(const QString &tagName)
{
    checkQualifiedName(tagName);
    const QName name = splitName(tagName);
    refuseReservedPrefix(name.prefix);
    ElementPtr element = adopted<Element>(store(), xmlNewDocNode(xmlDocument(), nullptr, xmlText(name.local), nullptr));
    xmlNode *node = element->rawNode();
    // No namespace is given here, so a prefix has nothing to be bound to: "p:row" becomes a node
    // named "row" with "p" noted in the store. Only xml is bound, since its namespace is fixed.
    if (name.prefix == "xml")
        node->ns = made(xmlSearchNs(xmlDocument(), node, BAD_CAST "xml"));
    else
        store()->setUnboundPrefix(node, name.prefix);
    return element;
}

AttributePtr Document::createAttribute(const QString &name)
{
    checkQualifiedName(name);
    return newDetachedAttribute(store(), name);
}

TextPtr Document::createTextNode(const QString &data)
{
    checkCharacters(data);
    // The UTF-8 temporary lives until the end of this statement, which is enough because libxml2
    // copies the text.
    return adopted<Text>(store(), xmlNewDocText(xmlDocument(), xmlText(data.toUtf8())));
}

CDATASectionPtr Document::createCDATASection(const QString &data)
{
    checkCharacters(data);
    const QByteArray utf8 = data.toUtf8();
    // The length is in bytes of UTF-8, not in characters: "é" counts as 2.
    return adopted<CDATASection>(store(),
                                 xmlNewCDataBlock(xmlDocument(), xmlText(utf8), static_cast<int>(utf8.size())));
}

CommentPtr Document::createComment(const QString &data)
{
    CommentPtr comment = adopted<Comment>(store(), xmlNewDocComment(xmlDocument(), BAD_CAST ""));
    // The text goes in by the same path as a later change of it.
    comment->setData(data);
    return comment;
}

ProcessingInstructionPtr Document::createProcessingInstruction(const QString &target, const QString &data)
{
    checkName(target);
    // Only the exact lower-case "xml" passes, which makes the XML declaration; "XML" or "Xml" is
    // refused.
    if (target.compare(u"xml", Qt::CaseInsensitive) == 0 && target != u"xml")
        fail(E_FAIL, QStringLiteral("The target \"%1\" is reserved.").arg(target));
    ProcessingInstructionPtr pi =
        adopted<ProcessingInstruction>(store(), xmlNewDocPI(xmlDocument(), xmlText(target.toUtf8()), nullptr));
    pi->setData(data);
    return pi;
}

// Where the document has no external subset to declare it, or says it is standalone, a reference
// to an entity it does not declare is not well-formed.
static bool mayBeDeclaredOutside(const xmlDoc *doc)
{
    const xmlDtd *subset = doc->intSubset;
    const bool external = doc->extSubset || (subset && (subset->ExternalID || subset->SystemID));
    // libxml2 stores 1 for standalone="yes" and 0 or a negative value for "no" or no mention, so
    // only a plain yes rules out an outside declaration.
    return external && doc->standalone != 1;
}

EntityReferencePtr Document::createEntityReference(const QString &name)
{
    checkName(name);
    // The lookup also finds the predefined entities, so "amp" passes in a document that declares
    // nothing.
    if (!xmlGetDocEntity(xmlDocument(), xmlText(name.toUtf8())) && !mayBeDeclaredOutside(xmlDocument()))
        fail(E_FAIL, QStringLiteral("The entity \"%1\" is not declared in this document.").arg(name.left(200)));
    return adopted<EntityReference>(store(), xmlNewReference(xmlDocument(), xmlText(name.toUtf8())));
}

DocumentFragmentPtr Document::createDocumentFragment()
{
    return adopted<DocumentFragment>(store(), xmlNewDocFragment(xmlDocument()));
}

NodePtr Document::createNode(int type, const QString &name, const QString &namespaceURI)
{
    switch (type) {
    case NODE_ELEMENT:
    case NODE_ATTRIBUTE: {
        // Without a namespace this is the same as creating by name. An attribute called xmlns or
        // xmlns:p goes that way even with a namespace given, because it is a declaration and its
        // prefix would be refused below.
        if (namespaceURI.isEmpty() || (type == NODE_ATTRIBUTE && (name == u"xmlns" || name.startsWith(u"xmlns:"))))
            return type == NODE_ELEMENT ? NodePtr(createElement(name)) : NodePtr(createAttribute(name));
        checkQualifiedName(name);
        checkCharacters(namespaceURI);
        const QName qname = splitName(name);
        refuseReservedPrefix(qname.prefix);
        checkBinding(xmlText(qname.prefix), xmlText(namespaceURI.toUtf8()));
        // A default namespace does not apply to attributes, so one without a prefix could not be
        // written as belonging to a namespace.
        if (type == NODE_ATTRIBUTE && qname.prefix.isEmpty())
            fail(E_INVALIDARG, QStringLiteral("An attribute in a namespace needs a prefix."));
        NodePtr created = adopted<Node>(
            store(), type == NODE_ELEMENT ? xmlNewDocNode(xmlDocument(), nullptr, xmlText(qname.local), nullptr)
                                          : asNode(xmlNewDocProp(xmlDocument(), xmlText(qname.local), nullptr)));
        xmlNode *node = created->rawNode();
        // The node carries its namespace record from the start, though no element declares it yet.
        node->ns = qname.prefix == "xml" ? made(xmlSearchNs(xmlDocument(), node, BAD_CAST "xml"))
                                         : store()->newNamespace(namespaceURI.toUtf8(), qname.prefix);
        return created;
    }
    // Character kinds start empty and ignore the name; the caller sets their text afterwards.
    case NODE_TEXT: return createTextNode(QString());
    case NODE_CDATA_SECTION: return createCDATASection(QString());
    case NODE_COMMENT: return createComment(QString());
    case NODE_PROCESSING_INSTRUCTION: return createProcessingInstruction(name, QString());
    case NODE_ENTITY_REFERENCE: return createEntityReference(name);
    case NODE_DOCUMENT_FRAGMENT: return createDocumentFragment();
    default: fail(E_INVALIDARG, QStringLiteral("Nodes of type %1 cannot be created.").arg(type));
    }
}

NodePtr Document::importNode(const NodePtr &node, bool deep)
{
    return copyInto(store(), node, deep);
}

namespace detail {

NodePtr copyInto(TreeStore *target, const NodePtr &node, bool deep)
{
    if (!node)
        fail(E_INVALIDARG, QStringLiteral("The node to copy is missing."));
    // A declaration is a namespace record, not a tree node, so copyNode cannot take it; it is made
    // anew from its name and value.
    if (node->namespaceDeclaration()) {
        AttributePtr copy = newDetachedAttribute(target, node->nodeName());
        copy->setNodeValue(node->nodeValue());
        return copy;
    }
    if (node->nodeType() == NODE_DOCUMENT || node->nodeType() == NODE_DOCUMENT_TYPE || node->nodeType() == NODE_ENTITY)
        fail(E_FAIL, QStringLiteral("A node of type %1 cannot be copied into a document.").arg(node->nodeName()));
    return Node::wrap(copyNode(node->rawNode(), target, deep));
}

} // namespace detail

NodeListPtr Document::getElementsByTagName(const QString &name) const
{
    // The matches are gathered here, once, at the time of the call.
    QList<NodePtr> found;
    collectElements(m_node, name.toUtf8(), found);
    return NodeList::fromNodes(std::move(found));
}

bool Document::keepsLayout() const
{
    return m_store->layout().hasLayout();
}

void Document::setByteOrderMark(bool mark)
{
    m_store->layout().setByteOrderMark(mark);
}

DocumentPtr Document::cloneDocument(bool deep) const
{
    DocumentPtr copy = create();
    copy->m_preserveWhiteSpace = m_preserveWhiteSpace;
    // A shallow copy is an empty document that keeps only the white-space setting.
    if (!deep)
        return copy;
    copy->store()->layout().copyFileForm(store()->layout());
    xmlDoc *target = copy->xmlDocument();
    for (xmlNode *child = m_node->children; child; child = child->next) {
        xmlNode *copied = copyNode(child, copy->store(), true);
        // A kind that copyNode does not handle is left out.
        if (!copied)
            continue;
        copy->store()->link(reinterpret_cast<xmlNode *>(target), copied, nullptr);
        // libxml2 looks up entities through this pointer, not among the children. The doctype
        // stands before the document element, so it is in place by the time the entity references
        // further down are copied.
        if (copied->type == XML_DTD_NODE)
            target->intSubset = reinterpret_cast<xmlDtd *>(copied);
    }
    return copy;
}

} // namespace dom
