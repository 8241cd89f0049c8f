/*
 * Replaces the children of one folder in the tree with the entries that pass a wildcard pattern.
 * ApplyFilter picks the folder from the current item, empties it, reads that one level from disk
 * and hands the sorted-out paths to insertSorted. Subfolders are listed whatever the pattern says;
 * MatchWildcard decides on the files. The watches are brought in line last, because expanded
 * folders may have gone with the old children.
 */
#include "app/panes/CProjectFolderTree.h"

#include "app/panes/CSortableStringArray.h"
#include "platform/framework/WaitCursor.h"

#include <QDirIterator>
#include <QFileInfo>

bool CProjectFolderTree::ApplyFilter(const QString &pattern)
{
    // An empty pattern leaves the tree as it stands and still counts as success.
    if (pattern.isEmpty() || !GetRootItem())
        return true;
    fw::WaitCursor wait;
    setUpdatesEnabled(false);
    QTreeWidgetItem *folderItem = currentItem() ? currentItem() : GetRootItem();
    // A file has no children to list, so its parent folder is filtered instead.
    if (IsFileItem(folderItem) && folderItem->parent())
        folderItem = folderItem->parent();
    const QString folder = GetItemPath(folderItem);
    // takeChildren hands over ownership, hence the delete. A current file item is among those
    // deleted, so from here on the code works with folderItem and not with currentItem().
    qDeleteAll(folderItem->takeChildren());
    // A pattern without a "." names no file: only the folders are listed.
    const bool filesWanted = pattern.contains(QLatin1Char('.'));
    CSortableStringArray folders;
    CSortableStringArray files;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
         it.hasNext();) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString path = joinPath(folder, entry.fileName());
        // isDir() follows symbolic links, so a link to a folder is listed as a folder. Names
        // starting with a dot are dropped for files but kept for folders.
        if (entry.isDir())
            folders.append(path);
        else if (filesWanted && entry.isFile() && !entry.fileName().startsWith(QLatin1Char('.'))
                 && MatchWildcard(pattern, entry.fileName()))
            files.append(path);
    }
    insertSorted(folderItem, folders, files);
    setUpdatesEnabled(true);
    watchExpandedFolders();
    return true;
}

bool CProjectFolderTree::MatchWildcard(const QString &pattern, const QString &name)
{
    // Character by character, case-sensitive, over the whole name; "*" backtracks to the
    // last star seen.
    qsizetype p = 0;
    qsizetype n = 0;
    // Up to the first star each character must match, with "?" standing for exactly one; there is
    // no star to go back to, so the first mismatch decides.
    while (n < name.size() && (p >= pattern.size() || pattern.at(p) != QLatin1Char('*'))) {
        if (p >= pattern.size() || (pattern.at(p) != name.at(n) && pattern.at(p) != QLatin1Char('?')))
            return false;
        ++p;
        ++n;
    }
    qsizetype starPattern = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            // A star at the end takes the rest of the name, whatever it is.
            if (++p == pattern.size())
                return true;
            starPattern = p;
            starName = n + 1;
        } else if (p < pattern.size() && (pattern.at(p) == name.at(n) || pattern.at(p) == QLatin1Char('?'))) {
            ++p;
            ++n;
        } else {
            if (starPattern < 0)
                return false;
            // The last star takes one more character and matching resumes behind it. With "*.xml"
            // and "a.xml.xml", the ".xml" at 1 uses up the pattern too early; the retries start at
            // 2, 3, 4 and 5, and the one at 5 reaches the end of both.
            p = starPattern;
            n = starName++;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a"; a "?" left over makes "a?" refuse it.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}
