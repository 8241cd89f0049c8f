#include "app/LexaraApp.h"
#include "documents/CLexaraDoc.h"
#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainFrame.h"
#include "tools/find/CFindInXMLDlg.h"
#include "tools/find/LexaraXPATHFindDlg.h"
#include "views/tree/CLexaraTreeView.h"

namespace {

// The application's find history; a frame without the application (tests) keeps its own.
QStringList &findHistory()
{
    if (CLexaraApp *app = CLexaraApp::instance())
        return app->findHistory();
    static QStringList withoutApplication;
    return withoutApplication;
}

// The frame's active document when it is an XML document, asked for at each use.
ActiveXmlDocument activeXmlDocumentOf(const CMainFrame *frame)
{
    return [frame] { return qobject_cast<CLexaraDoc *>(frame->activeDocument()); };
}

// Shows the dialog the pointer holds, making it first when there is none.
template <class Dialog>
void showOnce(QPointer<Dialog> &dialog, const std::function<Dialog *()> &make)
{
    if (!dialog) {
        dialog = make();
        dialog->show();
    }
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

void CMainFrame::registerFindCommands()
{
    addCommand(fw::cmd::EditFind, [this] { OnEditFind(); });
    addCommand(app::cmd::FindXPath, [this] { OnFindXPath(); });
    // One id, the meaning of the active view: the text views find in their text themselves,
    // and here only the tree view searches.
    for (const fw::CommandId id : {fw::cmd::EditFind, app::cmd::FindXPath}) {
        addUpdate(id, [this](fw::CommandState &state) {
            state.enable(dynamic_cast<CLexaraTreeView *>(activeView()) != nullptr);
        });
    }
}

CFindInXMLDlg *CMainFrame::findDialog() const
{
    return m_findDlg;
}

LexaraXPATHFindDlg *CMainFrame::xpathFindDialog() const
{
    return m_xpathFindDlg;
}

void CMainFrame::OnEditFind()
{
    if (!dynamic_cast<CLexaraTreeView *>(activeView()))
        return;
    showOnce<CFindInXMLDlg>(m_findDlg,
                            [this] { return new CFindInXMLDlg(findHistory(), activeXmlDocumentOf(this), this); });
}

void CMainFrame::OnFindXPath()
{
    if (!dynamic_cast<CLexaraTreeView *>(activeView()))
        return;
    showOnce<LexaraXPATHFindDlg>(
        m_xpathFindDlg, [this] { return new LexaraXPATHFindDlg(findHistory(), activeXmlDocumentOf(this), this); });
}
