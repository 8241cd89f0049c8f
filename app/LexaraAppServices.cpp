/*
 * Gives the application object its folder paths, its document creation and its command handlers.
 * The template folders are built on m_strAppFolder, which start-up must set first. New documents
 * go through an extension lookup among the registered templates, and a failed lookup travels on as
 * null to the caller. Commands are registered in the constructor, before a main frame exists, so
 * the handlers read m_pMainFrame when they run. installFrameDialogs() is different: it uses the
 * frame directly and must follow its creation.
 */
#include "app/LexaraApp.h"

#include "app/AboutDlg.h"
#include "app/PrivateTempFolder.h"
#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/panes/CProjectFolderTree.h"
#include "documents/DtdSaved.h"
#include "editor/kit/EditorKit.h"
#include "platform/dom/ExternalReads.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/Prompt.h"
#include "tools/dialogs/ConvertDTDDlg.h"
#include "tools/dialogs/FTPConnectionDlg.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/preferences/LexaraPreferenceSht.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace {

// Starts with a slash because it is appended straight to the application folder: "/opt/app" gives
// "/opt/app/Templates/DTD" for the DTD templates.
const QString TemplatesFolder = QStringLiteral("/Templates");

} // namespace

QString CLexaraApp::GetTempFolder() const
{
    return PrivateTempFolder::ensure(PrivateTempFolder::location());
}

QString CLexaraApp::GetProjectFolder() const
{
    // m_pMainFrame is a QPointer, so it turns null by itself when the frame is deleted, and this
    // then returns an empty string.
    return m_pMainFrame ? m_pMainFrame->GetProjectFolderBar()->GetFolderTree()->GetRootFolder() : QString();
}

QString CLexaraApp::GetDtdTemplateFolder() const
{
    return m_strAppFolder + TemplatesFolder + QStringLiteral("/DTD");
}

QString CLexaraApp::GetXdrTemplateFolder() const
{
    return m_strAppFolder + TemplatesFolder + QStringLiteral("/Schema/Msxdr");
}

QString CLexaraApp::GetXsdTemplateFolder() const
{
    return m_strAppFolder + TemplatesFolder + QStringLiteral("/Schema/W3Cxsd");
}

QString CLexaraApp::GetXmlTemplateFolder() const
{
    return m_strAppFolder + TemplatesFolder + QStringLiteral("/XML");
}

QString CLexaraApp::GetCssTemplateFolder() const
{
    return m_strAppFolder + TemplatesFolder + QStringLiteral("/CSS");
}

QString CLexaraApp::GetXslTemplateFolder() const
{
    return m_strAppFolder + TemplatesFolder + QStringLiteral("/xsl");
}

// The first match in registration order wins, so the order in registerDocumentTemplates() decides
// when two templates name the same extension.
fw::DocTemplate *CLexaraApp::templateForExtension(const QString &extension) const
{
    for (fw::DocTemplate *docTemplate : m_docManager.templates()) {
        // The XML template names every XML extension, separated by ";".
        const QStringList extensions = docTemplate->strings().filterExt.split(QLatin1Char(';'));
        // Whole entries are compared, so the extension needs its leading dot: in a list
        // ".xml;.xsl", ".XSL" is found but "xsl" is not.
        if (extensions.contains(extension, Qt::CaseInsensitive))
            return docTemplate;
    }
    return nullptr;
}

fw::DocTemplate *CLexaraApp::GetXmlTemplate() const
{
    return templateForExtension(QStringLiteral(".xml"));
}

fw::DocTemplate *CLexaraApp::GetDtdTemplate() const
{
    return templateForExtension(QStringLiteral(".dtd"));
}

fw::DocTemplate *CLexaraApp::GetCssTemplate() const
{
    return templateForExtension(QStringLiteral(".css"));
}

fw::Document *CLexaraApp::newDocument(fw::DocTemplate *docTemplate)
{
    // The empty path asks for an untitled document, and true for a visible window.
    return docTemplate ? docTemplate->openDocumentFile(QString(), true) : nullptr;
}

fw::Document *CLexaraApp::NewXmlDocument()
{
    return newDocument(GetXmlTemplate());
}

fw::Document *CLexaraApp::NewDtdDocument()
{
    return newDocument(GetDtdTemplate());
}

fw::Document *CLexaraApp::NewCssDocument()
{
    return newDocument(GetCssTemplate());
}

