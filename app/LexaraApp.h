#pragma once

#include "app/StartCommandLine.h"
#include "app/StartupLog.h"
#include "app/frame/LexaraMainFrame.h"
#include "preferences/LexaraPreferences.h"
#include "platform/automation/AutomationServer.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/DocManager.h"

#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class CDBCatalogsConfig;
class LexaraAutomationHost;
class ObjectModel;

namespace fw {
class DocTemplate;
class Document;
} // namespace fw

// The program's one application object: start-up with its log, the shutdown, the folders,
// the document templates, new and opened documents and the application's own commands.
class CLexaraApp : public QObject, public fw::CommandTarget
{
    Q_OBJECT

public:
    // The arguments after the program's name.
    explicit CLexaraApp(QStringList arguments, QObject *parent = nullptr);
    ~CLexaraApp() override;

    // The one application object while it lives.
    static CLexaraApp *instance();

    // True to run the event loop; false to end at once (then ExitInstance gives the code).
    bool InitInstance();
    // The program's exit code: 0, or 1 after a failed start-up or registration.
    int ExitInstance();

    CLexaraPreferences &GetPreferences() { return m_preferences; }
    CDBCatalogsConfig *GetCatalogsConfig() const { return m_pCatalogsConfig.get(); }
    QString GetAppFolder() const { return m_strAppFolder; }
    void SetAppFolder(const QString &folder) { m_strAppFolder = folder; }
    bool OpenLogFile();
    void LoadSettings();
    void SaveSettings();
    bool arePreferencesLoaded() const { return m_bPreferencesLoaded; }

    QStringList &findHistory() { return m_findHistory; }
    QStringList &urlHistory() { return m_urlHistory; }
    const StartCommandLine &startCommandLine() const { return m_commandLine; }
    fw::DocManager &docManager() { return m_docManager; }
    CMainFrame *mainFrame() const { return m_pMainFrame; }
    automation::AutomationServer &automationServer() { return m_automation; }
    // The clients' automation objects; null until automation was set up.
    ObjectModel *automationObjects() const { return m_automationObjects.get(); }

    // Where the program keeps what it writes for this user: the log, the catalog file.
    static QString userDataFolder();
    static QString logFilePath();
    QString helpFolder() const;

    // The project folder tree's root; empty while there is no main window.
    QString GetProjectFolder() const;
    // The private temporary folder, created when missing; empty when it is unusable.
    QString GetTempFolder() const;
    QString GetDtdTemplateFolder() const;
    QString GetXdrTemplateFolder() const;
    QString GetXsdTemplateFolder() const;
    QString GetXmlTemplateFolder() const;
    QString GetCssTemplateFolder() const;
    QString GetXslTemplateFolder() const;

    // The first template whose extension is the one named, ignoring case; null when none.
    fw::DocTemplate *GetXmlTemplate() const;
    fw::DocTemplate *GetDtdTemplate() const;
    fw::DocTemplate *GetCssTemplate() const;
    // A new untitled document of the kind in a visible window; null on failure.
    fw::Document *NewXmlDocument();
    fw::Document *NewDtdDocument();
    fw::Document *NewCssDocument();
    // Opens the file as an XML document whatever its extension (an open one is activated).
    fw::Document *OpenXmlDocumentFile(const QString &path);
    // After the saver wrote the DTD file: the other documents showing that file read it again;
    // one with changes of its own asks first.
    void ReloadDtdViews(fw::Document *saver, const QString &savedPath);

    // Runs the tip dialog; atStartup asks it to show only when its start-up setting is on.
    using TipDialogRunner = std::function<void(bool atStartup)>;
    void setTipDialogRunner(TipDialogRunner runner) { m_runTipDialog = std::move(runner); }
    // The tip for a start a user made; never for an automation client.
    void ShowTipAtStartup();

private:
    bool startUp();
    bool registerAutomation();
    bool handleRegistrationSwitch();
    void registerDocumentTemplates();
    void createMainFrame();
    void processShellCommand();
    // An automation start ends once no client needs it, or when its bus goes away.
    void endWhenUnused();
    // Once the last client object went, a hidden program ends when the bus started it or the user
    // already closed its window.
    void endAfterLastObject(int objectCount);
    void checkXmlParser();
    void registerCommands();
    // The frame's FTP connection and DTD conversion dialogs.
    void installFrameDialogs();
    void OnAppAbout();
    // The preference sheet; OK applies the bars at once and saves the settings.
    void OnPreferences();
    void OnFilePrintSetup();
    void log(const char *line);
    fw::DocTemplate *templateForExtension(const QString &extension) const;
    fw::Document *newDocument(fw::DocTemplate *docTemplate);

    QStringList m_findHistory;
    QStringList m_urlHistory;
    StartupLog m_log;
    QString m_strAppFolder;
    CLexaraPreferences m_preferences;
    bool m_bPreferencesLoaded = false;
    std::unique_ptr<CDBCatalogsConfig> m_pCatalogsConfig;

    StartCommandLine m_commandLine;
    fw::DocManager m_docManager;
    QPointer<CMainFrame> m_pMainFrame;
    // The splash deletes itself when it closes; one still open when the program ends goes too.
    QPointer<QWidget> m_splash;
    automation::AutomationServer m_automation;
    std::unique_ptr<LexaraAutomationHost> m_automationHost;
    std::unique_ptr<ObjectModel> m_automationObjects;
    QPageLayout m_pageLayout;
    TipDialogRunner m_runTipDialog;
    int m_exitCode = 0;
};
