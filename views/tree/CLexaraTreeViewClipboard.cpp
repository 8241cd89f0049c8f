/*
 * Moves and copies branches of the DOM between tree views, by clipboard or by mouse. Cut and copy
 * note the item and a mode in the tree and put text plus a numbered mark on the clipboard; paste
 * uses that mark to find the source tree again, and otherwise parses the text. A mouse drag runs
 * from press through move to release and ends in DropOn. Both ways insert the branch first and
 * delete the original afterwards, so a failed insert leaves the source whole.
 */
#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"
#include "views/tree/ClipboardNodes.h"
#include "views/tree/NodeRowKinds.h"
#include "views/tree/TreeTransferRules.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/controls/TreeItemModel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

namespace {

constexpr int InvalidPaste = 130;
constexpr int InvalidChild = 135;
// Added to a node's type to get its cut image: a node of type 1 shows image 1 normally and 9 when
// cut.
constexpr int CutImageOffset = 8;

// Marks clipboard contents that a tree put there, so a paste can take the branch itself
// (with its namespaces, and a move for a cut) instead of parsing its text.
const QString TransferFormat = QStringLiteral("application/x-lexara-tree-transfer");

// The tree whose cut or copy the clipboard holds, and the mark it put there.
struct Transfer
{
    // Turns null when the tree is destroyed, so a branch of a closed tree is no longer offered and
    // its clipboard text is pasted instead.
    QPointer<CLexaraTreeView> source;
    quint64 mark = 0;
};

// One record shared by all trees of the process, which is how a paste in one document finds the
// tree of another.
Transfer &lastTransfer()
{
    static Transfer transfer;
    return transfer;
}

// Returns the source tree only while the clipboard still carries the latest mark. If the last
// transfer was number 5 and the clipboard holds 4 or no mark, the result is null.
CLexaraTreeView *transferOnClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const Transfer &transfer = lastTransfer();
    if (!data || !transfer.source || !data->hasFormat(TransferFormat))
        return nullptr;
    return data->data(TransferFormat).toULongLong() == transfer.mark ? transfer.source.data() : nullptr;
}

// The widget under the mouse may be a child of the tree, such as its viewport, so the parents are
// searched upwards. Null when the position is over no tree.
CLexaraTreeView *treeViewAt(const QPoint &globalPos)
{
    for (QWidget *widget = QApplication::widgetAt(globalPos); widget; widget = widget->parentWidget()) {
        if (auto *tree = qobject_cast<CLexaraTreeView *>(widget))
            return tree;
    }
    return nullptr;
}

} // namespace

void CLexaraTreeView::setCutLook(CTreeCursor item, bool cut)
{
    // From the node's kind, so cutting twice does not go past the cut images.
    const dom::NodePtr node = item.GetNode();
    if (!node)
        return;
    const int image = node->nodeType() + (cut ? CutImageOffset : 0);
    item.SetImage(image, image);
}

