#include "xmlutil/controls/CTreeDropTarget.h"

#include "xmlutil/controls/CTreeCtrlEx.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"
#include "xmlutil/controls/TreeItemModel.h"

QPointer<CTreeCtrlEx> CTreeDropTarget::m_shWndTreeCtrl;
const char *const CTreeDropTarget::MimeType = "application/x-lexara-tree-item";

namespace {

bool isAncestorOrSelf(const CTreeCursor &ancestor, CTreeCursor item)
{
    for (; !item.IsEmpty(); item = item.GetParent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

bool hasAttributeValue(const dom::NodePtr &node, const QString &name, const QString &value)
{
    const dom::ElementPtr element(node);
    return element && element->getAttribute(name) == value;
}

// The node of the clone that stands where shown stands below original.
dom::NodePtr counterpartOf(const dom::NodePtr &shown, const dom::NodePtr &original, const dom::NodePtr &clone)
{
    if (!shown)
        return {};
    if (shown->nodeType() == dom::NODE_ATTRIBUTE) {
        const dom::ElementPtr element(clone);
        return element ? dom::NodePtr(element->getAttributeNode(shown->nodeName())) : dom::NodePtr();
    }
    dom::NodePtr cloneChild = clone->firstChild();
    for (dom::NodePtr child = original->firstChild(); child && cloneChild; child = child->nextSibling()) {
        if (child == shown)
            return cloneChild;
        cloneChild = cloneChild->nextSibling();
    }
    return {};
}

// Gives the clone's nodes the items the original branch shows, with the same labels.
void copyItems(HVXMLDomTreeCtrl &tree, CTreeCursor &parent, const CTreeCursor &source, const dom::NodePtr &clone)
{
    CTreeCursor noSibling;
    CTreeCursor item = tree.InsertXMLItem(clone, parent, noSibling, HVXMLDomTreeCtrl::LastChild);
    item.SetText(source.GetText());
    if (hasAttributeValue(clone, QStringLiteral("sourceNodeType"), QStringLiteral("Attribute")))
        item.SetImage(dom::NODE_ATTRIBUTE, dom::NODE_ATTRIBUTE);
    const dom::NodePtr original = source.GetNode();
    for (CTreeCursor child = source.GetChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        if (const dom::NodePtr counterpart = counterpartOf(child.GetNode(), original, clone))
            copyItems(tree, item, child, counterpart);
    }
}

} // namespace

void CTreeDropTarget::Register(CTreeCtrlEx *tree)
{
    m_targetTree = tree;
}

Qt::DropAction CTreeDropTarget::OnDragOver(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    CTreeCursor under = m_targetTree->HitTest(point);
    if (!under.IsEmpty()) {
        under.Expand(TVE_EXPAND);
        under.SelectDropTarget();
    }
    return (modifiers & Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction;
}

void CTreeDropTarget::OnDragLeave()
{
    CTreeCursor highlighted = m_targetTree->GetDropHilightItem();
    highlighted.SetState(0, TVIS_DROPHILITED);
}

bool CTreeDropTarget::accepts(const CTreeCursor &dragged, const CTreeCursor &target) const
{
    if (target.IsEmpty() || dragged.IsEmpty() || isAncestorOrSelf(dragged, target))
        return false;
    if (hasAttributeValue(target.GetNode(), QStringLiteral("targetNodeType"), QStringLiteral("Attribute")))
        return false;
    const dom::NodePtr node = dragged.GetNode();
    if (!node || node->nodeType() == dom::NODE_DOCUMENT)
        return false;
    const dom::DocumentPtr document = node->ownerDocument();
    return !(document && document->documentElement() == node);
}

bool CTreeDropTarget::OnDrop(Qt::DropAction effect)
{
    m_sourceTree = m_shWndTreeCtrl.data();
    auto *source = qobject_cast<HVXMLDomTreeCtrl *>(m_sourceTree);
    auto *target = qobject_cast<HVXMLDomTreeCtrl *>(m_targetTree);
    if (!source || !target)
        return false;
    CTreeCursor dragged = source->GetSelectedItem();
    CTreeCursor targetItem = target->GetDropHilightItem();
    if (!accepts(dragged, targetItem))
        return false;

    // A deep copy, so nothing the tree does not show is lost when the drag was a move.
    const dom::NodePtr clone = dragged.GetNode()->cloneNode(true);
    // The target's items made from its DOM before the copy goes in, which then gets its own.
    target->itemModel()->filledItem(targetItem);
    dom::NodePtr inserted;
    try {
        // From another document the node inserted is a copy of the clone.
        inserted = targetItem.GetNode()->appendChild(clone);
    } catch (const dom::ComError &) {
        return false; // the target cannot hold the node (a second document element, read-only content)
    }
    copyItems(*target, targetItem, dragged, inserted);
    if (target->GetImageList(TVSIL_NORMAL).isEmpty())
        target->SetImageList(source->GetImageList(TVSIL_NORMAL), TVSIL_NORMAL);
    emit target->itemsDropped();
    targetItem.SetState(0, TVIS_DROPHILITED);
    if (effect == Qt::MoveAction)
        source->DeleteItem(dragged);
    return true;
}
