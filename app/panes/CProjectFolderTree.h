#pragma once

#include "app/panes/CSystemImageList.h"
#include "platform/framework/CommandTarget.h"

#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

class CLexaraPreferences;
class CSortableStringArray;
class PaneHost;
class ProjectFileGenerators;
struct TextFileImport;
class QFileInfo;
class QMenu;

// The project folder's tree: one root item labelled with the folder's path, below it the
// folders and the documents the editor works with, each folder listed when it is first
// expanded. An item's path is made from its label and its ancestors' labels. With no folder
// set, the root has an empty label and lists the file system's root "/" as its one drive.
// Expanded folders are watched and listed again when their contents change.
//
// The commands on items (open, rename, delete, properties, generate) come from the context
// menu, the keys and the mouse.
class CProjectFolderTree : public QTreeWidget, public fw::CommandTarget
{
    Q_OBJECT

public:
    // The preferences give the XML file types; the host is the main window (may be null).
    explicit CProjectFolderTree(const CLexaraPreferences *preferences = nullptr, PaneHost *host = nullptr,
                                QWidget *parent = nullptr);
    ~CProjectFolderTree() override;

    void setHost(PaneHost *host) { m_host = host; }

    void SetRootFolder(const QString &path);
    QString GetRootFolder() const { return m_strRootFolder; }
    QTreeWidgetItem *GetRootItem() const { return topLevelItem(0); }
    void Refresh();
    void FillFolder(const QString &folder, QTreeWidgetItem *parent, bool redraw);
    void FillDrives(QTreeWidgetItem *parent, bool redraw);
    QTreeWidgetItem *InsertPathItem(const QString &label, const QString &path, QTreeWidgetItem *parent);
    QTreeWidgetItem *AddPathItem(const QString &label, const QString &path, QTreeWidgetItem *parent);
    QString GetItemPath(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *SelectPath(const QString &path, bool expand);
    // The first child labelled with the text: exactly, else ignoring case.
    static QTreeWidgetItem *FindChildItem(const QTreeWidgetItem *parent, const QString &text);
    static bool HasSubItems(const QString &folder);
    int GetIconIndex(const QString &path);
    int GetOpenIconIndex(const QString &path);
    static bool IsFilePath(const QString &path);
    static bool IsDriveRootPath(const QString &path);
    bool IsFileItem(const QTreeWidgetItem *item) const;
    bool IsDriveItem(const QTreeWidgetItem *item) const;
    bool ApplyFilter(const QString &pattern);
    static bool MatchWildcard(const QString &pattern, const QString &name);
    static int CompareNames(const QString &first, const QString &second);
    SystemImageList &imageList() const { return m_imageList.GetImageList(); }

    // Commands on items.
    bool OpenItem(QTreeWidgetItem *item);
    // Asks first; permanently deletes instead of moving to the trash. Nonzero when removed.
    int DeleteItemFile(QTreeWidgetItem *item, bool permanently);
    // Shift held at that moment deletes for good.
    int DeleteItemFile(QTreeWidgetItem *item);
    bool RenameItem(QTreeWidgetItem *item);
    bool ShowItemProperties(QTreeWidgetItem *item);
    void SelectParentItem();
    // The label edit's end: renames the file; the label changes only when that worked.
    void OnLabelEditEnd(QTreeWidgetItem *item, const QString &text);
    void OnGenerateXml();
    void OnGenerateSchema();
    void OnGenerateDtd();
    void OnChangeProjectFolder();
    // The context menu as it shows for the selected item; the caller owns it.
    QMenu *BuildContextMenu();
    void OnContextMenu(const QPoint &screenPoint);
    // A menu command: carried out only when its enabling test holds.
    bool RunMenuCommand(fw::CommandId id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void registerCommands();
    // The XML types of the preferences and the other kinds the editor opens.
    QStringList listedTypes() const;
    static bool IsListedFile(const QFileInfo &entry, const QStringList &types);
    void insertSorted(QTreeWidgetItem *parent, CSortableStringArray &folders, CSortableStringArray &files);
    void setIcons(QTreeWidgetItem *item, const QString &path);
    void showIconOf(QTreeWidgetItem *item, bool selected);
    bool hasChildrenMarker(const QTreeWidgetItem *item) const;
    bool isRenamable(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *itemForPath(const QString &path, bool expandOnTheWay);
    QString joinPath(const QString &folder, const QString &name) const;
    // Lists the item's folder (the drives for an empty root).
    void listItem(QTreeWidgetItem *item);
    void onItemExpanded(QTreeWidgetItem *item);
    void onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void generate(const std::function<void(ProjectFileGenerators &generators, const QString &path)> &work);
    TextFileImport textImport(const QString &path) const;

    // File watching.
    void watchExpandedFolders();
    void onFolderChanged(const QString &folder);
    void relistChangedFolders();
    void relistKeepingState(QTreeWidgetItem *item);

    CSystemImageList m_imageList;
    QString m_strRootFolder;
    const CLexaraPreferences *m_preferences;
    PaneHost *m_host;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_changedFolders;
    QTimer m_changeDelay;
};
