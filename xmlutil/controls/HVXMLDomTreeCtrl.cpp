/*
 * Keeps tree items and the DOM nodes they hold in step while the user renames, deletes, pastes and
 * moves them. Insertions end in insertXMLIndex; the items below a node come from the CXmlDom
 * walks, started either by an edit or by the model calling fill when contents are first needed.
 * Edits change the DOM and then bring the items into line, so an item must be given the new node
 * whenever its old one is replaced. Since items may not exist yet, code that needs all children of
 * an item asks the model for the filled item first.
 */
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"

#include "platform/dom/HResult.h"
#include "platform/dom/NamespaceScope.h"
#include "platform/dom/TreeScan.h"
#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/controls/TreeItemModel.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/dom/TypedName.h"

#include <algorithm>
#include <functional>

namespace {

// The cut look of image n is image n + 8.
constexpr int CutImageOffset = 8;

dom::NodeType typeOf(const dom::NodePtr &node)
{
    // Lets callers switch on the type of an item's node without a null check of their own.
    return node ? node->nodeType() : dom::NODE_INVALID;
}

// The first item at or below start, in document order, whose node passes the test. Walks
// the model's items directly: trees of big documents hold millions of them.
CTreeCursor findBelow(const CTreeCursor &start, const std::function<bool(const dom::NodePtr &)> &test)
{
    CTreeCtrlEx *tree = start.GetTree();
    if (start.IsEmpty())
        return {};
    TreeItemModel &model = *tree->itemModel();
    // A stack of its own instead of recursion, so a deep document cannot exhaust the call stack.
    QList<const TreeItemModel::Item *> pending{model.itemAt(start)};
    while (!pending.isEmpty()) {
        const TreeItemModel::Item *item = pending.takeLast();
        if (test(item->node))
            return CTreeCursor(model.indexOf(item), tree);
        // Filling makes the items of each level passed, so a search without a match builds
        // everything below start.
        const std::span<TreeItemModel::Item *> children = model.filledItem(model.indexOf(item))->children();
        // Pushed in reverse so that the first child is taken next: with children b and c, c is
        // pushed before b, and b's whole branch is visited before c.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.append(*child);
    }
    return {};
}

// The item showing the node, reached by following the node's ancestors down from start: one
// pass over the children of each level instead of a walk of every item. Empty when the items
// below start do not show that line of ancestors.
CTreeCursor findByAncestry(const CTreeCursor &start, const dom::NodePtr &node)
{
    CTreeCtrlEx *tree = start.GetTree();
    if (start.IsEmpty() || !node)
        return {};
    TreeItemModel &model = *tree->itemModel();
    const TreeItemModel::Item *item = model.itemAt(start);
    QList<dom::NodePtr> line;
    // Collects the node and its ancestors below start's node. For start at the document and node b
    // in <a><b/></a>, line holds b, a and is then followed backwards: a, b. If node is start's own
    // node, line stays empty and start is the answer.
    for (dom::NodePtr at = node; at != item->node; at = at->parentNode()) {
        // The climb passed the top: the node lies outside start's branch or is an attribute, which
        // has no parent node in the DOM.
        if (!at)
            return {};
        line.append(at);
    }
    for (auto ancestor = line.crbegin(); ancestor != line.crend(); ++ancestor) {
        // These children are taken without asking for filling; a level that lacks the ancestor
        // gives an empty result, and searchItemByDOMNode goes on with findBelow, which does fill.
        const std::span<TreeItemModel::Item *> children = item->children();
        const auto match = std::find_if(children.begin(), children.end(),
                                        [&](const TreeItemModel::Item *child) { return child->node == *ancestor; });
        if (match == children.end())
            return {};
        item = *match;
    }
    return CTreeCursor(model.indexOf(item), tree);
}

bool isDocumentElement(const dom::NodePtr &node)
{
    const dom::DocumentPtr document = node->ownerDocument();
    return document && document->documentElement() == node;
}

bool hasAttribute(const dom::NodePtr &element, const dom::NodePtr &attribute)
{
    const dom::NamedNodeMapPtr attributes = element ? element->attributes() : dom::NamedNodeMapPtr();
    if (!attributes)
        return false;
    for (long i = 0; i < attributes->length(); ++i) {
        // Compares the node itself, not its name, so an equally named attribute of another element
        // does not match.
        if (attributes->item(i) == attribute)
            return true;
    }
    return false;
}

} // namespace

HVXMLDomTreeCtrl::HVXMLDomTreeCtrl(QWidget *parent) : CTreeCtrlEx(parent)
{
    itemModel()->setFiller(this);
}

