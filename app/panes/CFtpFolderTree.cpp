/*
 * Shows the folders and XML-related files of an FTP site as a tree that is listed level by level.
 * Refill starts over with a connection, adds the root and expands it; the expansion signal leads
 * through OnItemExpanding to FillFolder, which asks the server and replaces the item's children. A
 * folder with contents first gets a placeholder child, so it can be expanded before its own level
 * is loaded. Each item carries its kind in a data role, and the other methods, like the owning
 * bar, decide by that kind what an item allows.
 */
#include "app/panes/CFtpFolderTree.h"

#include "app/panes/CFtpClient.h"
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/XmlFileTypes.h"
#include "platform/framework/WaitCursor.h"
#include "platform/shell/FileIcons.h"

#include <QMouseEvent>

namespace {

constexpr int KindRole = Qt::UserRole + 1;
const QString Root = QStringLiteral("/");
const QString FolderPlaceholder = QStringLiteral("1");

} // namespace

CFtpFolderTree::CFtpFolderTree(CFtpFolderBar *owner, const CLexaraPreferences *preferences, QWidget *parent)
    : QTreeWidget(parent)
    , m_owner(owner)
    , m_preferences(preferences)
{
    setObjectName(QStringLiteral("FtpFolderTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CFtpFolderTree::OnItemExpanding);
    // Collapsing uses the same slot, so closing a folder lists it again as well and discards the
    // deeper levels loaded below it.
    connect(this, &QTreeWidget::itemCollapsed, this, &CFtpFolderTree::OnItemExpanding);
    Refill(nullptr, QString());
}

CFtpFolderTree::ItemKind CFtpFolderTree::kindOf(const QTreeWidgetItem *item)
{
    // Null is allowed and counts as NotConnected, which lets callers pass currentItem() unchecked.
    return item ? ItemKind(item->data(0, KindRole).toInt()) : ItemKind::NotConnected;
}

bool CFtpFolderTree::isConnected() const
{
    return m_connection && m_connection->IsConnected();
}

QTreeWidgetItem *CFtpFolderTree::addItem(QTreeWidgetItem *parent, const QString &label, ItemKind kind, int image)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {label}) : new QTreeWidgetItem(this, {label});
    item->setData(0, KindRole, int(kind));
    item->setIcon(0, imageList().icon(image));
    return item;
}

void CFtpFolderTree::Refill(CFtpClient *connection, const QString &urlPath)
{
    fw::WaitCursor wait;
    clear();
    // The pointer is kept for later expansions and not owned: the client must stay alive until
    // another Refill replaces it.
    m_connection = connection;
    if (!isConnected()) {
        m_connection = nullptr;
        setRootIsDecorated(false);
        addItem(nullptr, tr("An FTP connection has not been established."), ItemKind::NotConnected,
                SystemImageList::NoIcon);
        return;
    }
    QTreeWidgetItem *root = addItem(nullptr, Root, ItemKind::Root, SystemImageList::Folder);
    addItem(root, Root, ItemKind::Placeholder, SystemImageList::Folder);
    // Expanding runs FillFolder before this call returns, so the placeholder is already gone and
    // childCount below tells whether the listing gave anything. After a failed or empty listing
    // the root has no children and no path is opened.
    root->setExpanded(true);
    setRootIsDecorated(root->childCount() > 0);
    if (root->childCount() > 0)
        openUrlPath(urlPath);
}

void CFtpFolderTree::openUrlPath(const QString &urlPath)
{
    // Needs the root to be filled already. For "/pub/docs/a.xml" it expands pub, then docs, and
    // finally makes a.xml current and bold. Names are compared with case, and the walk stops
    // quietly at the first one that is not found.
    QTreeWidgetItem *current = topLevelItem(0);
    for (const QString &name : urlPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < current->childCount() && !found; ++i) {
            if (current->child(i)->text(0) == name)
                found = current->child(i);
        }
        if (!found)
            return;
        // No children means a file or a folder without a placeholder, so the walk ends here even
        // if more names follow.
        if (found->childCount() == 0) {
            setCurrentItem(found);
            QFont bold = found->font(0);
            bold.setBold(true);
            found->setFont(0, bold);
            return;
        }
        // This lists the folder at once, so the next pass searches its real entries and not the
        // placeholder.
        found->setExpanded(true);
        current = found;
    }
}

