#pragma once

#include "app/panes/CFtpClient.h"
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/CProjectFolderBar.h"
#include "app/panes/PaneHost.h"
#include "platform/db/Connection.h"
#include "platform/framework/MainFrame.h"
#include "tools/wizard/ImportOutput.h"
#include "views/panes/DTDElementBar.h"
#include "views/panes/EntityBar.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class CDBCatalogsConfig;
class CFindInXMLDlg;
class LexaraXPATHFindDlg;
class CLexaraDoc;
class CLexaraPreferences;
class FrameFileGenerators;
struct NewDocChoice;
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
    void FileRenamed(const QString &from, const QString &to) override;
    void ChangeProjectFolder() override;
    // Saves every modified document by its own Save command.
    void SaveAllDocuments();
    // Every document closes as its File Close would, with its questions; one the user keeps
    // stays open and the others still close.
    void CloseAllDocuments();
    // An untitled XSD document converted from the DTD file.
    void ConvertDtdToW3cSchema(const QString &dtdPath);
    // The address Report a Bug opens: a setting.
    static QString reportBugAddressKey();
    ProjectFileGenerators *projectFileGenerators() override;

    // New documents: the sheet, then the document of the choice (none when nothing was made).
    void OnFileNew();
    fw::Document *CreateNewDocument(const NewDocChoice *choice);
    // The sample starts with root, or with the likeliest root when it is empty.
    fw::Document *CreateXmlFromDtd(const QString &dtdPath, const QString &root = QString());
    fw::Document *CreateXmlFromXsd(const QString &schemaPath, const QString &root = QString());
    // Where the starting files of new documents lie ("DTD", "Schema/Msxdr", ...).
    static QString templateFolder(const QString &kindFolder);

    // Generated documents' windows. A DOM in a new untitled, unmodified XML window; with
    // inferDtd the document also infers its DTD.
    CLexaraDoc *OpenDomInNewDocument(const dom::DocumentPtr &dom, bool inferDtd);
    void GenerateSchemaFromFile(const dom::DocumentPtr &source, const QString &sourcePath);
    // The XSD (kind 0) or XDR schema inferred from source; the schemas an XSD imports for the
    // source's other namespaces open in windows of their own, named in folder as the XSD imports
    // them (untitled without a folder). False when the inference failed.
    bool InferSchema(const dom::DocumentPtr &source, int kind, dom::DocumentPtr &schema, const QString &folder);
    void GenerateDtdFromFile(const dom::DocumentPtr &source, const QString &sourcePath);
    // The DTD description and text inferred from the DOM; false when the inference failed.
    bool GenerateDtdFromXml(const dom::DocumentPtr &source, dom::DocumentPtr &description, QString &dtdText,
                            const QString &baseFolder);
    // A generated document in a new modified window named path, which its first Save confirms
    // through Save As; untitled when path is empty.
    CLexaraDoc *OpenGeneratedDocument(const dom::DocumentPtr &dom, const QString &path);
    void CreateXmlFromTextFile(const QString &path, const QString &delimiter, bool header, const QString &rootName,
                               const QString &recordName, bool fieldsAsElements);

    // The import and export wizards, one import wizard of a kind at a time.
    void setCatalogs(CDBCatalogsConfig *catalogs) { m_catalogs = catalogs; }
    void OnImportTextFile();
    void OnImportExcelFile();
    void OnImportDatabase();
    // False (after its message) when the wizard could not start.
    bool RunDatabaseImportWizard(int startPage, const db::ConnectionPtr &connection);
    bool RunDatabaseExportWizard(CLexaraDoc *document);
    // Our own top-level window with exactly that title, brought to the front with the
    // "already running" message; false when there is none.
    bool IsWizardRunning(const QString &title);

    // The FTP connection dialog: true once it connected through ConnectFtp. Without one the
    // command stays disabled.
    using FtpConnectionDialog = std::function<bool(CMainFrame *frame)>;
    void setFtpConnectionDialog(FtpConnectionDialog dialog) { m_ftpConnectionDialog = std::move(dialog); }
    // The Convert DTD dialog: the DTD file chosen, empty on Cancel. By default a file dialog.
    using ConvertDtdDialog = std::function<QString(CMainFrame *frame)>;
    void setConvertDtdDialog(ConvertDtdDialog dialog) { m_convertDtdDialog = std::move(dialog); }
    bool DownloadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) override;
    bool UploadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) override;

    // Searches the menu (a menu bar or a popup) from its last item to its first, a popup's
    // items before moving on; outMenu and outPosition name the hit (none and -1 when not found).
    static bool FindMenuItem(QWidget *menu, fw::CommandId id, QWidget *&outMenu, int &outPosition);
    // Inserts the command's item directly after the item that carries afterId.
    bool InsertMenuItemAfter(QWidget *menu, fw::CommandId afterId, fw::CommandId newId, const QString &text);
    // Replaces the text of the item that carries the id.
    static bool SetMenuItemText(QWidget *menu, fw::CommandId id, const QString &text);

    // An automation client's item in Exit's place: it hides the window, which the window system
    // can then no longer close. False when no menu holds Exit or the replacement.
    bool ReplaceExitMenu(const QString &text);
    // Exit back in the replacement's place; nothing when there is none.
    void RestoreExitMenu();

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

    // The find dialogs over the tree view of the active XML document, one of each at a time.
    void OnEditFind();
    void OnFindXPath();
    CFindInXMLDlg *findDialog() const;
    LexaraXPATHFindDlg *xpathFindDialog() const;

    // The profile value that holds the bars' state after a close.
    static QString barStateKey();

