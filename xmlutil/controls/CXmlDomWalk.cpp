/*
 * Turns DOM nodes into tree items in two ways. The ordinary walk makes one item per call and marks
 * an element's or document's item for later filling; WalkChildren does that filling and hands each
 * child back to WalkNode, which marks the child elements in turn, so depth unfolds only as items
 * are asked for. The mapping walk descends the whole branch at once, labels elements by their
 * mapping target and rejects content that a mapping document may not hold.
 */
#include "xmlutil/CXmlDom.h"

#include "platform/dom/HResult.h"
#include "platform/dom/Progress.h"
#include "platform/dom/TreeScan.h"
#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"
#include "xmlutil/controls/TreeItemModel.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

namespace {

// Whether a node of this kind gets an item (elements, the document and entity
// references always do).
bool isShown(const dom::NodePtr &node, const ShowKinds &show)
{
    switch (node->nodeType()) {
    case dom::NODE_DOCUMENT:
    case dom::NODE_ELEMENT: return true;
    case dom::NODE_ATTRIBUTE: return show.attributes;
    case dom::NODE_TEXT: return show.text;
    case dom::NODE_CDATA_SECTION: return show.cdata;
    case dom::NODE_PROCESSING_INSTRUCTION: return show.processingInstructions;
    case dom::NODE_COMMENT: return show.comments;
    // A detached entity reference gets no item; one inside a tree does.
    case dom::NODE_ENTITY_REFERENCE: return !node->parentNode().isNull();
    // Other kinds, such as a document type, are passed over by WalkNode without an error.
    default: return false;
    }
}

void insertAttributeItems(const dom::NodePtr &element, HVXMLDomTreeCtrl &tree, const HTREEITEM &item)
{
    dom::NamedNodeMapPtr attributes;
    HVXmlDom::getAllAttributes(element, attributes);
    for (long i = 0; i < attributes->length(); ++i)
        tree.insertXMLIndex(attributes->item(i), item, HTREEITEM(), HVXMLDomTreeCtrl::LastChild);
}

bool walksChildren(const dom::NodePtr &node)
{
    // The children of an entity reference are the entity's expansion, not content written at this
    // place.
    const dom::NodeType type = node->nodeType();
    return type != dom::NODE_ENTITY_REFERENCE && type != dom::NODE_ENTITY;
}

dom::ComError typeMismatch()
{
    return dom::ComError(hresultFromBits(0x80020005), QString(), QStringLiteral("Type mismatch."));
}

bool isBelowDocumentElement(const dom::NodePtr &node)
{
    // False for the document element and for a parentless node: in <Map><Map/></Map> only the
    // inner element answers true.
    const dom::NodePtr parent = node->parentNode();
    return parent && parent->nodeType() != dom::NODE_DOCUMENT;
}

// A mapping element must carry the attributes the map item is drawn from.
QString requiredAttribute(const dom::ElementPtr &element, const QString &name)
{
    // Null means the attribute is missing, which is an error; an empty value is returned, and for
    // targetName the caller then keeps the element's name as label.
    const QString value = element->getAttribute(name);
    if (value.isNull())
        throw typeMismatch();
    return value;
}

// The item of a "Map" element: labelled by the target it maps to, an attribute's image when
// its source is an attribute.
CTreeCursor insertMapItem(const dom::ElementPtr &element, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                          CTreeCursor &sibling, int method)
{
    QString label = element->nodeName();
    if (isBelowDocumentElement(element)) {
        const QString target = requiredAttribute(element, QStringLiteral("targetName"));
        if (!target.isEmpty())
            label = target;
    }
    // Required of the document element too, unlike targetName. Both attributes are read before the
    // insertion, so a missing one throws without leaving an item for this element.
    const bool fromAttribute = requiredAttribute(element, QStringLiteral("sourceNodeType")) == u"Attribute";
    CTreeCursor item = tree.InsertXMLItem(element, parent, sibling, method);
    item.SetText(label);
    if (fromAttribute)
        item.SetImage(dom::NODE_ATTRIBUTE, dom::NODE_ATTRIBUTE);
    return item;
}

} // namespace

CXmlDom::CXmlDom() = default;

