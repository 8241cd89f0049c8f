/*
 * Fills a tree widget from the disk, one folder level at a time, and turns items into paths and
 * paths back into items. Setting a root creates the top item and lists it; later levels are listed
 * when an item is expanded, through onItemExpanded, listItem and FillFolder. No item stores its
 * path: GetItemPath joins the labels up to the root, so labels must stay exact file names. Each
 * listing deletes the old child items, so code that lists must keep paths, not item pointers,
 * across the call. Methods that change which folders are open end by renewing the set of watched
 * folders.
 */
#include "app/panes/CProjectFolderTree.h"

#include "app/panes/CSortableStringArray.h"
#include "app/panes/ProjectTreeRoles.h"
#include "app/panes/XmlFileTypes.h"
#include "platform/framework/WaitCursor.h"
#include "platform/shell/FileIcons.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>

using namespace projecttree;

namespace {

const QString Separator = QStringLiteral("/");
// The types listed besides the XML types of the preferences.
const QStringList OtherListedTypes = {QStringLiteral(".css"), QStringLiteral(".dtd"), QStringLiteral(".txt"),
                                      QStringLiteral(".xls")};

// Every entry of a folder but "." and "..", hidden ones included.
QDirIterator entries(const QString &folder)
{
    // System adds entries that are neither plain files nor folders, such as pipes and device
    // files, so callers must test the kind of what they get.
    return QDirIterator(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool isHiddenEntry(const QFileInfo &entry)
{
    // Hidden means a leading dot, as in ".notes.txt". FillFolder applies this to files only, so a
    // folder such as ".config" is listed.
    return entry.fileName().startsWith(QLatin1Char('.'));
}

} // namespace

CProjectFolderTree::CProjectFolderTree(const CLexaraPreferences *preferences, PaneHost *host, QWidget *parent)
    : QTreeWidget(parent)
    , m_preferences(preferences)
    , m_host(host)
{
    setObjectName(QStringLiteral("ProjectFolderTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setUniformRowHeights(true);
    // Without stretching, the column is as wide as its longest label, so the view can scroll
    // sideways to long names.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemExpanded, this, &CProjectFolderTree::onItemExpanded);
    // A collapsed folder needs no watching; onItemExpanded catches up on its changes by comparing
    // times.
    connect(this, &QTreeWidget::itemCollapsed, this, [this] { watchExpandedFolders(); });
    connect(this, &QTreeWidget::currentItemChanged, this, &CProjectFolderTree::onCurrentItemChanged);
    // The timer fires once per start, 150 ms later, so the relisting is kept apart from the
    // watcher's signal and one run can serve several changed folders.
    m_changeDelay.setSingleShot(true);
    m_changeDelay.setInterval(150);
    connect(&m_changeDelay, &QTimer::timeout, this, &CProjectFolderTree::relistChangedFolders);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CProjectFolderTree::onFolderChanged);
    registerCommands();
}

CProjectFolderTree::~CProjectFolderTree() = default;

void CProjectFolderTree::SetRootFolder(const QString &path)
{
    // This deletes all items, the old root included; pointers to them are invalid from here on.
    clear();
    // The root is kept without its final separator, since other methods append one: "/w/" becomes
    // "/w". The path "/" becomes empty, which selects the drive listing.
    m_strRootFolder = path;
    if (m_strRootFolder.endsWith(Separator))
        m_strRootFolder.chop(1);
    auto *root = new QTreeWidgetItem(this, {m_strRootFolder});
    root->setData(0, IconRole, SystemImageList::NoIcon);
    root->setData(0, OpenIconRole, SystemImageList::NoIcon);
    const bool marker = m_strRootFolder.isEmpty() || HasSubItems(m_strRootFolder);
    root->setChildIndicatorPolicy(marker ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    Refresh();
    // Expanding after Refresh finds the children already present with a current time stamp, so a
    // folder with entries is not listed twice.
    root->setExpanded(true);
    watchExpandedFolders();
}

void CProjectFolderTree::Refresh()
{
    QTreeWidgetItem *root = GetRootItem();
    if (!root)
        return;
    setUpdatesEnabled(false);
    // The selection is saved as a path because the refill deletes the item. Only the text and the
    // flag may be used after it; the pointer may not.
    const QTreeWidgetItem *selected = currentItem();
    const QString selectedPath = GetItemPath(selected);
    const bool selectedWasListed = selected && selected->childCount() > 0;
    if (m_strRootFolder.isEmpty())
        FillDrives(root, false);
    else
        FillFolder(m_strRootFolder, root, false);
    // Selecting by path opens the folders on the way to the item again. Other folders below the
    // root come back closed.
    if (!selectedPath.isEmpty())
        SelectPath(selectedPath, selectedWasListed);
    setUpdatesEnabled(true);
    watchExpandedFolders();
}

QStringList CProjectFolderTree::listedTypes() const
{
    return xmlFileTypesOf(m_preferences) + OtherListedTypes;
}

bool CProjectFolderTree::IsListedFile(const QFileInfo &entry, const QStringList &types)
{
    // Only regular files: a pipe or device named like a document would block when opened.
    if (isHiddenEntry(entry) || !entry.isFile())
        return false;
    // The part from the last dot counts, dot included, whatever its case: "report.v2.TXT" gives
    // ".TXT" and matches ".txt". A name without a dot is not listed.
    const QString name = entry.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && types.contains(name.mid(dot), Qt::CaseInsensitive);
}

QString CProjectFolderTree::joinPath(const QString &folder, const QString &name) const
{
    // Prevents a doubled separator below the file system's root: "/" and "etc" give "/etc", while
    // "/w" and "docs" give "/w/docs".
    return folder.endsWith(Separator) ? folder + name : folder + Separator + name;
}

void CProjectFolderTree::FillFolder(const QString &folder, QTreeWidgetItem *parent, bool redraw)
{
    fw::WaitCursor wait;
    // Callers that have already paused painting pass false. The pause is a plain flag, not a
    // counter, so switching it on again here would end theirs early.
    if (redraw)
        setUpdatesEnabled(false);
    // takeChildren detaches the items without deleting them, so they must be deleted here.
    qDeleteAll(parent->takeChildren());
    const QStringList types = listedTypes();
    CSortableStringArray folders;
    CSortableStringArray files;
    for (QDirIterator it = entries(folder); it.hasNext();) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir())
            folders.append(joinPath(folder, entry.fileName()));
        else if (IsListedFile(entry, types))
            files.append(joinPath(folder, entry.fileName()));
    }
    // onItemExpanded compares this stamp with the folder's time on disk to see whether the listing
    // is out of date.
    parent->setData(0, ListedAtRole, QFileInfo(folder).lastModified());
    insertSorted(parent, folders, files);
    if (redraw)
        setUpdatesEnabled(true);
}

void CProjectFolderTree::insertSorted(QTreeWidgetItem *parent, CSortableStringArray &folders,
                                      CSortableStringArray &files)
{
    // Folders come before files, each group sorted by itself. Items are appended in this order and
    // the tree does not sort them again.
    for (CSortableStringArray *group : {&folders, &files}) {
        group->SetCompareFunction(&CProjectFolderTree::CompareNames);
        group->Sort(0, -1);
        for (const QString &path : std::as_const(*group))
            AddPathItem(QFileInfo(path).fileName(), path, parent);
    }
}

void CProjectFolderTree::FillDrives(QTreeWidgetItem *parent, bool redraw)
{
    fw::WaitCursor wait;
    if (redraw)
        setUpdatesEnabled(false);
    // FillDrives leaves no ListedAtRole stamp, so onItemExpanded never takes its item for out of
    // date.
    qDeleteAll(parent->takeChildren());
    // One file system, one drive: its root.
    AddPathItem(Separator, Separator, parent);
    if (redraw)
        setUpdatesEnabled(true);
}

QTreeWidgetItem *CProjectFolderTree::InsertPathItem(const QString &label, const QString &path, QTreeWidgetItem *parent)
{
    // Constructing the item with a parent appends it as the last child, and the parent owns it
    // from then on.
    auto *item = new QTreeWidgetItem(parent, {label});
    if (!IsDriveRootPath(path))
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    setIcons(item, path);
    // The expand button must show before the folder is listed, because expanding is what lists it.
    // A file holds no entries and so gets no button.
    item->setChildIndicatorPolicy(HasSubItems(path) ? QTreeWidgetItem::ShowIndicator
                                                    : QTreeWidgetItem::DontShowIndicator);
    return item;
}

QTreeWidgetItem *CProjectFolderTree::AddPathItem(const QString &label, const QString &path, QTreeWidgetItem *parent)
{
    // A path for which either icon index is negative gets no item, so the result may be null.
    if (GetIconIndex(path) < 0 || GetOpenIconIndex(path) < 0)
        return nullptr;
    return InsertPathItem(label, path, parent);
}

void CProjectFolderTree::setIcons(QTreeWidgetItem *item, const QString &path)
{
    // Both indices are stored so that a change of selection only swaps icons and need not look at
    // the disk.
    item->setData(0, IconRole, GetIconIndex(path));
    item->setData(0, OpenIconRole, GetOpenIconIndex(path));
    showIconOf(item, item == currentItem());
}

void CProjectFolderTree::showIconOf(QTreeWidgetItem *item, bool selected)
{
    item->setIcon(0, imageList().icon(item->data(0, selected ? OpenIconRole : IconRole).toInt()));
}

void CProjectFolderTree::onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (previous)
        showIconOf(previous, false);
    if (current)
        showIconOf(current, true);
}

int CProjectFolderTree::GetIconIndex(const QString &path)
{
    return imageList().indexOf(shell::FileIcons::forEntry(QFileInfo(path)));
}

int CProjectFolderTree::GetOpenIconIndex(const QString &path)
{
    return imageList().indexOf(shell::FileIcons::forOpenEntry(QFileInfo(path)));
}

bool CProjectFolderTree::HasSubItems(const QString &folder)
{
    // Stops at the first hit, so a large folder costs little. Folders count even when hidden, as
    // FillFolder lists those too.
    for (QDirIterator it = entries(folder); it.hasNext();) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir() || !isHiddenEntry(entry))
            return true;
    }
    return false;
}

