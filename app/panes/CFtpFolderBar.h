#pragma once

#include <QDockWidget>

class CFtpClient;
class CFtpFolderTree;
class CLexaraPreferences;
class PaneHost;
class QMenu;

// The docking pane "FTP Folder": the FTP folder tree, and a context menu that downloads the
// selected file into the temporary folder and opens it, or writes the local copy back.
class CFtpFolderBar : public QDockWidget
{
    Q_OBJECT

public:
    CFtpFolderBar(const QString &title, const CLexaraPreferences *preferences, PaneHost *host,
                  QWidget *parent = nullptr);

    CFtpFolderTree *GetFolderTree() const { return m_pFolderTree; }
    void RefillTree(CFtpClient *connection, const QString &urlPath);

    // The transfers of the selected file; nothing unless a file of a connected site is selected.
    void OnDownload();
    void OnUpload();
    // The remote path, folder and file name of a transfer of the item.
    struct TransferPaths
    {
        QString remotePath;
        QString remoteFolder;
        QString fileName;
    };
    static TransferPaths transferPathsOf(const class QTreeWidgetItem *item);

    // The context menu; the caller owns it.
    QMenu *BuildContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void transferSelected(bool (PaneHost::*transfer)(const QString &, const QString &, const QString &));

    CFtpFolderTree *m_pFolderTree;
    PaneHost *m_host;
};
