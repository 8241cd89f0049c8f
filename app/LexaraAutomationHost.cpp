#include "app/LexaraAutomationHost.h"

#include "app/LexaraApp.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/panes/CProjectFolderTree.h"
#include "documents/CLexaraDoc.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/LongWork.h"
#include "tools/newdoc/NewDocChoice.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace {

// Ends the dialogs that run modally, innermost first, then runs the step: a dialog the user may
// never close must not hold it up, and the step must not run inside a dialog's loop, which would
// end under it. Long work (a load, a rebuild) is let finish first.
void runAfterModalDialogs(const QPointer<CMainFrame> &frame, const std::function<void(CMainFrame &)> &step)
{
    if (!frame)
        return;
    if (fw::LongWork::isRunning()) {
        fw::LongWork::whenIdle(frame, [frame, step] { runAfterModalDialogs(frame, step); });
        return;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        // Once the dialog's loop has ended.
        QTimer::singleShot(0, frame, [frame, step] { runAfterModalDialogs(frame, step); });
        return;
    }
    step(*frame);
}

} // namespace

CMainFrame *LexaraAutomationHost::frame() const
{
    return m_app.mainFrame();
}

QWidget *LexaraAutomationHost::mainWindow() const
{
    return frame();
}

QString LexaraAutomationHost::statusText() const
{
    const auto *pane = frame() ? frame()->findChild<QLabel *>(QStringLiteral("MessagePane")) : nullptr;
    return pane ? pane->text() : QString();
}

void LexaraAutomationHost::setStatusText(const QString &text)
{
    if (auto *pane = frame() ? frame()->findChild<QLabel *>(QStringLiteral("MessagePane")) : nullptr)
        pane->setText(text);
}

bool LexaraAutomationHost::replaceExitMenu(const QString &text)
{
    // Without an Exit item there is nothing to replace, yet the call has a main window.
    if (frame())
        frame()->ReplaceExitMenu(text);
    return frame() != nullptr;
}

bool LexaraAutomationHost::exit()
{
    if (!frame())
        return false;
    frame()->RestoreExitMenu();
    // What the Exit command does: the close with its save questions, asked in front of whatever
    // window the client's user is in.
    post([](CMainFrame &mainFrame) {
        if (mainFrame.isVisible()) {
            mainFrame.raise();
            mainFrame.activateWindow();
        }
        mainFrame.close();
    });
    return true;
}

void LexaraAutomationHost::post(std::function<void(CMainFrame &)> step)
{
    QTimer::singleShot(0, frame(), [frame = QPointer<CMainFrame>(frame()), step = std::move(step)] {
        runAfterModalDialogs(frame, step);
    });
}

void LexaraAutomationHost::importDatabase(int startPage, const db::ConnectionPtr &connection)
{
    if (frame())
        frame()->RunDatabaseImportWizard(startPage, connection);
}

void LexaraAutomationHost::importExcel()
{
    if (frame())
        QTimer::singleShot(0, frame(), [frame = frame()] { frame->OnImportExcelFile(); });
}

void LexaraAutomationHost::importText()
{
    if (frame())
        QTimer::singleShot(0, frame(), [frame = frame()] { frame->OnImportTextFile(); });
}

QList<CLexaraDoc *> LexaraAutomationHost::xmlDocuments() const
{
    QList<CLexaraDoc *> documents;
    if (fw::DocTemplate *xml = m_app.GetXmlTemplate()) {
        for (fw::Document *document : xml->documents()) {
            if (auto *lexaraDoc = qobject_cast<CLexaraDoc *>(document))
                documents.append(lexaraDoc);
        }
    }
    return documents;
}

CLexaraDoc *LexaraAutomationHost::activeXmlDocument(bool *anyWindow) const
{
    fw::Document *active = frame() ? frame()->activeDocument() : nullptr;
    *anyWindow = active != nullptr;
    return qobject_cast<CLexaraDoc *>(active);
}

CLexaraDoc *LexaraAutomationHost::openXmlDocument(const QString &path)
{
    return qobject_cast<CLexaraDoc *>(m_app.OpenXmlDocumentFile(QFileInfo(path).absoluteFilePath()));
}

CLexaraDoc *LexaraAutomationHost::newDocument(int kind, int entry, const QString &file)
{
    if (!frame())
        return nullptr;
    NewDocChoice choice;
    choice.kind = kind;
    choice.entries[kind] = entry;
    choice.filePath = file;
    return qobject_cast<CLexaraDoc *>(frame()->CreateNewDocument(&choice));
}

CLexaraDoc *LexaraAutomationHost::newXmlDocument()
{
    return newDocument(NewDocChoice::Xml, NewDocChoice::EmptyXml);
}

CLexaraDoc *LexaraAutomationHost::newSchemaDocument()
{
    return newDocument(NewDocChoice::Xsd, 0);
}

CLexaraDoc *LexaraAutomationHost::newXmlFromSchema(const QString &schemaPath)
{
    return newDocument(NewDocChoice::Xml, NewDocChoice::XmlFromSchema, QFileInfo(schemaPath).absoluteFilePath());
}

bool LexaraAutomationHost::closeAllDocuments()
{
    if (!frame())
        return false;
    frame()->CloseAllDocuments();
    return true;
}

bool LexaraAutomationHost::isPaneVisible(Pane pane) const
{
    if (!frame())
        return false;
    // Shown in its window, even while a client keeps the window itself hidden.
    const QWidget *bar = pane == Pane::ProjectFolder ? static_cast<QWidget *>(frame()->GetProjectFolderBar())
                                                     : static_cast<QWidget *>(frame()->GetDtdElementBar());
    return !bar->isHidden();
}

void LexaraAutomationHost::showPane(Pane pane, bool show)
{
    if (!frame())
        return;
    if (pane == Pane::ProjectFolder)
        frame()->ShowProjectFolderBar(show);
    else
        frame()->ShowDtdElementBar(show);
}

QString LexaraAutomationHost::projectRoot() const
{
    return m_app.GetProjectFolder();
}

void LexaraAutomationHost::setProjectRoot(const QString &path)
{
    if (!frame())
        return;
    // Either separator may end a client's folder path; the tree keeps neither.
    QString folder = path;
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    frame()->GetProjectFolderBar()->GetFolderTree()->SetRootFolder(folder);
}

void LexaraAutomationHost::addProjectItem(const QString &path)
{
    if (!frame())
        return;
    CProjectFolderTree *tree = frame()->GetProjectFolderBar()->GetFolderTree();
    tree->InsertPathItem(path, path, tree->GetRootItem());
}
