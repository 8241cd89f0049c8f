/*
 * Offers a tree of items through handles, cursors and insert structures on top of a Qt tree view
 * and its item model. Structure and labels live in the model; a CTreeCursor pairs a model index
 * with this view so callers can walk on from a result, and an empty one means nothing was found.
 * The InsertItem overloads and AddItem end in the one that takes a TVINSERTSTRUCT, while document
 * nodes enter through InsertNodeItem. Label editing passes through edit(), which asks canEditLabel
 * first.
 */
#include "xmlutil/controls/CTreeCtrlEx.h"

#include "xmlutil/controls/CTreeDropTarget.h"
#include "xmlutil/controls/TreeItemModel.h"
#include "xmlutil/controls/TreeLabelDelegate.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

TreeItemModel::Place placeOf(const TreeInsertAfter &after)
{
    switch (after.kind) {
    case TreeInsertAfter::First: return TreeItemModel::Place::First;
    case TreeInsertAfter::After: return TreeItemModel::Place::After;
    case TreeInsertAfter::Sort: return TreeItemModel::Place::Sorted;
    case TreeInsertAfter::Last: break;
    }
    return TreeItemModel::Place::Last;
}

} // namespace

CTreeCtrlEx::CTreeCtrlEx(QWidget *parent)
    : QTreeView(parent)
    , m_model(new TreeItemModel(this))
    , m_delegate(new TreeLabelDelegate(this))
    , m_dropTarget(std::make_unique<CTreeDropTarget>())
{
    setModel(m_model);
    connectBranchLayout();
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    // A label is never cut to its icon: the column is as wide as the widest label shown, and
    // the view scrolls sideways when that is wider than the view.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setUniformRowHeights(true);
    setEditTriggers(EditKeyPressed | SelectedClicked);
    setSelectionMode(SingleSelection);
}

CTreeCtrlEx::~CTreeCtrlEx() = default;

int CTreeCtrlEx::Create()
{
    return OnCreate();
}

int CTreeCtrlEx::OnCreate()
{
    setToolTip(QStringLiteral("Treetool Tip"));
    return 0;
}

QList<QIcon> CTreeCtrlEx::SetImageList(const QList<QIcon> &images, int kind)
{
    QList<QIcon> previous = GetImageList(kind);
    // Any kind other than TVSIL_STATE means the item images. State images are kept in the view,
    // the others in the model.
    if (kind == TVSIL_STATE)
        m_stateImages = images;
    else
        m_model->setImageList(images);
    return previous;
}

QList<QIcon> CTreeCtrlEx::GetImageList(int kind) const
{
    return kind == TVSIL_STATE ? m_stateImages : m_model->imageList();
}

CTreeCursor CTreeCtrlEx::GetNextItem(const HTREEITEM &item, unsigned relation)
{
    QModelIndex related;
    // Root, first visible, drop highlight and caret ignore the item; the rest start from it. An
    // unknown relation, or a step past the first or last sibling, leaves an invalid index and so
    // returns an empty cursor.
    switch (relation) {
    case TVGN_ROOT: related = m_model->index(0, 0); break;
    case TVGN_NEXT: related = item.isValid() ? item.sibling(item.row() + 1, 0) : QModelIndex(); break;
    case TVGN_PREVIOUS: related = item.isValid() ? item.sibling(item.row() - 1, 0) : QModelIndex(); break;
    case TVGN_PARENT: related = item.parent(); break;
    // To the model an invalid parent means the top level, so without the check an empty item would
    // report the first root as its child.
    case TVGN_CHILD: related = item.isValid() ? m_model->index(0, 0, item) : QModelIndex(); break;
    case TVGN_FIRSTVISIBLE: related = indexAt(QPoint(0, 0)); break;
    case TVGN_NEXTVISIBLE: related = item.isValid() ? indexBelow(item) : QModelIndex(); break;
    case TVGN_PREVIOUSVISIBLE: related = item.isValid() ? indexAbove(item) : QModelIndex(); break;
    case TVGN_DROPHILITE: related = m_model->dropHighlight(); break;
    case TVGN_CARET: related = currentIndex(); break;
    default: break;
    }
    if (!related.isValid())
        return {};
    return CTreeCursor(related, this);
}