QString CProjectFolderTree::GetItemPath(const QTreeWidgetItem *item) const
{
    // Built from the item upwards: with root "/w", "a.xml" grows to "docs/a.xml" and then
    // "/w/docs/a.xml". A null item gives an empty path.
    QString path;
    for (; item; item = item->parent()) {
        const QString label = item->text(0);
        if (label.isEmpty())
            continue;
        // An absolute label (the root, the drive "/", a file added by its full path) starts
        // the path.
        if (label.startsWith(Separator))
            return path.isEmpty() ? label : joinPath(label, path);
        path = path.isEmpty() ? label : label + Separator + path;
    }
    return path;
}

QTreeWidgetItem *CProjectFolderTree::FindChildItem(const QTreeWidgetItem *parent, const QString &text)
{
    if (!parent)
        return nullptr;
    // Names that differ only in case may stand side by side: the exact one wins.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0).compare(text, sensitivity) == 0)
                return parent->child(i);
        }
    }
    return nullptr;
}

QTreeWidgetItem *CProjectFolderTree::itemForPath(const QString &path, bool expandOnTheWay)
{
    QTreeWidgetItem *root = GetRootItem();
    if (!root || path.isEmpty())
        return nullptr;
    if (path == m_strRootFolder)
        return root;
    QStringList components;
    if (!m_strRootFolder.isEmpty()) {
        // The root must be followed by a separator: root /w does not hold /wx/y.
        if (!path.startsWith(m_strRootFolder + Separator))
            return nullptr;
        // For root "/w" and path "/w/docs/a.xml", cutting 2 + 1 characters leaves "docs" and
        // "a.xml".
        components = path.mid(m_strRootFolder.size() + 1).split(Separator);
    } else {
        if (!path.startsWith(Separator))
            return nullptr;
        // Below an empty root the first component is the drive "/".
        components = QStringList{Separator} + path.mid(1).split(Separator);
    }
    QTreeWidgetItem *current = root;
    for (qsizetype i = 0; current && i < components.size(); ++i) {
        // A path that ends at a separator names the folder before it.
        if (i == components.size() - 1 && components.at(i).isEmpty())
            break;
        // Expanding emits itemExpanded at once, which lists the folder, so the search below finds
        // its children. Without expanding, only folders already listed can be searched.
        if (expandOnTheWay && current != root)
            current->setExpanded(true);
        current = FindChildItem(current, components.at(i));
    }
    return current;
}