HVXMLDomTreeCtrl::~HVXMLDomTreeCtrl()
{
    // The model is reached through the base class and is still there when this part of the object
    // is gone, so it must not keep a filler that points here.
    itemModel()->setFiller(nullptr);
}

CTreeCursor HVXMLDomTreeCtrl::InsertXMLItem(const dom::NodePtr &node, CTreeCursor &parent, CTreeCursor &sibling,
                                            int method)
{
    const HTREEITEM made = insertXMLIndex(node, parent, sibling, method);
    return made.isValid() ? CTreeCursor(made, this) : CTreeCursor();
}

HTREEITEM HVXMLDomTreeCtrl::insertXMLIndex(const dom::NodePtr &node, const HTREEITEM &parent, const HTREEITEM &sibling,
                                           int method)
{
    if (!node)
        return {};
    const dom::NodeType type = node->nodeType();
    // A document becomes a root item whatever parent, sibling and method say.
    if (type == dom::NODE_DOCUMENT)
        return InsertNodeItem(node, 0, TVI_ROOT, TVI_LAST);
    // The DOM numbers these kinds from 1, element, to 8, comment; a document type, 10, is
    // therefore refused. The walks filter such nodes out beforehand.
    if (type < dom::NODE_ELEMENT || type > dom::NODE_COMMENT)
        throw HVXException(QStringLiteral("Invalid Item Type in Insert Item"));
    if (!parent.isValid())
        throw HVXException(QStringLiteral("Failed to add the node in tree - Invalid parent"));
    switch (method) {
    case FirstChild: return InsertNodeItem(node, type, parent, TVI_FIRST);
    case LastChild: return InsertNodeItem(node, type, parent, TVI_LAST);
    case AfterSibling:
        // Without a sibling item to follow, the item goes last rather than nowhere.
        return InsertNodeItem(node, type, parent, sibling.isValid() ? TreeInsertAfter(sibling) : TVI_LAST);
    default: return {};
    }
}

CTreeCursor HVXMLDomTreeCtrl::InsertXMLItemInPlace(const dom::NodePtr &node, CTreeCursor &parent)
{
    TreeItemModel &model = *itemModel();
    // The parent is filled first because a later filling would read the node from the DOM and make
    // a second item for it.
    const TreeItemModel::Item *owner = model.filledItem(parent);
    if (!owner || !node)
        return {};
    const std::span<TreeItemModel::Item *> children = owner->children();
    const auto itemOf = [&](const dom::NodePtr &shown) -> const TreeItemModel::Item * {
        for (const TreeItemModel::Item *child : children)
            if (child->node.get() == shown.get())
                return child;
        return nullptr;
    };
    // Filling the parent may have made it already.
    if (const TreeItemModel::Item *made = itemOf(node))
        return CTreeCursor(model.indexOf(made), this);
    const TreeItemModel::Item *after = nullptr;
    if (node->nodeType() != dom::NODE_ATTRIBUTE) {
        // Siblings of kinds that are not shown have no item and are stepped over: for a, a hidden
        // comment and the new b, the search ends at a's item.
        for (dom::NodePtr earlier = node->previousSibling(); earlier && !after; earlier = earlier->previousSibling())
            after = itemOf(earlier);
    }
    // Else after the attribute items, which come first.
    for (auto child = children.begin(); !after && child != children.end(); ++child) {
        // With items @x, @y, a the test fails on @x, since @y follows, and holds on @y. If the
        // first item is no attribute, the loop ends with after null and the new item goes first.
        const bool lastAttribute =
            typeOf((*child)->node) == dom::NODE_ATTRIBUTE
            && (child + 1 == children.end() || typeOf((*(child + 1))->node) != dom::NODE_ATTRIBUTE);
        if (lastAttribute)
            after = *child;
        if (typeOf((*child)->node) != dom::NODE_ATTRIBUTE)
            break;
    }
    CTreeCursor sibling(model.indexOf(after), this);
    return InsertXMLItem(node, parent, sibling, after ? AfterSibling : FirstChild);
}

void HVXMLDomTreeCtrl::fillLater(const HTREEITEM &item, const ShowKinds &show)
{
    const dom::NodePtr node = itemModel()->node(item);
    // Other kinds are never marked, as the walks put nothing below them.
    if (node && (node->nodeType() == dom::NODE_ELEMENT || node->nodeType() == dom::NODE_DOCUMENT))
        itemModel()->setUnfilled(item, show.tag());
}