CTreeCursor CTreeCtrlEx::InsertItem(const TVINSERTSTRUCT &insert)
{
    const TVITEM &item = insert.item;
    const QString text = (item.mask & TVIF_TEXT) ? item.text : QString(QLatin1String(""));
    QModelIndex made = m_model->insertItem(insert.hParent, placeOf(insert.hInsertAfter), insert.hInsertAfter.item, text,
                                           dom::NodePtr());
    if (!made.isValid())
        return {};
    CTreeCursor cursor(made, this);
    // A part not named in the mask is passed as -1: TVIF_IMAGE alone with image 3 calls
    // SetImage(3, -1).
    if (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        cursor.SetImage((item.mask & TVIF_IMAGE) ? item.image : -1,
                        (item.mask & TVIF_SELECTEDIMAGE) ? item.selectedImage : -1);
    if (item.mask & TVIF_STATE)
        cursor.SetState(item.state, item.stateMask);
    if (item.mask & TVIF_PARAM)
        cursor.SetData(item.lParam);
    return cursor;
}

CTreeCursor CTreeCtrlEx::InsertItem(unsigned mask, const QString &text, int image, int selectedImage, unsigned state,
                                    unsigned stateMask, quintptr data, const HTREEITEM &parent,
                                    const TreeInsertAfter &after)
{
    return InsertItem(TVINSERTSTRUCT{parent, after, TVITEM{mask, text, image, selectedImage, state, stateMask, data}});
}

CTreeCursor CTreeCtrlEx::InsertItem(const QString &text, const HTREEITEM &parent, const TreeInsertAfter &after)
{
    return InsertItem(TVIF_TEXT, text, -1, -1, 0, 0, 0, parent, after);
}

CTreeCursor CTreeCtrlEx::InsertItem(const QString &text, int image, int selectedImage, const HTREEITEM &parent,
                                    const TreeInsertAfter &after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrlEx::InsertNodeItem(const dom::NodePtr &node, int image, const HTREEITEM &parent,
                                      const TreeInsertAfter &after)
{
    const QModelIndex made = m_model->insertItem(parent, placeOf(after), after.item, QString(), node);
    m_model->setImages(made, image, image);
    return made;
}

CTreeCursor CTreeCtrlEx::HitTest(const QPoint &point, unsigned *flags)
{
    const QModelIndex hit = indexAt(point);
    if (flags)
        *flags = hit.isValid() ? TVHT_ONITEM : TVHT_NOWHERE;
    return hit.isValid() ? CTreeCursor(hit, this) : CTreeCursor();
}

CTreeCursor CTreeCtrlEx::HitTest(TVHITTESTINFO *info)
{
    if (!info)
        return {};
    CTreeCursor hit = HitTest(info->pt, &info->flags);
    info->hItem = hit;
    return hit;
}

HTREEITEM CTreeCtrlEx::AddItem(const HTREEITEM &parent, const QString &text, const TreeInsertAfter &after, int image,
                               int selectedImage, quintptr data)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, selectedImage, 0, 0, data,
                      parent, after);
}

void CTreeCtrlEx::AddToolText(CTreeCursor &, const QString &) {}

// Sets the data of this item, its later siblings and their made descendants to 0; earlier siblings
// are left alone and no row is removed. An invalid item ends it at once.
void CTreeCtrlEx::MemDeleteAllItems(const HTREEITEM &item)
{
    for (QModelIndex at = item; at.isValid(); at = at.sibling(at.row() + 1, 0)) {
        m_model->setPointerData(at, 0);
        // Children not made yet hold no data.
        if (m_model->itemAt(at)->childCount > 0)
            MemDeleteAllItems(m_model->index(0, 0, at));
    }
}

bool CTreeCtrlEx::DeleteAllItems()
{
    // The data has to go while the items can still be reached; clear() comes after. In an empty
    // tree the first index is invalid and the walk does nothing.
    MemDeleteAllItems(m_model->index(0, 0));
    m_model->clear();
    return true;
}

