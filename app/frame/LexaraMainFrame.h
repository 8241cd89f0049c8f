#pragma once

#include "app/panes/CFtpClient.h"
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/CProjectFolderBar.h"
#include "app/panes/PaneHost.h"
#include "platform/framework/MainFrame.h"
#include "views/panes/DTDElementBar.h"
#include "views/panes/EntityBar.h"

#include <QList>
#include <QUrl>

class CLexaraPreferences;
class CMDIWindowTabs;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

// The program's main window: five tool bars in two rows, the status bar, the four docking
// panes on the left, the main menu with its accelerators, and small services for the rest of
// the program (status text, panes, menu items).
class CMainFrame : public fw::MainFrame, public PaneHost
{
    Q_OBJECT

public:
    CMainFrame(fw::DocManager &docManager, const CLexaraPreferences &preferences, QWidget *parent = nullptr);
    ~CMainFrame() override;

    // A string-table text into the status bar's first pane; an id without a text empties it.
    void SetStatusText(unsigned int stringId);
    QStatusBar *GetStatusBar() const;
    CProjectFolderBar *GetProjectFolderBar() const { return m_wndProjectFolderBar; }
    CFtpFolderBar *GetFtpBar() const { return m_wndFtpBar; }
    CDTDElementBar *GetDtdElementBar() const { return m_wndDtdElementBar; }
    CEntityBar *GetEntityBar() const { return m_wndEntityBar; }
    CMDIWindowTabs *GetMdiTabs() const { return m_wndMdiTabs; }
    QToolBar *toolBar(fw::CommandId barId) const;
    // Centred at a restorable size, then maximized and painted at once.
    void showCentredMaximized();
    void ShowProjectFolderBar(bool show);
    void ShowDtdElementBar(bool show);

    // Connects the FTP client; when that works the FTP pane lists the new site.
    bool ConnectFtp(const QString &site, const QString &userName, const QString &password);
    CFtpClient &ftpClient() { return m_ftpClient; }

    // PaneHost
    fw::Document *OpenDocumentByExtension(const QString &path) override;
    void ChangeProjectFolder() override;
    // Saves every modified document by its own Save command.
    void SaveAllDocuments();
    bool DownloadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) override;
    bool UploadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) override;

    // Searches the menu (a menu bar or a popup) from its last item to its first, a popup's
    // items before moving on; outMenu and outPosition name the hit (none and -1 when not found).
    static bool FindMenuItem(QWidget *menu, fw::CommandId id, QWidget *&outMenu, int &outPosition);
    // Inserts the command's item directly after the item that carries afterId.
    bool InsertMenuItemAfter(QWidget *menu, fw::CommandId afterId, fw::CommandId newId, const QString &text);
    // Replaces the text of the item that carries the id.
    static bool SetMenuItemText(QWidget *menu, fw::CommandId id, const QString &text);

    // Puts "Ti&p of the Day..." and a separator at the top of the Help popup, once.
    void addTipOfTheDayItem();

    // The program's title, and " - " with the active document's title when there is one.
    void onUpdateFrameTitle() override;

    // Help pages: "index.html" and "context-<id>.html" in the folder.
    void setHelpFolder(const QString &folder) { m_helpFolder = folder; }
    // The page for a help context: its own page when there is one, else the index.
    QUrl helpPage(int contextId) const;
    // Opens the help page of the context (0: the index) in the user's browser.
    void WinHelp(int contextId);

    // The profile value that holds the bars' state after a close.
    static QString barStateKey();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setStatusText(const QString &text) override;

private:
    void createStatusBar();
    void createToolBars();
    void createPanes(const CLexaraPreferences &preferences);
    // A pane whose contents come with it.
    QDockWidget *placePane(QDockWidget *pane, const QString &objectName);
    void registerFrameCommands();
    void togglePane(QDockWidget *pane);

    QList<QToolBar *> m_toolBars;
    QLabel *m_messagePane = nullptr;
    QString m_helpFolder;
    CFtpClient m_ftpClient;
    CProjectFolderBar *m_wndProjectFolderBar = nullptr;
    CFtpFolderBar *m_wndFtpBar = nullptr;
    CDTDElementBar *m_wndDtdElementBar = nullptr;
    CEntityBar *m_wndEntityBar = nullptr;
    CMDIWindowTabs *m_wndMdiTabs = nullptr;
};