bool HVXMLDomTreeCtrl::willHaveChildren(const QModelIndex &index, quint8 tag) const
{
    const dom::NodePtr node = itemModel()->node(index);
    // Answered from the DOM alone, without making an item, so asking stays cheap for elements that
    // are never opened.
    return node && dom::hasMemberOfKinds(*node, ShowKinds::fromTag(tag).memberKinds());
}

void HVXMLDomTreeCtrl::fill(const QModelIndex &index, quint8 tag)
{
    if (const dom::NodePtr node = itemModel()->node(index))
        CXmlDom::WalkChildren(node, *this, index, ShowKinds::fromTag(tag));
}

int HVXMLDomTreeCtrl::OnBeginLabelEdit(const CTreeCursor &item)
{
    switch (typeOf(item.GetNode())) {
    case dom::NODE_DOCUMENT:
    case dom::NODE_TEXT:
    case dom::NODE_COMMENT:
    case dom::NODE_CDATA_SECTION: return 1;
    default: return 0;
    }
}

int HVXMLDomTreeCtrl::OnEndLabelEdit(const CTreeCursor &item, const QString *text)
{
    // An unchanged label stops here; going on would replace the node by a new one of the same
    // name.
    if (!text || *text == item.GetText())
        return 0;
    CTreeCursor edited = item;
    QString name = *text;
    // Failure codes are negative. On success name comes back without its blanks, "my item" as
    // "myitem".
    if (EndLabelEdit(edited, name) < 0)
        return 0;
    // The node takes the name without blanks; the label shows what the node is called.
    edited.SetText(name);
    return 1;
}

bool HVXMLDomTreeCtrl::canEditLabel(const QModelIndex &index)
{
    return OnBeginLabelEdit(CTreeCursor(index, this)) == 0;
}

bool HVXMLDomTreeCtrl::labelEdited(const QModelIndex &index, const QString &text)
{
    try {
        // A refused name arrives as an exception; it is turned into a signal here, and the false
        // result keeps the old label.
        return OnEndLabelEdit(CTreeCursor(index, this), &text) == 1;
    } catch (const HVXException &e) {
        emit labelEditFailed(e.getMessage());
    }
    return false;
}