QTreeWidgetItem *CProjectFolderTree::SelectPath(const QString &path, bool expand)
{
    if (path.isEmpty() || path == m_strRootFolder)
        return nullptr;
    QString wanted = path;
    // "/w/docs/" is looked up as "/w/docs", but the single "/" must stay, as it names the drive.
    if (wanted.size() > 1 && wanted.endsWith(Separator))
        wanted.chop(1);
    if (wanted == m_strRootFolder)
        return nullptr;
    setUpdatesEnabled(false);
    QTreeWidgetItem *item = itemForPath(wanted, true);
    if (item) {
        setCurrentItem(item);
        if (expand)
            item->setExpanded(true);
    } else {
        // A path that is not found leaves nothing selected, so that commands do not act on the
        // earlier item.
        setCurrentItem(nullptr);
        clearSelection();
    }
    setUpdatesEnabled(true);
    return item;
}

bool CProjectFolderTree::IsFilePath(const QString &path)
{
    const QFileInfo info(path);
    // Anything that exists and is no folder counts as a file. The disk is asked each time, so the
    // answer is false once the file is gone.
    return info.exists() && !info.isDir();
}

bool CProjectFolderTree::IsDriveRootPath(const QString &path)
{
    return path == Separator;
}

bool CProjectFolderTree::IsFileItem(const QTreeWidgetItem *item) const
{
    return item && IsFilePath(GetItemPath(item));
}

