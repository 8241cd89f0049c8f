#include "app/LexaraApp.h"

#include "app/LexaraAutomationHost.h"
#include "app/LexaraDocumentServices.h"
#include "app/PrivateTempFolder.h"
#include "app/SplashWindow.h"
#include "app/frame/CChildFrame.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/frame/XmlFrameViews.h"
#include "app/look/ButtonIcons.h"
#include "automation/ObjectModel.h"
#include "documents/TextDocTemplates.h"
#include "documents/XmlDocTemplate.h"
#include "documents/XmlDocumentServices.h"
#include "editor/kit/DataFolder.h"
#include "editor/kit/EditorKit.h"
#include "platform/automation/IdleExit.h"
#include "platform/automation/ServiceRegistration.h"
#include "platform/dom/ExternalReads.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Mail.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "preferences/CurrentPreferences.h"
#include "tools/database/ConnectionDialog.h"
#include "tools/database/DBCatalogsConfig.h"
#include "views/CCSSView.h"
#include "views/CMainDTDView.h"
#include "views/preview/PreviewFolder.h"
#include "xmlutil/dom/ExceptionText.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {

CLexaraApp *theApp = nullptr;

const QString LogFileName = QStringLiteral("Lexara.log");
const QString CatalogFileName = QStringLiteral("DBCatalogsConfig.xml");

// The command handlers' messages name the toolkit's exceptions by the toolkit's texts.
void installToolkitErrorTexts()
{
    static const bool installed = (fw::addExceptionTranslator(toolkitExceptionText), true);
    Q_UNUSED(installed);
}

} // namespace

CLexaraApp::CLexaraApp(QStringList arguments, QObject *parent)
    : QObject(parent)
    , m_pCatalogsConfig(std::make_unique<CDBCatalogsConfig>(userDataFolder() + QLatin1Char('/') + CatalogFileName,
                                                            tc::dataFolder() + QLatin1Char('/') + CatalogFileName))
    , m_commandLine(StartCommandLine::parse(arguments))
{
    theApp = this;
    setCurrentPreferences(&m_preferences);
    installToolkitErrorTexts();
    installConnectionDialog();
    installPreferenceColourButtons();
    registerCommands();
    connect(&m_docManager, &fw::DocManager::documentSaved, this, &CLexaraApp::ReloadDtdViews);
    // Copies of unsaved documents for a mail go to the one private temporary folder.
    fw::Mail::setCopyFolderSource([this] { return GetTempFolder(); });
    PreviewFolder::setSource([this] { return GetTempFolder(); });
}

CLexaraApp::~CLexaraApp()
{
    // The frame asks the document manager and this object for commands while it lives.
    XmlDocumentServices::install(nullptr);
    delete m_pMainFrame;
    delete m_splash;
    setCurrentPreferences(nullptr);
    dom::setNetworkReadsAllowed(false);
    uninstallPreferenceColourButtons();
    fw::Mail::setCopyFolderSource({});
    theApp = nullptr;
}

CLexaraApp *CLexaraApp::instance()
{
    return theApp;
}

QString CLexaraApp::userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString CLexaraApp::logFilePath()
{
    return userDataFolder() + QLatin1Char('/') + LogFileName;
}

QString CLexaraApp::helpFolder() const
{
    return m_strAppFolder + QStringLiteral("/help");
}

void CLexaraApp::log(const char *line)
{
    m_log.write(QString::fromLatin1(line));
}

bool CLexaraApp::OpenLogFile()
{
    return m_log.open(logFilePath());
}

void CLexaraApp::LoadSettings()
{
    m_preferences.Load();
    m_bPreferencesLoaded = true;
    dom::setNetworkReadsAllowed(m_preferences.m_bReadNetwork);
}

void CLexaraApp::SaveSettings()
{
    if (m_bPreferencesLoaded)
        m_preferences.Save();
    m_pCatalogsConfig->Save();
}

bool CLexaraApp::InitInstance()
{
    const bool started = startUp();
    if (!started && m_commandLine.registration == StartCommandLine::Registration::None)
        m_exitCode = 1;
    return started;
}

bool CLexaraApp::startUp()
{
    // The program folder of the classic layout is the read-only data folder here.
    SetAppFolder(tc::dataFolder());
    if (!OpenLogFile()) {
        qCritical("Lexara cannot write its log %s", qUtf8Printable(logFilePath()));
        return false;
    }
    log("Lexara Log Started");
    // The settings key (organisation "Halvery") is fixed before the program's objects exist.
    LoadSettings();
    log("Loaded Preferences");
    if (!tc::EditorKit::instance().initialize()) {
        fw::Prompt::show(QStringLiteral("Unknown error during editor initialization"));
        return false;
    }
    log("XML Editor Initialized");
    if (!registerAutomation())
        return false;
    log("Automation Object Initialized");
    if (m_commandLine.registration != StartCommandLine::Registration::None)
        return handleRegistrationSwitch();
    m_docManager.loadRecentFiles();
    log("INI file options loaded");
    registerDocumentTemplates();
    createMainFrame();
    log("Main window initialized");
    m_pMainFrame->setAcceptDrops(true);
    log("App. drag/drop enabled");
    if (m_commandLine.showSplash()) {
        auto *splash = new CSplashWindow;
        m_splash = splash;
        splash->ShowSplashScreen();
        // The window first, so that the open of a big file shows its progress there. A file
        // that cannot be opened has said why; the program goes on without it.
        m_pMainFrame->showCentredMaximized();
        processShellCommand();
        ShowTipAtStartup();
    } else {
        endWhenUnused();
    }
    log("Processing shell commands complete");
    m_pMainFrame->setHelpFolder(helpFolder());
    log("Help file loaded");
    checkXmlParser();
    log("MSXML version check complete");
    return true;
}