long HVXMLDomTreeCtrl::EndLabelEdit(CTreeCursor &item, QString &name)
{
    if (name.isEmpty())
        return E_FAIL;
    try {
        name.remove(QLatin1Char(' '));
        const dom::NodePtr node = item.GetNode();
        switch (typeOf(node)) {
        case dom::NODE_ELEMENT: {
            dom::ElementPtr oldElement(node);
            // The new name is read where the element stands, as the saved file will be.
            dom::ElementPtr newElement =
                typedName([&] { return dom::createElementAt(node->parentNode(), name, oldElement); });
            const long status = HVXmlDom::ReplaceDOMElement(oldElement, newElement);
            // The old element is no longer in the document, so the item has to hold the new one or
            // later edits would miss the DOM.
            item.SetNode(newElement);
            return status;
        }
        case dom::NODE_ATTRIBUTE: return renameAttribute(item, dom::AttributePtr(node), name);
        default: return S_OK;
        }
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXMLDomTreeCtrl::renameAttribute(CTreeCursor &item, const dom::AttributePtr &attribute, const QString &name)
{
    // The owner comes from the parent item, because an attribute has no parent node.
    const dom::ElementPtr element(item.GetParent().GetNode());
    if (!element)
        return S_OK;
    // Taking the name of another attribute of the element would silently drop that one.
    const dom::AttributePtr existing = element->getAttributeNode(name);
    // Finding the attribute itself is no clash: typing "i d" over id gives the name id again, and
    // the rename goes on.
    if (existing && existing != attribute)
        return E_FAIL;
    // A DOM attribute cannot change its name, so a new one takes over its value and its place in
    // the element. It is made before the old one is removed, so a name that throws leaves the
    // element as it was.
    dom::AttributePtr renamed = typedName([&] { return dom::createAttributeOn(element, name); });
    renamed->setValue(attribute->value());
    element->removeAttributeNode(attribute);
    element->setAttributeNode(renamed);
    item.SetNode(renamed);
    return S_OK;
}

bool HVXMLDomTreeCtrl::DeleteItem(CTreeCursor &item)
{
    // Taken from the parent item so that it also works for attributes. A root item has no parent
    // and is refused.
    const dom::NodePtr parentNode = item.GetParent().GetNode();
    const dom::NodePtr node = item.GetNode();
    if (!parentNode || !node)
        return false;
    if (node->nodeType() == dom::NODE_ATTRIBUTE) {
        if (dom::ElementPtr element(parentNode); element)
            element->removeAttributeNode(dom::AttributePtr(node));
    } else {
        // The document element cannot be deleted by itself; DeleteTree clears the whole document.
        if (isDocumentElement(node))
            return false;
        parentNode->removeChild(node);
    }
    // The item goes last, once the DOM has given up the node, so a refusal or an exception above
    // leaves the item in place.
    return item.Delete();
}

void HVXMLDomTreeCtrl::searchItemByDOMNode(CTreeCursor &start, const dom::NodePtr &node, CTreeCursor &found)
{
    CTreeCursor match = findByAncestry(start, node);
    // The slow search covers attributes and nodes whose ancestors were not found among the items.
    if (match.IsEmpty())
        match = findBelow(start, [&](const dom::NodePtr &shown) { return shown && shown == node; });
    // Without a match found keeps its former value, so a caller that tests it must pass in an
    // empty cursor.
    if (!match.IsEmpty())
        found = match;
}

long HVXMLDomTreeCtrl::HighLightDOMNode(const dom::NodePtr &node)
{
    CTreeCursor root = GetRootItem();
    CTreeCursor found;
    searchItemByDOMNode(root, node, found);
    // An attribute without an item of its own is shown by selecting the element that carries it.
    if (found.IsEmpty() && typeOf(node) == dom::NODE_ATTRIBUTE) {
        found = findBelow(root, [&](const dom::NodePtr &shown) {
            return typeOf(shown) == dom::NODE_ELEMENT && hasAttribute(shown, node);
        });
    } else if (found.IsEmpty() && node) {
        // Another node without an item, such as hidden text, is shown by its parent element. Just
        // one step up is tried, and a parent that is the document does not count.
        const dom::NodePtr parentNode = node->parentNode();
        if (typeOf(parentNode) == dom::NODE_ELEMENT)
            searchItemByDOMNode(root, parentNode, found);
    }
    if (found.IsEmpty()) {
        // Nothing stands for the node, so the earlier selection is dropped rather than left
        // pointing at something else.
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        found.Select();
    }
    return S_OK;
}

void HVXMLDomTreeCtrl::Cut()
{
    OnCut();
    CTreeCursor selected = GetSelectedItem();
    int image = 0, selectedImage = 0;
    // Both images are derived from the plain one, so the item looks cut whether selected or not.
    if (selected.GetImage(image, selectedImage))
        selected.SetImage(image + CutImageOffset, image + CutImageOffset);
}

void HVXMLDomTreeCtrl::Copy()
{
    OnCopy();
}

void HVXMLDomTreeCtrl::PasteText()
{
    OnPaste();
}

bool HVXMLDomTreeCtrl::canPasteNode(CTreeCursor &source, CTreeCursor &target)
{
    switch (typeOf(target.GetNode())) {
    case dom::NODE_ATTRIBUTE:
    case dom::NODE_TEXT:
    case dom::NODE_CDATA_SECTION:
    case dom::NODE_PROCESSING_INSTRUCTION:
    case dom::NODE_COMMENT: return false;
    // What a document accepts depends on the source, which the second switch decides.
    case dom::NODE_DOCUMENT: break;
    default: return true;
    }
    switch (typeOf(source.GetNode())) {
    case dom::NODE_PROCESSING_INSTRUCTION:
    case dom::NODE_COMMENT: return true;
    case dom::NODE_ELEMENT:
        // A document may have one element only. Looking at items is enough for this, since
        // elements get an item whatever kinds are shown.
        for (CTreeCursor child = target.GetChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
            if (typeOf(child.GetNode()) == dom::NODE_ELEMENT)
                return false;
        }
        return true;
    default: return false;
    }
}

void HVXMLDomTreeCtrl::removeAttributeItem(const CTreeCursor &elementItem, const dom::NodePtr &attribute)
{
    for (CTreeCursor child = elementItem.GetChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        // Matched by node: the attribute that replaced this one has the same name. The loop must
        // end after the deletion, as child no longer stands for an item to step on from.
        if (child.GetNode() == attribute) {
            child.Delete();
            return;
        }
    }
}

bool HVXMLDomTreeCtrl::PasteBranch(CTreeCursor source, CTreeCursor target, const ShowKinds &show)
{
    if (!canPasteNode(source, target))
        return false;
    // The target's items made from its DOM before the paste changes it.
    itemModel()->filledItem(target);
    // The copy is taken before the DOM changes, so a branch pasted into itself does not contain
    // its own copy.
    dom::NodePtr clone = source.GetNode()->cloneNode(true);
    const dom::NodePtr targetNode = target.GetNode();
    int method = LastChild;
    if (dom::ElementPtr element(targetNode); element && clone->nodeType() == dom::NODE_ATTRIBUTE) {
        // A copy from another document becomes the target document's own.
        if (clone->ownerDocument() != targetNode->ownerDocument())
            clone = targetNode->ownerDocument()->importNode(clone, true);
        // A replaced attribute leaves the element; so does its item.
        if (const dom::AttributePtr replaced = element->setAttributeNode(dom::AttributePtr(clone)))
            removeAttributeItem(target, replaced);
        // At the front the new item stays among the attribute items, ahead of the children.
        method = FirstChild;
    } else {
        // From another document the inserted node is a copy of the clone.
        clone = targetNode->appendChild(clone);
    }
    CTreeCursor noSibling;
    // As the target was filled before the paste, this makes the node's one item. A node of a kind
    // not shown gets none, yet the paste still counts as done.
    CXmlDom::WalkNode(clone, 1, *this, target, noSibling, method, show);
    return true;
}

void HVXMLDomTreeCtrl::buildBranch(const dom::NodePtr &clone, CTreeCursor &parent, CTreeCursor &sibling, int method,
                                   const ShowKinds &show, bool mapping)
{
    // The mapping walk makes all items of the branch now; the ordinary one makes the top item and
    // leaves the rest for later.
    if (mapping)
        CXmlDom::MapDOMWalkTree(clone, 1, *this, parent, sibling, method, 1, 0, 0, 0, 0);
    else
        CXmlDom::WalkNode(clone, 1, *this, parent, sibling, method, show);
}

bool HVXMLDomTreeCtrl::MoveBranchUp(CTreeCursor item, const ShowKinds &show, bool mapping)
{
    const dom::NodePtr node = item.GetNode();
    if (!node)
        return false;
    const dom::NodePtr clone = node->cloneNode(true);
    const dom::NodePtr previous = node->previousSibling();
    const dom::NodePtr parentNode = node->parentNode();
    // The first child has nothing to move above, and an attribute has no siblings, so neither
    // moves.
    if (!previous || !parentNode)
        return false;
    // The DOM is asked first; if it refuses, no item has changed yet.
    if (!parentNode->insertBefore(clone, previous))
        return false;
    // The new item follows the one two places up. Moving c up in a, b, c gives a, c', b, c in the
    // DOM, and the item of c' goes after a's. Moving b up finds nothing before a, so the new item
    // goes first.
    CTreeCursor sibling = item.GetPrevSibling().GetPrevSibling();
    CTreeCursor parent = item.GetParent();
    buildBranch(clone, parent, sibling, sibling.IsEmpty() ? FirstChild : AfterSibling, show, mapping);
    // Deleted last, because the sibling and parent positions are worked out from this item. This
    // also takes the original node out of the DOM.
    DeleteItem(item);
    return true;
}

bool HVXMLDomTreeCtrl::MoveBranchDown(CTreeCursor item, const ShowKinds &show, bool mapping)
{
    const dom::NodePtr node = item.GetNode();
    if (!node)
        return false;
    const dom::NodePtr clone = node->cloneNode(true);
    const dom::NodePtr parentNode = node->parentNode();
    const dom::NodePtr next = node->nextSibling();
    if (!parentNode || !next)
        return false;
    // The copy goes before the node after next: moving a down in a, b, c gives a, b, a', c until
    // the original is deleted. Moving b down finds nothing after c, so the copy is appended, and
    // its item likewise goes last.
    const dom::NodePtr afterNext = next->nextSibling();
    const dom::NodePtr inserted =
        afterNext ? parentNode->insertBefore(clone, afterNext) : parentNode->appendChild(clone);
    // The new item follows the present next item, matching the place of the copy in the DOM.
    CTreeCursor sibling = item.GetNextSibling();
    CTreeCursor parent = item.GetParent();
    buildBranch(clone, parent, sibling, afterNext ? AfterSibling : LastChild, show, mapping);
    if (!inserted)
        return false;
    DeleteItem(item);
    return true;
}

long HVXMLDomTreeCtrl::DeleteTree()
{
    CTreeCursor root = GetRootItem();
    if (const dom::NodePtr document = root.GetNode()) {
        // Takes the first child until none is left, since each removal shortens the list. The
        // document node itself remains, emptied.
        while (const dom::NodePtr child = document->firstChild())
            document->removeChild(child);
    }
    MemDeleteAllItems(root);
    return DeleteAllItems() ? S_OK : E_FAIL;
}

int HVXMLDomTreeCtrl::GetXMLNodeType(const CTreeCursor &item)
{
    // An item without a node answers NODE_INVALID.
    return typeOf(item.GetNode());
}