bool CProjectFolderTree::IsDriveItem(const QTreeWidgetItem *item) const
{
    return item && IsDriveRootPath(GetItemPath(item));
}

int CProjectFolderTree::CompareNames(const QString &first, const QString &second)
{
    // Case decides only between names that are otherwise equal, so the order is stable.
    const int folded = first.compare(second, Qt::CaseInsensitive);
    return folded != 0 ? folded : first.compare(second, Qt::CaseSensitive);
}

void CProjectFolderTree::onItemExpanded(QTreeWidgetItem *item)
{
    // No children means not listed yet, or empty when last listed; both call for a fresh listing.
    if (item->childCount() == 0) {
        setUpdatesEnabled(false);
        listItem(item);
        setUpdatesEnabled(true);
    } else if (item->data(0, ListedAtRole).isValid()
               && item->data(0, ListedAtRole).toDateTime() != QFileInfo(GetItemPath(item)).lastModified()) {
        // Changed while it was closed and unwatched.
        relistKeepingState(item);
    }
    watchExpandedFolders();
}

void CProjectFolderTree::listItem(QTreeWidgetItem *item)
{
    if (item == GetRootItem() && m_strRootFolder.isEmpty())
        FillDrives(item, false);
    else
        FillFolder(GetItemPath(item), item, false);
}
