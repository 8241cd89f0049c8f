#pragma once

#include "app/panes/CSystemImageList.h"

#include <QTreeWidget>

class CFtpClient;
class CFtpFolderBar;
class CLexaraPreferences;

// The folders and editable files of the connected FTP site, below a root item "/". A folder is
// listed from the server each time it is expanded or collapsed, so no listing is older than
// the folder's last expansion; a folder that holds something shows an expand button through a
// placeholder child. The entries stay in the server's order.
class CFtpFolderTree : public QTreeWidget
{
    Q_OBJECT

public:
    enum class ItemKind { NotConnected, Root, Folder, File, Placeholder };

    CFtpFolderTree(CFtpFolderBar *owner, const CLexaraPreferences *preferences, QWidget *parent = nullptr);

    // Lists the root of the client's site and opens the URL path as far as it matches; without
    // a connected client, the single item "An FTP connection has not been established.".
    void Refill(CFtpClient *connection, const QString &urlPath);
    void FillFolder(const QString &remotePath, QTreeWidgetItem *item);
    int GetIconIndex(const QString &name);
    int GetOpenIconIndex(const QString &name);
    // The pattern's folder for an item: "/" for the root, "/pub/docs" for docs below pub.
    QString remotePathOf(const QTreeWidgetItem *item) const;

    static ItemKind kindOf(const QTreeWidgetItem *item);
    bool isConnected() const;
    SystemImageList &imageList() const { return m_imageList.GetImageList(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QTreeWidgetItem *addItem(QTreeWidgetItem *parent, const QString &label, ItemKind kind, int image);
    // The XML types of the preferences, ".css" and ".dtd".
    QStringList listedTypes() const;
    void OnItemExpanding(QTreeWidgetItem *item);
    void openUrlPath(const QString &urlPath);

    CFtpClient *m_connection = nullptr;
    CSystemImageList m_imageList;
    CFtpFolderBar *m_owner;
    const CLexaraPreferences *m_preferences;
    QHash<QString, int> m_iconBySuffix;
};