QStringList CFtpFolderTree::listedTypes() const
{
    return xmlFileTypesOf(m_preferences) << QStringLiteral(".css") << QStringLiteral(".dtd");
}

void CFtpFolderTree::FillFolder(const QString &remotePath, QTreeWidgetItem *item)
{
    fw::WaitCursor wait;
    // The old children go before the server is asked, so a failed listing leaves the folder empty.
    // takeChildren only detaches the items; they must be deleted here.
    qDeleteAll(item->takeChildren());
    QList<net::FtpEntry> entries;
    if (!isConnected() || !m_connection->List(remotePath, entries).ok())
        return;
    // The types include the dot and are compared with the lowercased ending: "A.XML" matches as
    // ".xml", while a name without a dot is left out.
    const QStringList types = listedTypes();
    QList<QTreeWidgetItem *> folders;
    QList<QTreeWidgetItem *> added;
    for (const net::FtpEntry &entry : std::as_const(entries)) {
        QTreeWidgetItem *child = nullptr;
        if (entry.isFolder) {
            child = new QTreeWidgetItem({entry.name});
            child->setData(0, KindRole, int(ItemKind::Folder));
            child->setIcon(0, imageList().icon(SystemImageList::Folder));
            folders.append(child);
        } else if (const qsizetype dot = entry.name.lastIndexOf(QLatin1Char('.'));
                   dot >= 0 && types.contains(entry.name.mid(dot).toLower())) {
            const int image = GetIconIndex(entry.name);
            child = new QTreeWidgetItem({entry.name});
            child->setData(0, KindRole, int(ItemKind::File));
            child->setIcon(0, imageList().icon(image < 0 ? SystemImageList::File : image));
        }
        if (child)
            added.append(child);
    }
    // One insertion for the whole level keeps a folder of many thousand files quick.
    item->addChildren(added);
    const QString base = remotePath.endsWith(QLatin1Char('/')) ? remotePath : remotePath + QLatin1Char('/');
    for (QTreeWidgetItem *folder : std::as_const(folders)) {
        // Each subfolder costs one more listing: a level with 20 folders takes 21 requests. The
        // placeholder depends on any entry being inside, so a folder holding only unlisted file
        // types can still be expanded and then turns out empty.
        QList<net::FtpEntry> inside;
        if (m_connection->List(base + folder->text(0), inside).ok() && !inside.isEmpty())
            addItem(folder, FolderPlaceholder, ItemKind::Placeholder, SystemImageList::Folder);
    }
}

int CFtpFolderTree::GetIconIndex(const QString &name)
{
    // Asked once per type: a folder may list thousands of files of a few types.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last ending counts, so "a.tar.gz" is stored under ".gz"; names without a dot share
    // the empty key. A negative index is stored too and not looked up again.
    const QString suffix = dot < 0 ? QString() : name.mid(dot).toLower();
    if (const auto known = m_iconBySuffix.constFind(suffix); known != m_iconBySuffix.constEnd())
        return known.value();
    const int index = imageList().indexOf(shell::FileIcons::forFileName(name));
    m_iconBySuffix.insert(suffix, index);
    return index;
}

int CFtpFolderTree::GetOpenIconIndex(const QString &name)
{
    // A file looks the same open or not.
    return GetIconIndex(name);
}

QString CFtpFolderTree::remotePathOf(const QTreeWidgetItem *item) const
{
    if (kindOf(item) == ItemKind::Root)
        return Root;
    // For docs in pub the path grows from "docs" to "pub/docs" and "/pub/docs". The root counts as
    // empty text, since its own "/" would double the leading slash. The item must not be null.
    QString path = item->text(0);
    for (const QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        path = (kindOf(parent) == ItemKind::Root ? QString() : parent->text(0)) + QLatin1Char('/') + path;
    return path;
}

void CFtpFolderTree::OnItemExpanding(QTreeWidgetItem *item)
{
    // Other kinds have nothing to list; a placeholder disappears when its parent is filled.
    const ItemKind kind = kindOf(item);
    if (kind == ItemKind::Root || kind == ItemKind::Folder)
        FillFolder(remotePathOf(item), item);
}

void CFtpFolderTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // Only a file is transferred; a folder opens or closes as usual.
    if (item && item == currentItem() && kindOf(item) == ItemKind::File) {
        // OnDownload works on the current item, which is why the item under the mouse had to be
        // the current one. Returning here keeps the base class from handling the double click as
        // well.
        m_owner->OnDownload();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