void CTreeCtrlEx::ExpandNode(const CTreeCursor &item)
{
    if (item.IsEmpty())
        return;
    // One layout when done, not one per opened item.
    scheduleDelayedItemsLayout();
    // Level by level, so a big branch opens its top and stops before the view has more rows
    // than it can lay out again at each edit; the item itself always opens.
    QList<QModelIndex> level{item};
    // Counts rows opened by this call, not rows already on screen. It is checked before an item
    // opens, so one item can overshoot: with a limit of 100, an item with 250 children opens
    // whole, but none of those children is queued.
    qsizetype shown = 0;
    while (!level.isEmpty()) {
        QList<QModelIndex> next;
        for (const QModelIndex &index : std::as_const(level)) {
            if (shown > ExpandedRowLimit && index != HTREEITEM(item))
                return;
            if (!m_model->hasChildren(index))
                continue;
            // Its items are made while it is closed: a view that lays out meanwhile (the
            // making may paint) sees none of them half made.
            const int rows = m_model->rowCount(index);
            expand(index);
            shown += rows;
            for (int row = 0; row < rows && shown <= ExpandedRowLimit; ++row)
                next.append(m_model->index(row, 0, index));
        }
        level = std::move(next);
    }
}

void CTreeCtrlEx::ContractNode(const CTreeCursor &item)
{
    // Only this item closes; descendants keep their open state and show it again on the next
    // expand.
    if (!item.IsEmpty())
        collapse(item);
}

void CTreeCtrlEx::OnExpand()
{
    ExpandNode(GetSelectedItem());
}

void CTreeCtrlEx::OnContract()
{
    ContractNode(GetSelectedItem());
}

void CTreeCtrlEx::OnExpandAll()
{
    // The row limit in ExpandNode applies here too, so a big tree may open only in its upper
    // levels.
    ExpandNode(GetRootItem());
}

void CTreeCtrlEx::OnContractAll()
{
    ContractNode(GetRootItem());
}

QLineEdit *CTreeCtrlEx::labelEditor() const
{
    // Copy, paste and cut act on the text of an open label editor, not on items; with no editor
    // open they do nothing.
    QLineEdit *editor = m_delegate->openEditor();
    return editor && state() == EditingState ? editor : nullptr;
}

void CTreeCtrlEx::OnCopy()
{
    if (QLineEdit *editor = labelEditor())
        editor->copy();
}

void CTreeCtrlEx::OnPaste()
{
    if (QLineEdit *editor = labelEditor())
        editor->paste();
}

void CTreeCtrlEx::OnCut()
{
    if (QLineEdit *editor = labelEditor())
        editor->cut();
}

bool CTreeCtrlEx::editLabel(const QModelIndex &index)
{
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    // AllEditTriggers asks for the editor whatever triggers the view allows; the call still goes
    // through the override below, so canEditLabel can refuse it.
    return edit(index, AllEditTriggers, nullptr);
}

bool CTreeCtrlEx::canEditLabel(const QModelIndex &)
{
    return true;
}

bool CTreeCtrlEx::labelEdited(const QModelIndex &index, const QString &text)
{
    m_model->setLabel(index, text);
    return true;
}

bool CTreeCtrlEx::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The view also calls this for triggers it won't act on, so canEditLabel is asked only when
    // the trigger counts: a double click, not among those set in the constructor, goes straight to
    // the base class. The separate AllEditTriggers test covers a view whose triggers are all off.
    if (trigger != NoEditTriggers && index.isValid() && state() != EditingState
        && (editTriggers() & trigger || trigger == AllEditTriggers) && !canEditLabel(index))
        return false;
    return QTreeView::edit(index, trigger, event);
}

bool CTreeCtrlEx::OnDrop(const QMimeData *, Qt::DropAction, const QPoint &)
{
    // Receivers get just the tree; the dragged data, action and point aren't passed on.
    emit dropped(this);
    return true;
}