fw::Document *CLexaraApp::OpenXmlDocumentFile(const QString &path)
{
    fw::DocTemplate *xml = GetXmlTemplate();
    if (!xml)
        return nullptr;
    // A file already open as an XML document is activated, never opened twice (the last save
    // would win); the same file in a DTD or CSS window is another kind of window.
    if (fw::Document *open = m_docManager.findOpenDocument(path, xml)) {
        m_docManager.activate(open);
        return open;
    }
    // Calling the XML template directly skips the choice by extension, so even a ".css" path opens
    // as XML here.
    return xml->openDocumentFile(path, true);
}

void CLexaraApp::ReloadDtdViews(fw::Document *saver, const QString &savedPath)
{
    // The DTD windows of that file and the DTD tabs of the XML windows that name it.
    reloadDtdDocuments(m_docManager.documents(), saver, savedPath);
}

void CLexaraApp::ShowTipAtStartup()
{
    // Once the window is up and the start-up has ended.
    if (m_commandLine.showSplash() && m_runTipDialog)
        QTimer::singleShot(0, this, [this] { m_runTipDialog(true); });
}

void CLexaraApp::registerCommands()
{
    addCommand(fw::cmd::AppAbout, [this] { OnAppAbout(); });
    addCommand(fw::cmd::FilePrintSetup, [this] { OnFilePrintSetup(); });
    // Page setup is offered only while at least one document is open.
    addUpdate(fw::cmd::FilePrintSetup,
              [this](fw::CommandState &state) { state.enable(!m_docManager.documents().isEmpty()); });
    // Calling an empty std::function throws, so the update handler below keeps the command
    // disabled until a runner has been set.
    addCommand(app::cmd::TipOfTheDay, [this] { m_runTipDialog(false); });
    addUpdate(app::cmd::TipOfTheDay,
              [this](fw::CommandState &state) { state.enable(static_cast<bool>(m_runTipDialog)); });
    addCommand(app::cmd::Preferences, [this] { OnPreferences(); });
}

void CLexaraApp::OnPreferences()
{
    const bool changed = ShowPreferences(m_pMainFrame, m_preferences, [this](const CLexaraPreferences &preferences) {
        // The open text views take the new font, colours and layout at once.
        tc::EditorKit::instance().updateAllViews();
        // The DOM layer holds its own copy of this switch, so it has to be told here just as
        // LoadSettings() tells it at start-up; otherwise the new choice would wait for the next
        // run.
        dom::setNetworkReadsAllowed(preferences.m_bReadNetwork);
        if (!m_pMainFrame)
            return;
        m_pMainFrame->ShowProjectFolderBar(preferences.m_bShowProjectFolder);
        m_pMainFrame->ShowDtdElementBar(preferences.m_bShowDTDElements);
    });
    // SaveSettings() writes the preferences again at exit; saving now keeps the change even if the
    // program never gets that far.
    if (changed)
        m_preferences.Save();
}

void CLexaraApp::installFrameDialogs()
{
    // The frame comes in as an argument at each call, and the dialog lives on the stack for that
    // one run. The connection itself is made by the inner callback, whose result tells the dialog
    // whether it succeeded.
    m_pMainFrame->setFtpConnectionDialog([](CMainFrame *frame) {
        CFTPConnectionDlg dialog(
            [frame](const QString &site, const QString &userName, const QString &password) {
                return frame->ConnectFtp(site, userName, password);
            },
            frame);
        return modal::run(dialog) == QDialog::Accepted;
    });
    m_pMainFrame->setConvertDtdDialog([](CMainFrame *frame) {
        CConvertDTDDlg dialog(frame);
        // A cancelled dialog is reported to the frame as an empty path.
        return modal::run(dialog) == QDialog::Accepted ? dialog.GetFilePath() : QString();
    });
}

void CLexaraApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainFrame);
    dialog.exec();
}

void CLexaraApp::OnFilePrintSetup()
{
    QPrinter printer;
    // The dialog starts from the layout accepted last time. Cancelling returns before anything is
    // stored, so both that layout and the installed printer setup stay in force.
    printer.setPageLayout(m_pageLayout);
    QPageSetupDialog dialog(&printer, m_pMainFrame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pageLayout = printer.pageLayout();
    // Printing starts from the page set up here.
    tc::EditorKit::instance().setPrinterSetup([this](QPrinter &target) {
        // The layout is read from the member when printing starts, not copied into the callback,
        // so a later page setup counts too. Returning false reports that the user cancelled the
        // print dialog.
        target.setPageLayout(m_pageLayout);
        QPrintDialog print(&target, m_pMainFrame);
        return print.exec() == QDialog::Accepted;
    });
}