bool CLexaraApp::registerAutomation()
{
    // A registration run must not own the bus name: the bus would hand it a client's call.
    if (m_commandLine.registration != StartCommandLine::Registration::None)
        return true;
    // Clients can be served as soon as the name is claimed.
    m_automationHost = std::make_unique<LexaraAutomationHost>(*this);
    m_automationObjects = std::make_unique<ObjectModel>(*m_automationHost, QDBusConnection::sessionBus());
    m_automation.classFactory().setInstanceMaker(
        [this](const QString &client) { return m_automationObjects->createApplication(client); });
    connect(m_automationObjects.get(), &ObjectModel::objectCountChanged, this, &CLexaraApp::endAfterLastObject);
    QString reason;
    if (m_automation.registerClassObjects(&reason))
        return true;
    m_log.write(QStringLiteral("Automation not available: ") + reason);
    // A user's start works without automation; a start for a client is pointless without it.
    return !m_commandLine.automation;
}

bool CLexaraApp::handleRegistrationSwitch()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (m_commandLine.registration == StartCommandLine::Registration::Unregister) {
        m_exitCode = automation::ServiceRegistration::unregisterServer(dataHome) ? 0 : 1;
        return false;
    }
    const bool registered = fw::guarded([&] {
        using automation::ServiceRegistration;
        switch (ServiceRegistration::registerServer(dataHome, QCoreApplication::applicationFilePath())) {
        case ServiceRegistration::Result::Registered: return;
        case ServiceRegistration::Result::FoldersFailed:
            fw::Prompt::show(QStringLiteral("Lexara Component Registration Failed"));
            break;
        case ServiceRegistration::Result::FilesFailed:
            fw::Prompt::show(QStringLiteral("Lexara Main App. Registration Failed"));
            break;
        }
        m_exitCode = 1;
    });
    if (!registered)
        m_exitCode = 1;
    return false;
}

void CLexaraApp::registerDocumentTemplates()
{
    // In this order: XML (129), CSS (133), DTD (134). The first one also opens files whose
    // extension no template names.
    m_docManager.addTemplate(createXmlDocTemplate([] { return new CChildFrame(XmlFrameViews::standard()); }));
    m_docManager.addTemplate(createTextDocTemplate(IDR_CSSTYPE, fw::DocTemplate::viewFactory<CCSSView>()));
    m_docManager.addTemplate(createTextDocTemplate(IDR_DTDTYPE, fw::DocTemplate::viewFactory<CMainDTDView>()));
}

void CLexaraApp::createMainFrame()
{
    // Every window of the program shows its icon, not Qt's.
    QApplication::setWindowIcon(look::programIcon());
    m_pMainFrame = new CMainFrame(m_docManager, m_preferences);
    m_pMainFrame->setApplicationTarget(this);
    m_pMainFrame->setCatalogs(m_pCatalogsConfig.get());
    // A client's objects keep the program running, hidden, after the user closed its window.
    m_pMainFrame->setExitHeld([this] { return m_automationObjects && m_automationObjects->objectCount() > 0; });
    XmlDocumentServices::install(std::make_unique<LexaraDocumentServices>(m_pMainFrame));
    installFrameDialogs();
}

void CLexaraApp::processShellCommand()
{
    if (!m_commandLine.fileName.isEmpty())
        m_docManager.openDocumentFile(QDir::current().absoluteFilePath(m_commandLine.fileName));
}

void CLexaraApp::endWhenUnused()
{
    // A client's objects, or a window the user was shown, keep it.
    new automation::IdleExit(
        QDBusConnection::sessionBus(), automation::IdleExit::DefaultIdleTime,
        [this] {
            // A question on the screen waits for its answer.
            return (m_pMainFrame && m_pMainFrame->isVisible()) || QApplication::activeModalWidget()
                   || (m_automationObjects && m_automationObjects->objectCount() > 0);
        },
        [this] {
            m_log.write(QStringLiteral("Automation server unused: ending"));
            QCoreApplication::quit();
        },
        this);
}

void CLexaraApp::endAfterLastObject(int objectCount)
{
    if (objectCount > 0 || !m_pMainFrame || m_pMainFrame->isVisible())
        return;
    // Started by the user, it runs on unless the user already closed its window.
    if (!m_commandLine.automation && !m_pMainFrame->isExitDeferred())
        return;
    m_log.write(QStringLiteral("Automation objects released: ending"));
    // The main frame's own exit, once the releasing call has its answer.
    QTimer::singleShot(0, m_pMainFrame, [this, frame = m_pMainFrame] {
        if (!frame)
            return;
        // A window nobody ever saw held the clients' documents only: nobody is asked about them.
        if (m_commandLine.automation && !frame->hasBeenShown())
            m_docManager.closeAllDocuments();
        // A question cancelled keeps a document the user wants: the window comes back for it.
        if (!frame->close())
            frame->show();
    });
}

void CLexaraApp::checkXmlParser()
{
    // Without a parser the message is shown and the program goes on; each load reports again.
    fw::guarded([] {
        dom::DocumentPtr check;
        HVXmlDom::CreateDOMDocument(check);
    });
}

int CLexaraApp::ExitInstance()
{
    PrivateTempFolder::removePlainFiles(PrivateTempFolder::location(), getuid());
    SaveSettings();
    m_automation.revokeClassObjects();
    tc::EditorKit::instance().shutdown();
    return m_exitCode;
}