// Needs m_clipItem set beforehand, since the clipboard text is made from its node.
void CLexaraTreeView::publishTransfer()
{
    Transfer &transfer = lastTransfer();
    transfer.source = this;
    // Raised before it is written, so the clipboard and the shared record hold the same number and
    // earlier marks stop matching.
    ++transfer.mark;
    auto *data = new QMimeData;
    data->setText(ClipboardTextOfNode(m_clipItem.GetNode()));
    data->setData(TransferFormat, QByteArray::number(transfer.mark));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// With a label in editing the command belongs to its text. Otherwise the branch is only marked: it
// stays in the DOM until a paste has succeeded.
void CLexaraTreeView::OnCut()
{
    fw::WaitCursor wait;
    if (QLineEdit *editor = labelEditor()) {
        editor->cut();
        return;
    }
    if (m_curItem.IsEmpty())
        return;
    m_nTransferMode = 1;
    m_clipItem = m_curItem;
    setCutLook(m_clipItem, true);
    publishTransfer();
}

void CLexaraTreeView::OnCopy()
{
    fw::WaitCursor wait;
    if (QLineEdit *editor = labelEditor()) {
        editor->copy();
        return;
    }
    if (m_curItem.IsEmpty())
        return;
    m_nTransferMode = 0;
    m_clipItem = m_curItem;
    publishTransfer();
}

void CLexaraTreeView::OnPaste()
{
    fw::WaitCursor wait;
    if (QLineEdit *editor = labelEditor()) {
        editor->paste();
        return;
    }
    if (m_curItem.IsEmpty())
        return;
    // What the clipboard holds now: a branch cut or copied in a tree (this one or another
    // document's), or text from another program; without a clipboard, this tree's own.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Asked before the text, because a tree's own transfer carries text as well; testing the text
    // first would turn every cut into a plain text copy.
    if (CLexaraTreeView *source = transferOnClipboard())
        pasteBranchFrom(*source);
    else if (data && data->hasText())
        pasteClipboardText(data->text());
    else
        pasteBranchFrom(*this);
}

// The branch and the mode come from source, the place from this tree's m_curItem; the two trees
// may belong to different documents.
void CLexaraTreeView::pasteBranchFrom(CLexaraTreeView &source)
{
    CTreeCursor clip = source.m_clipItem;
    if (source.m_nTransferMode == 2 || clip.IsEmpty())
        return;
    const bool move = source.m_nTransferMode == 1;
    if (!canPasteNode(clip, m_curItem)) {
        fw::Prompt::show(InvalidPaste);
        return;
    }
    // Moving a branch to the parent it already has, or pasting it on itself, quietly does nothing.
    if ((move && clip.GetParent() == m_curItem) || clip == m_curItem)
        return;
    // A branch cannot move into itself: deleting the source would take the copy with it.
    if (move && treetransfer::IsAncestorOrSelf(clip, m_curItem)) {
        fw::Prompt::show(InvalidPaste);
        return;
    }
    // If the target is the item shown in the panes, its pending edits are written before its node
    // gets new children.
    if (m_curItem == m_prevItem)
        CommitNodeChanges(m_prevItem);
    if (!fw::guarded([&] { return PasteBranch(clip, m_curItem, TreeItemKinds()); }, false))
        return;
    // A move deletes the original only now that the copy exists. Mode 2 then keeps a second paste
    // from using the deleted item, and both trees are marked because both contents changed.
    if (move) {
        source.DeleteNode(clip);
        source.m_nTransferMode = 2;
        source.markModified();
    } else {
        setCutLook(clip, false);
    }
    markModified();
}

void CLexaraTreeView::pasteClipboardText(const QString &text)
{
    CLexaraDoc *doc = GetDocument();
    const dom::NodePtr target = m_curItem.GetNode();
    if (!doc || !doc->GetDom() || !target)
        return;
    if (m_curItem == m_prevItem)
        CommitNodeChanges(m_prevItem);
    fw::guarded([&] {
        const dom::DocumentFragmentPtr nodes = NodesFromClipboardText(doc->GetDom(), text);
        QList<dom::NodePtr> pasted;
        // Listed before the append: inserting a fragment moves its children out, so afterwards
        // they could no longer be reached through it.
        for (dom::NodePtr child = nodes->firstChild(); child; child = child->nextSibling())
            pasted << child;
        if (pasted.isEmpty())
            return;
        // The item's children made from the DOM before the pasted nodes go in and get theirs.
        itemModel()->filledItem(m_curItem);
        target->appendChild(nodes);
        for (const dom::NodePtr &node : pasted) {
            CTreeCursor noSibling;
            CXmlDom::WalkNode(node, 1, *this, m_curItem, noSibling, LastChild, TreeItemKinds());
        }
        m_curItem.Expand();
        markModified();
    });
}

// Remembers where a left press happened; another button clears the item, so no drag can start from
// it.
void CLexaraTreeView::mousePressEvent(QMouseEvent *event)
{
    HVXMLDomTreeCtrl::mousePressEvent(event);
    m_pressPos = event->position().toPoint();
    m_pressedItem = event->button() == Qt::LeftButton ? indexAt(m_pressPos) : QModelIndex();
}

void CLexaraTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bDragging) {
        OnMouseMove(event->globalPosition().toPoint());
        return;
    }
    // Horizontal and vertical distance are added: with a start distance of 10, moving 6 across and
    // 4 down is enough.
    const bool farEnough =
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance();
    // While a label is being edited, no drag begins.
    if ((event->buttons() & Qt::LeftButton) && m_pressedItem.isValid() && farEnough && state() != EditingState) {
        OnItemDrag(m_pressedItem, viewport()->mapToGlobal(m_pressPos));
        return;
    }
    HVXMLDomTreeCtrl::mouseMoveEvent(event);
}

void CLexaraTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    HVXMLDomTreeCtrl::mouseReleaseEvent(event);
    m_pressedItem = QModelIndex();
    if (m_bDragging)
        OnLButtonUp(event->globalPosition().toPoint());
}

// The document node cannot be dragged. From here until the release, m_bDragging sends mouse moves
// to OnMouseMove instead of the base class.
void CLexaraTreeView::OnItemDrag(const QModelIndex &item, const QPoint &globalPos)
{
    CTreeCursor selected = GetSelectedItem();
    if (selected.IsEmpty() || GetXMLNodeType(selected) == dom::NODE_DOCUMENT)
        return;
    m_bDragging = 1;
    m_dragImage.BeginDrag(itemImage(selected), TreeDragImage::HotSpot);
    m_dragImage.DragEnter(globalPos);
    viewport()->setCursor(Qt::DragMoveCursor);
    m_nTransferMode = 1;
    m_clipItem = selected;
    m_dragItem = CTreeCursor(item, this);
}

void CLexaraTreeView::OnMouseMove(const QPoint &globalPos)
{
    m_dragImage.DragMove(globalPos);
    // The old highlight goes before the target changes, as the next target may be in another tree.
    if (m_dropView)
        m_dropView->GetDropHilightItem().SetState(0, TVIS_DROPHILITED);
    m_dropView = treeViewAt(globalPos);
    m_dropItem = m_dropView ? m_dropView->HitTest(m_dropView->viewport()->mapFromGlobal(globalPos)) : CTreeCursor();
    m_dropItem.SelectDropTarget();
}

void CLexaraTreeView::OnLButtonUp(const QPoint &globalPos)
{
    fw::WaitCursor wait;
    // Takes the target at the release point, which can differ from that of the last move.
    OnMouseMove(globalPos);
    // Cleared before DropOn runs, so mouse moves that arrive during the drop are not taken for
    // dragging.
    m_bDragging = 0;
    m_dragImage.DragLeave();
    m_dragImage.EndDrag();
    viewport()->unsetCursor();
    m_dropItem.SetState(0, TVIS_DROPHILITED);
    if (m_dropView)
        DropOn(*m_dropView, m_dropItem);
    m_dropView = nullptr;
    m_dropItem = CTreeCursor();
}

void CLexaraTreeView::DropOn(CLexaraTreeView &target, CTreeCursor dropItem)
{
    CTreeCursor dragged = m_dragItem;
    if (dropItem.IsEmpty() || dragged.IsEmpty() || dropItem == dragged || dragged.GetParent() == dropItem)
        return;
    // A branch cannot go below itself: dropping an element on its own grandchild is refused with a
    // message.
    if (treetransfer::IsAncestorOrSelf(dragged, dropItem)) {
        fw::Prompt::show(InvalidChild);
        return;
    }
    // The target's pending edits go in before its node gets the branch.
    dropItem.Select();
    target.m_curItem = dropItem;
    const bool pasted = fw::guarded([&] { return target.PasteBranch(dragged, dropItem, TreeItemKinds()); }, false);
    // Set whether or not the paste worked, so a later paste does not use the dragged branch.
    m_nTransferMode = 2;
    if (!pasted) {
        fw::Prompt::show(InvalidChild);
        return;
    }
    target.markModified();
    // Within a document the branch moves; another document gets a copy and this one stays.
    if (&target == this && !dragged.GetParent().IsEmpty())
        DeleteNode(dragged);
}
