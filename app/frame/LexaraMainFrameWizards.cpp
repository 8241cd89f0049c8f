/*
 * Starts the import wizards for text, Excel and databases and the wizard that exports an XML
 * document to a database. An import starts only when no visible window carries that wizard's
 * title, and its results come back through importOutput, which opens them as documents. Both
 * database wizards share the frame's catalogs.
 */
#include "documents/CLexaraDoc.h"
#include "app/frame/LexaraMainFrame.h"
#include "documents/NamedSchema.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "tools/database/DatabaseExportWizard.h"
#include "tools/database/DatabaseImportWizard.h"
#include "tools/database/ExportDocument.h"
#include "tools/excel/ExcelImportWizard.h"
#include "tools/text/TextImportWizard.h"
#include "tools/wizard/WizardStrings.h"

#include <QApplication>

namespace {

// The titles the wizards give their windows.
const QString TextImportTitle = QStringLiteral("Import Text File");
// These titles are compared for equality with the window titles, so a wizard's title and its
// constant must change together, or a second copy could start.
const QString ExcelImportTitle = QStringLiteral("Import Excel File");
const QString DatabaseImportTitle = QStringLiteral("Import Database Recordset");

} // namespace

bool CMainFrame::IsWizardRunning(const QString &title)
{
    // Only this program's windows count: another program's window of that title blocks nothing.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Hidden windows are passed over, so a wizard that was closed but not yet deleted does not
    // block a new one.
    const bool running = std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *window) {
        return window->isVisible() && window->windowTitle() == title;
    });
    if (running) {
        raise();
        activateWindow();
        fw::Prompt::show(wizstr::WizardRunning);
    }
    return running;
}

void CMainFrame::OnImportTextFile()
{
    fw::guarded([&] {
        if (!IsWizardRunning(TextImportTitle))
            runTextImportWizard(nullptr, m_preferences, importOutput());
    });
}

void CMainFrame::OnImportExcelFile()
{
    fw::guarded([&] {
        if (!IsWizardRunning(ExcelImportTitle))
            runExcelImportWizard(nullptr, importOutput());
    });
}

void CMainFrame::OnImportDatabase()
{
    RunDatabaseImportWizard(0, {});
}

// A start page other than 0 needs a connection: page 2 without one prompts and returns false. Page
// 0 starts without a connection, even if one was passed. True also comes back when a wizard was
// already running.
bool CMainFrame::RunDatabaseImportWizard(int startPage, const db::ConnectionPtr &connection)
{
    return fw::guarded(
        [&] {
            if (startPage != 0 && !connection) {
                fw::Prompt::show(wizstr::InvalidConnection);
                return false;
            }
            if (!IsWizardRunning(DatabaseImportTitle))
                runDatabaseImportWizard(nullptr, m_catalogs, importOutput(), startPage,
                                        startPage != 0 ? connection : db::ConnectionPtr());
            return true;
        },
        false);
}

bool CMainFrame::RunDatabaseExportWizard(CLexaraDoc *document)
{
    return fw::guarded(
        [&] {
            if (!document) {
                fw::Prompt::show(wizstr::NoActiveXmlDocument);
                return false;
            }
            const QString named = namedSchemaPath(document->GetDom(), document->pathName());
            // The last field falls back to the document's schema path when the document names no
            // schema. This struct lives only until the lambda ends, so the wizard must not keep
            // its address.
            const ExportDocument source{document->GetDom(), document->GetDtdDom(), document->GetSchemaPath(),
                                        named.isEmpty() ? document->GetSchemaPath() : named};
            runDatabaseExportWizard(nullptr, &source, m_catalogs);
            return true;
        },
        false);
}
