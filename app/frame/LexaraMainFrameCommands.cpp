/*
 * Connects command ids to the main frame's handlers and carries out the commands for files,
 * windows, panes, the FTP connection and the bug page. A command can also get an update rule,
 * which enables or checks it from the current state, such as the active document or the open
 * connection. Documents are opened and listed through the document manager. The project folder
 * pane and the FTP pane take turns: a handler that shows one hides the other, and the FTP pane is
 * shown only while the FTP client is connected.
 */
#include "documents/XmlDocumentServices.h"
#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/CProjectFolderBar.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/ChildFrame.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/Document.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

namespace {

constexpr int StringReplaceInSourceView = 61468;
const QString OpenFilterTail = QStringLiteral(
    "DTD Files (.dtd)|*.dtd|CSS Files (.css)|*.css|HTML Files (.htm,.html)|*.htm;*.html|All Files (*.*)|*.*||");
const QString DtdFilter = QStringLiteral("DTD Files (.dtd)|*.dtd||");
const QString DefaultReportBugAddress = QStringLiteral("https://www.halvery.com/lexara/report-a-bug.html");

void enableAlways(fw::CommandState &state)
{
    state.enable();
}

} // namespace

// OnReportBug reads the profile under this key; after a change of the key, an address stored under
// the old one would no longer be found.
QString CMainFrame::reportBugAddressKey()
{
    return QStringLiteral("Help/ReportBugAddress");
}

void CMainFrame::registerDocumentCommands()
{
    addCommand(fw::cmd::FileNew, [this] { OnFileNew(); });
    addCommand(app::cmd::OpenUrl, [] { XmlDocumentServices::instance().ShowOpenUrl(); });
    addUpdate(app::cmd::OpenUrl, enableAlways);
    addCommand(app::cmd::CloseAll, [this] { CloseAllDocuments(); });
    addCommand(fw::cmd::EditReplace, [] {
        fw::Prompt::show(StringReplaceInSourceView, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Information);
    });
    for (const fw::CommandId id : {app::cmd::CloseAll, fw::cmd::EditReplace})
        addUpdate(id, [this](fw::CommandState &state) { state.enable(activeDocument() != nullptr); });
    addCommand(app::cmd::CloseWindow, [this] { OnCloseWindow(); });
    addCommand(app::cmd::CloseAllWindows, [this] { OnCloseAllWindows(); });
    // SaveAll gets only its update rule in this method. These three commands depend on open
    // windows, while CloseAll and EditReplace depend on an active document.
    for (const fw::CommandId id : {app::cmd::SaveAll, app::cmd::CloseWindow, app::cmd::CloseAllWindows})
        addUpdate(id, [this](fw::CommandState &state) { state.enable(!mdiArea()->subWindowList().isEmpty()); });
    addCommand(app::cmd::DtdToW3cSchema, [this] { OnDtdToW3cSchema(); });
    addCommand(app::cmd::ImportText, [this] { OnImportTextFile(); });
    addCommand(app::cmd::ImportExcel, [this] { OnImportExcelFile(); });
    addCommand(app::cmd::ImportDatabase, [this] { OnImportDatabase(); });
}

void CMainFrame::registerPaneCommands()
{
    addCommand(app::cmd::FolderView, [this] { OnFolderView(); });
    addCommand(app::cmd::FtpView, [this] { OnFtpView(); });
    addCommand(app::cmd::DtdElementsView, [this] { togglePane(m_wndDtdElementBar); });
    // The pane pointers are copied into the list now, so the panes must exist before this method
    // runs.
    const QList<std::pair<fw::CommandId, QDockWidget *>> paneToggles = {
        {app::cmd::FolderView, m_wndProjectFolderBar},
        {app::cmd::FtpView, m_wndFtpBar},
        {app::cmd::DtdElementsView, m_wndDtdElementBar},
    };
    for (const auto &[id, pane] : paneToggles) {
        // The init-capture makes a plain copy of the pointer, since C++17 does not let a lambda
        // capture a structured binding by its name.
        addUpdate(id, [pane = pane](fw::CommandState &state) {
            state.enable();
            // isHidden() reports the pane's own state. isVisible() would also turn false when the
            // frame around the pane is hidden, as HideFrame does.
            state.setChecked(!pane->isHidden());
        });
    }
    addCommand(app::cmd::OpenFtpConnection, [this] { OnOpenFtpConnection(); });
    addUpdate(app::cmd::OpenFtpConnection,
              [this](fw::CommandState &state) { state.enable(m_ftpConnectionDialog && !m_ftpClient.IsConnected()); });
    addCommand(app::cmd::CloseFtpConnection, [this] { OnCloseFtpConnection(); });
    addUpdate(app::cmd::CloseFtpConnection,
              [this](fw::CommandState &state) { state.enable(m_ftpClient.IsConnected()); });
}

void CMainFrame::registerHelpCommands()
{
    addCommand(app::cmd::ReportBug, [this] { OnReportBug(); });
    // There is no update client for this system.
    addUpdate(app::cmd::CheckForUpdates, [](fw::CommandState &state) { state.enable(false); });
    addCommand(app::cmd::HideFrame, [this] { hide(); });
}

