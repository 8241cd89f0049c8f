#include "xmlutil/controls/CTreeCtrlEx.h"

#include "xmlutil/controls/TreeItemModel.h"

#include <QSignalBlocker>

// QTreeView lays out every shown row again after any insert below an open item and after
// any removal at all: with the hundreds of thousands of rows of a big document open, that is
// nearly all of an edit's time. When an open item keeps children through the change, closing
// it before and opening it after lays out its own branch only; the other rows stay as they are.

void CTreeCtrlEx::connectBranchLayout()
{
    // The view's own answer to removals lays everything out; ours decides first.
    disconnect(m_model, SIGNAL(rowsRemoved(QModelIndex, int, int)), this, SLOT(rowsRemoved(QModelIndex, int, int)));
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CTreeCtrlEx::branchRowsRemoved);
}

bool CTreeCtrlEx::keepsBranchOpen(const QModelIndex &parent, int changedRows) const
{
    // An item that gains its first or loses its last child needs its expand mark redrawn,
    // which only the full layout does.
    return parent.isValid() && isExpanded(parent) && m_model->rowCount(parent) > changedRows;
}

void CTreeCtrlEx::reopenBranch(const QModelIndex &parent)
{
    const QSignalBlocker quiet(this);
    collapse(parent);
    expand(parent);
}

void CTreeCtrlEx::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (!keepsBranchOpen(parent, end - start + 1))
        return QTreeView::rowsInserted(parent, start, end);
    QAbstractItemView::rowsInserted(parent, start, end);
    reopenBranch(parent);
}

void CTreeCtrlEx::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    if (!keepsBranchOpen(parent, end - start + 1))
        return QTreeView::rowsAboutToBeRemoved(parent, start, end);
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // Closed while its rows are still there to be taken out of the view.
    const QSignalBlocker quiet(this);
    collapse(parent);
    m_reopenAfterRemoval = parent;
}

void CTreeCtrlEx::branchRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (!m_reopenAfterRemoval.isValid() || m_reopenAfterRemoval != parent)
        return QTreeView::rowsRemoved(parent, first, last);
    m_reopenAfterRemoval = QPersistentModelIndex();
    {
        const QSignalBlocker quiet(this);
        expand(parent);
    }
    // What the view does after any removal.
    if (isVisible())
        updateEditorGeometries();
    setState(NoState);
    updateGeometry();
}
