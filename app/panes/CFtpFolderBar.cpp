/*
 * Hosts the FTP tree in a dock pane and turns the selected file into a transfer request. The
 * context menu and the tree's double click both end in OnDownload or OnUpload, which differ only
 * in the PaneHost method they pass to transferSelected. That method checks the selection, derives
 * the paths from the item's ancestors and calls the host; the bar itself never talks to the
 * server.
 */
#include "app/panes/CFtpFolderBar.h"

#include "app/panes/CFtpFolderTree.h"
#include "app/panes/PaneCommands.h"
#include "app/panes/PaneHost.h"
#include "platform/framework/WaitCursor.h"

#include <QContextMenuEvent>
#include <QMenu>

CFtpFolderBar::CFtpFolderBar(const QString &title, const CLexaraPreferences *preferences, PaneHost *host,
                             QWidget *parent)
    : QDockWidget(title, parent)
    , m_pFolderTree(new CFtpFolderTree(this, preferences, this))
    , m_host(host)
{
    setWidget(m_pFolderTree);
    // With this policy Qt leaves the event to the parent widget, so a right click on the tree
    // reaches contextMenuEvent of the bar.
    m_pFolderTree->setContextMenuPolicy(Qt::NoContextMenu);
}

void CFtpFolderBar::RefillTree(CFtpClient *connection, const QString &urlPath)
{
    m_pFolderTree->Refill(connection, urlPath);
}

CFtpFolderBar::TransferPaths CFtpFolderBar::transferPathsOf(const QTreeWidgetItem *item)
{
    // The file keeps its own leading "/": a.xml in docs below pub gives "/pub/docs//a.xml",
    // "pub/docs/" and "a.xml"; the client reads runs of "/" as one.
    TransferPaths paths{QStringLiteral("/") + item->text(0), QString(), item->text(0)};
    // Walking up from a.xml, remotePath grows from "/a.xml" to "docs//a.xml", "pub/docs//a.xml"
    // and "/pub/docs//a.xml". The root adds nothing to remoteFolder, so a file directly below it
    // has an empty folder.
    for (const QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent()) {
        if (CFtpFolderTree::kindOf(parent) == CFtpFolderTree::ItemKind::Root) {
            paths.remotePath.prepend(QLatin1Char('/'));
        } else {
            paths.remotePath.prepend(parent->text(0) + QLatin1Char('/'));
            paths.remoteFolder.prepend(parent->text(0) + QLatin1Char('/'));
        }
    }
    return paths;
}

void CFtpFolderBar::transferSelected(bool (PaneHost::*transfer)(const QString &, const QString &, const QString &))
{
    fw::WaitCursor wait;
    const QTreeWidgetItem *item = m_pFolderTree->currentItem();
    // kindOf accepts null and answers NotConnected, so having no current item ends here too.
    if (!m_host || !m_pFolderTree->isConnected() || CFtpFolderTree::kindOf(item) != CFtpFolderTree::ItemKind::File)
        return;
    const TransferPaths paths = transferPathsOf(item);
    (m_host->*transfer)(paths.remotePath, paths.remoteFolder, paths.fileName);
}

void CFtpFolderBar::OnDownload()
{
    transferSelected(&PaneHost::DownloadFtpFile);
}

void CFtpFolderBar::OnUpload()
{
    transferSelected(&PaneHost::UploadFtpFile);
}

QMenu *CFtpFolderBar::BuildContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("FtpFolderMenu"));
    QAction *download = menu->addAction(QStringLiteral("&Download"), this, &CFtpFolderBar::OnDownload);
    download->setData(panes::cmd::Download);
    QAction *upload = menu->addAction(QStringLiteral("&Save As Local File"), this, &CFtpFolderBar::OnUpload);
    upload->setData(panes::cmd::Upload);
    return menu;
}

void CFtpFolderBar::contextMenuEvent(QContextMenuEvent *event)
{
    // exec returns once the menu has closed, so it can be deleted here; otherwise each right click
    // would leave another menu as a child of the bar.
    const std::unique_ptr<QMenu> menu(BuildContextMenu());
    menu->exec(event->globalPos());
}