void CMainFrame::onFileOpen()
{
    // The two strings are joined with nothing between them, so a filter from the preferences has
    // to end with its own bar for the DTD entry to start a new pair.
    const QString filter = m_preferences.GetOpenFileFilter() + OpenFilterTail;
    fw::WaitCursor wait;
    const QString path = fw::FileDialogs::openFile(tr("Open"), QString(), filter);
    if (!path.isEmpty())
        fw::guarded([&] { OpenDocumentByExtension(path); });
}

// Returns null without a prompt for an empty path, and after a prompt for a folder.
fw::Document *CMainFrame::OpenDocumentByExtension(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    // A folder is no document: the templates would only report an unreadable file.
    if (QFileInfo(path).isDir()) {
        fw::Prompt::show(tr("%1 is a folder, not a file.").arg(path), fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return nullptr;
    }
    return docManager().openDocumentFile(path);
}

void CMainFrame::FileRenamed(const QString &from, const QString &to)
{
    docManager().followRename(from, to);
}

void CMainFrame::SaveAllDocuments()
{
    // Each modified document through its own Save, with that command's questions; an untitled
    // one goes through Save As.
    const QList<fw::Document *> documents = docManager().documents();
    for (fw::Document *document : documents) {
        // Skipping unmodified documents also spares the user a Save As question for an untitled
        // one that was never touched.
        if (document->isModified())
            document->onCommand(fw::cmd::FileSave);
    }
}

void CMainFrame::CloseAllDocuments()
{
    // Listed first: a closed document leaves the manager's list while the loop goes on.
    const QList<fw::Document *> documents = docManager().documents();
    // Closing one document may destroy another. With a guarded pointer such an entry reads as null
    // and is skipped, where a plain pointer would dangle. The result of the close is not looked
    // at, so a document that stays open does not keep the next ones from being asked.
    for (const QPointer<fw::Document> &document : QList<QPointer<fw::Document>>(documents.begin(), documents.end())) {
        if (document)
            document->onCommand(fw::cmd::FileClose);
    }
}

void CMainFrame::OnCloseWindow()
{
    if (QMdiSubWindow *window = mdiArea()->activeSubWindow())
        window->close();
}

void CMainFrame::OnCloseAllWindows()
{
    // A window the user keeps open (Cancel at its question) ends the loop.
    while (QMdiSubWindow *window = mdiArea()->activeSubWindow()) {
        if (!window->close())
            return;
        // Qt deletes a deleteLater() object only when control returns to the event loop, which
        // does not happen between two rounds here. Sending the pending deletions now, for all
        // receivers, keeps closed windows from piling up until the loop ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A hidden project folder pane is shown in place of the FTP pane. A visible one is hidden, and the
// FTP pane follows it only with an open connection; otherwise neither is left showing.
void CMainFrame::OnFolderView()
{
    if (m_wndProjectFolderBar->isHidden()) {
        m_wndProjectFolderBar->show();
        m_wndFtpBar->hide();
        return;
    }
    m_wndProjectFolderBar->hide();
    if (m_ftpClient.IsConnected())
        m_wndFtpBar->show();
}

void CMainFrame::OnFtpView()
{
    // Without a connection a hidden FTP pane stays hidden and the project folder pane is left
    // alone. Hiding a visible FTP pane needs no connection.
    if (m_wndFtpBar->isHidden()) {
        if (!m_ftpClient.IsConnected())
            return;
        m_wndProjectFolderBar->hide();
        m_wndFtpBar->show();
        return;
    }
    m_wndProjectFolderBar->show();
    m_wndFtpBar->hide();
}

void CMainFrame::OnOpenFtpConnection()
{
    if (!m_ftpConnectionDialog || m_ftpClient.IsConnected())
        return;
    fw::guarded([&] {
        // OnFtpView is a toggle, so it is called only for a hidden pane; with the pane already
        // showing it would hide it. It tests the connection again itself.
        if (m_ftpConnectionDialog(this) && m_wndFtpBar->isHidden())
            OnFtpView();
    });
}

void CMainFrame::OnCloseFtpConnection()
{
    fw::guarded([&] {
        m_ftpClient.Close();
        // The pane says that no connection is open and never lists through the closed one.
        m_wndFtpBar->RefillTree(nullptr, QString());
        // The project folder pane takes the FTP pane's place again.
        m_wndFtpBar->hide();
        m_wndProjectFolderBar->show();
    });
}

void CMainFrame::OnDtdToW3cSchema()
{
    // The dialog function is optional; without one a plain file dialog asks for the DTD. An empty
    // path from either ends the command.
    const QString path = m_convertDtdDialog ? m_convertDtdDialog(this)
                                            : fw::FileDialogs::openFile(tr("Convert DTD"), QString(), DtdFilter);
    if (!path.isEmpty())
        ConvertDtdToW3cSchema(path);
}

void CMainFrame::OnReportBug()
{
    const QUrl address(fw::profileSettings()->value(reportBugAddressKey(), DefaultReportBugAddress).toString());
    // Handed to the desktop as an address, never through a shell.
    if (!address.isValid() || !QDesktopServices::openUrl(address))
        fw::Prompt::show(
            tr("The page %1 could not be shown: no web browser is set up on this system.").arg(address.toString()),
            fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
}
