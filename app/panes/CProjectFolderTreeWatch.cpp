/*
 * Keeps the watcher's folders equal to the root and the expanded folders, and lists changed
 * folders again. onFolderChanged only notes the path and starts the delay; relistChangedFolders
 * later takes all noted paths at once. Each folder still open goes through relistKeepingState,
 * which remembers expansion and selection as paths and looks the items up again afterwards.
 * watchExpandedFolders then compares the new state with what is watched.
 */
#include "app/panes/CProjectFolderTree.h"

#include <QStringList>

// The folders shown open are watched; a change lists that folder again, keeping what was
// open and selected below it. Changes come in bursts, so they are gathered for a moment.

namespace {

// Visits a folder before those inside it. The item passed in is not visited, and nothing below a
// collapsed child is, even if items there are marked expanded.
void collectExpanded(const QTreeWidgetItem *item, const std::function<void(const QTreeWidgetItem *)> &visit)
{
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        if (child->isExpanded()) {
            visit(child);
            collectExpanded(child, visit);
        }
    }
}

} // namespace

void CProjectFolderTree::watchExpandedFolders()
{
    QStringList wanted;
    if (const QTreeWidgetItem *root = GetRootItem()) {
        // Added separately, because collectExpanded reports what is below the root and not the
        // root itself.
        if (!m_strRootFolder.isEmpty())
            wanted.append(m_strRootFolder);
        collectExpanded(root, [&](const QTreeWidgetItem *item) { wanted.append(GetItemPath(item)); });
    }
    // Only the difference is applied: with A and B watched and A and C wanted, B is removed, C is
    // added and A keeps its watch undisturbed. The watcher is asked afresh because it drops
    // folders that vanish from disk by itself.
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString &folder : watched) {
        if (!wanted.contains(folder))
            gone.append(folder);
    }
    // The watcher prints a warning when given an empty list, here and for addPaths below.
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString &folder : std::as_const(wanted)) {
        if (!watched.contains(folder))
            added.append(folder);
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void CProjectFolderTree::onFolderChanged(const QString &folder)
{
    // A set, so a folder reported many times in one burst is listed once.
    m_changedFolders.insert(folder);
    m_changeDelay.start();
}

void CProjectFolderTree::relistChangedFolders()
{
    // Emptied before the work starts, so a change reported meanwhile is kept for the next round.
    const QSet<QString> changed = std::exchange(m_changedFolders, {});
    for (const QString &folder : changed) {
        // Looked up for each folder in turn, since listing an outer folder can replace the items
        // inside it. A folder that is gone or was collapsed in the meantime is skipped.
        QTreeWidgetItem *item = itemForPath(folder, false);
        if (item && (item == GetRootItem() || item->isExpanded()))
            relistKeepingState(item);
    }
    watchExpandedFolders();
}

void CProjectFolderTree::relistKeepingState(QTreeWidgetItem *item)
{
    // Both the open folders and the selection must be read before listItem, and as paths, because
    // item pointers need not outlive the new listing.
    QStringList expanded;
    collectExpanded(item, [&](const QTreeWidgetItem *open) { expanded.append(GetItemPath(open)); });
    const QString selected = GetItemPath(currentItem());
    setUpdatesEnabled(false);
    listItem(item);
    // Outer folders first, so the inner ones are listed when they are looked up.
    for (const QString &folder : std::as_const(expanded)) {
        if (QTreeWidgetItem *open = itemForPath(folder, false))
            open->setExpanded(true);
    }
    // Comes after the expanding, as the selected item may lie inside one of those folders. If it
    // no longer exists, nothing is selected in its place.
    if (!selected.isEmpty()) {
        if (QTreeWidgetItem *again = itemForPath(selected, false))
            setCurrentItem(again);
    }
    setUpdatesEnabled(true);
}