protected:
    // The XML, DTD, CSS and HTML filters; a typed name of a missing file goes to the opening,
    // which reports it.
    void onFileOpen() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setStatusText(const QString &text) override;

private:
    void createStatusBar();
    void createToolBars();
    void createPanes(const CLexaraPreferences &preferences);
    void restoreBarState(const CLexaraPreferences &preferences);
    // A pane whose contents come with it.
    QDockWidget *placePane(QDockWidget *pane, const QString &objectName);
    void registerFrameCommands();
    void registerDocumentCommands();
    void registerPaneCommands();
    void registerHelpCommands();
    void registerFindCommands();
    void togglePane(QDockWidget *pane);
    void OnFolderView();
    void OnFtpView();
    void OnOpenFtpConnection();
    void OnCloseFtpConnection();
    void OnFileOpenByFilter();
    void OnDtdToW3cSchema();
    void OnReportBug();
    // Closes the document windows one by one through their normal close, with its questions.
    void OnCloseWindow();
    void OnCloseAllWindows();
    fw::Document *newDocumentOf(const QString &extension);
    fw::Document *openTemplateCopy(const QString &path);
    ImportOutput importOutput();

    const CLexaraPreferences &m_preferences;
    std::unique_ptr<FrameFileGenerators> m_generators;
    QList<QToolBar *> m_toolBars;
    QLabel *m_messagePane = nullptr;
    QString m_helpFolder;
    CFtpClient m_ftpClient;
    CProjectFolderBar *m_wndProjectFolderBar = nullptr;
    CFtpFolderBar *m_wndFtpBar = nullptr;
    CDTDElementBar *m_wndDtdElementBar = nullptr;
    CEntityBar *m_wndEntityBar = nullptr;
    CMDIWindowTabs *m_wndMdiTabs = nullptr;
    CDBCatalogsConfig *m_catalogs = nullptr;
    // Set once a client replaced Exit: the window system's close is refused from then on.
    bool m_closeDisabled = false;
    // One icon for every document window: each new icon would put its pictures in the pixmap
    // cache again.
    QIcon m_documentIcon;
    FtpConnectionDialog m_ftpConnectionDialog;
    ConvertDtdDialog m_convertDtdDialog;
    QPointer<CFindInXMLDlg> m_findDlg;
    QPointer<LexaraXPATHFindDlg> m_xpathFindDlg;
};
