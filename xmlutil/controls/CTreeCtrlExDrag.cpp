/*
 * Starts drags of the selected item and hands drags over the tree to its CTreeDropTarget, which
 * picks the target item and carries out the drop. The drag's data only marks its kind: startDrag
 * leaves the source tree in CTreeDropTarget::m_shWndTreeCtrl, and OnDrop takes that tree's
 * selected item as the dragged one and the drop-highlighted item as the target. Enter, move and
 * drop events go to QTreeView alone when the drop target is not registered or the format is not
 * ours.
 */
#include "xmlutil/controls/CTreeCtrlEx.h"

#include "xmlutil/controls/CTreeDropTarget.h"
#include "xmlutil/controls/TreeDragImage.h"
#include "xmlutil/controls/TreeItemModel.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QStyle>

void CTreeCtrlEx::RegisterOleDragDrop()
{
    m_dropTarget->Register(this);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setAutoScroll(true);
    setAutoScrollMargin(10);
}

void CTreeCtrlEx::startDrag(Qt::DropActions)
{
    CTreeCursor dragged = GetSelectedItem();
    if (!m_dropTarget->isRegistered() || dragged.IsEmpty())
        return;
    // Must come before exec, since OnDrop finds the dragged item through the selection. The
    // highlight starts on the dragged item itself, a target that accepts() refuses.
    dragged.Select();
    dragged.SelectDropTarget();
    CTreeDropTarget::m_shWndTreeCtrl = this;

    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(CTreeDropTarget::MimeType), QByteArray());
    drag->setMimeData(data);
    drag->setPixmap(itemImage(dragged));
    drag->setHotSpot(TreeDragImage::HotSpot);
    // Blocks until the drag ends. The drop may delete the item meanwhile, which leaves the cursor
    // empty.
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);

    CTreeCursor highlighted = GetDropHilightItem();
    highlighted.SetState(0, TVIS_DROPHILITED);
    // The drop of a move deletes the item itself; anything else leaves it to us.
    if (done == Qt::MoveAction && !dragged.IsEmpty())
        dragged.Delete();
}

void CTreeCtrlEx::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_dropTarget->isRegistered() || !event->mimeData()->hasFormat(QString::fromLatin1(CTreeDropTarget::MimeType)))
        return QTreeView::dragEnterEvent(event);
    event->setDropAction(m_dropTarget->OnDragOver(event->position().toPoint(), event->modifiers()));
    event->accept();
}

void CTreeCtrlEx::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dropTarget->isRegistered() || !event->mimeData()->hasFormat(QString::fromLatin1(CTreeDropTarget::MimeType)))
        return QTreeView::dragMoveEvent(event);
    QTreeView::dragMoveEvent(event); // scrolls near the edges
    // Set after QTreeView's turn, because the base class may have ignored the event.
    event->setDropAction(m_dropTarget->OnDragOver(event->position().toPoint(), event->modifiers()));
    event->accept();
}

void CTreeCtrlEx::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_dropTarget->isRegistered())
        m_dropTarget->OnDragLeave();
    QTreeView::dragLeaveEvent(event);
}

void CTreeCtrlEx::dropEvent(QDropEvent *event)
{
    if (!m_dropTarget->isRegistered() || !event->mimeData()->hasFormat(QString::fromLatin1(CTreeDropTarget::MimeType)))
        return QTreeView::dropEvent(event);
    const Qt::DropAction effect = (event->modifiers() & Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction;
    // A refused drop is ignored, so exec in startDrag does not report a move and the item stays.
    if (m_dropTarget->OnDrop(effect)) {
        event->setDropAction(effect);
        event->accept();
    } else {
        event->ignore();
    }
}

CTreeDropTarget *CTreeCtrlEx::dropTarget() const
{
    return m_dropTarget.get();
}

QPixmap CTreeCtrlEx::itemImage(const QModelIndex &index) const
{
    const TreeItemModel::Item *item = m_model->itemAt(index);
    const QList<QIcon> images = m_model->imageList();
    // With 3 images, only indexes 0 to 2 give a pixmap; the default -1 gives a null one.
    if (!item || item->image < 0 || item->image >= images.size())
        return {};
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    return images.at(item->image).pixmap(extent);
}