CXmlDom::~CXmlDom() = default;

long CXmlDom::WalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                       const ShowKinds &show)
{
    // Spans the whole walk. Whether the tree is empty has to be asked here, before the walk adds a
    // root item.
    const TreeItemModel::Batch batch(*tree.itemModel(), tree.GetRootItem().IsEmpty());
    CTreeCursor noSibling;
    long status = WalkNode(node, level, tree, parent, noSibling, HVXMLDomTreeCtrl::LastChild, show);
    const QStringList declarations = node ? dom::namespaceDeclarationTexts(*node) : QStringList();
    if (declarations.isEmpty())
        return status;
    // A document has no owner document, so it stands for itself.
    const dom::DocumentPtr document =
        node->nodeType() == dom::NODE_DOCUMENT ? dom::DocumentPtr(node) : node->ownerDocument();
    // Makes the node's prefixes usable in later XPath selections. The property takes one string of
    // declarations parted by blanks, and setting it replaces the earlier value.
    document->setProperty(QStringLiteral("SelectionNamespaces"),
                          declarations.join(QLatin1Char(' ')) + QLatin1Char(' '));
    return S_OK;
}

long CXmlDom::WalkNode(const dom::NodePtr &node, [[maybe_unused]] int level, HVXMLDomTreeCtrl &tree,
                       CTreeCursor &parent, CTreeCursor &sibling, int method, const ShowKinds &show)
{
    try {
        long status = S_OK;
        if (!isShown(node, show))
            return status;
        const dom::NodeType type = node->nodeType();
        if (type != dom::NODE_ELEMENT && type != dom::NODE_DOCUMENT) {
            // Nothing below an attribute, text, PI, comment or entity reference is walked.
            tree.insertXMLIndex(node, parent, sibling, method);
            return status;
        }
        // The attributes and children get their items when the item is first opened.
        const HTREEITEM item = tree.insertXMLIndex(node, parent, sibling, method);
        // The kinds are stored with the item, so that the later filling shows what this walk was
        // asked to show.
        tree.fillLater(item, show);
        return status;
    }
    LEXARA_CATCH_AND_RETHROW
}

void CXmlDom::WalkChildren(const dom::NodePtr &node, HVXMLDomTreeCtrl &tree, const HTREEITEM &item,
                           const ShowKinds &show)
{
    // Attribute items must come before child items: InsertXMLItemInPlace looks for them at the
    // front, and PasteBranch adds new ones there.
    if (show.attributes && node->nodeType() == dom::NODE_ELEMENT)
        insertAttributeItems(node, tree, item);
    CTreeCursor parent(item, &tree);
    CTreeCursor noSibling;
    // An element may have hundreds of thousands of children: the long work around may paint.
    constexpr qint64 ChildrenPerReport = 4096;
    qint64 walked = 0;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        WalkNode(child, 1, tree, parent, noSibling, HVXMLDomTreeCtrl::LastChild, show);
        // Reports at 4096, 8192 and so on; an element with fewer children reports nothing.
        if (++walked % ChildrenPerReport == 0)
            dom::ProgressListener::report(walked, 0);
    }
}

long CXmlDom::MapDOMWalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                             CTreeCursor &sibling, int method, int unused1, int unused2, int unused3, int unused4,
                             int unused5)
{
    try {
        CTreeCursor item;
        switch (node->nodeType()) {
        case dom::NODE_DOCUMENT: item = tree.InsertXMLItem(node, parent, sibling, method); break;
        case dom::NODE_ELEMENT: item = insertMapItem(dom::ElementPtr(node), tree, parent, sibling, method); break;
        default:
            // Text, comments and the like throw inside the document element, but are skipped
            // without an item beside it, where a prolog may hold them.
            if (isBelowDocumentElement(node))
                throw typeMismatch();
            break;
        }
        if (!walksChildren(node))
            return S_OK;
        CTreeCursor noSibling;
        // The method and sibling given by the caller place the branch's top item alone; everything
        // below is appended, which keeps document order.
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
            MapDOMWalkTree(child, level + 1, tree, item, noSibling, HVXMLDomTreeCtrl::LastChild, unused1, unused2,
                           unused3, unused4, unused5);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}
