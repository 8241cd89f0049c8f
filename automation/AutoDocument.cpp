/*
 * Serves one XML document to clients: its title, path, active tab and closing, plus child objects
 * for its views, its property grid and its DOM. Nearly every member looks the document up with
 * document() and passes the result to withDocument(), so the work runs on a document that is still
 * open. The children are made once with this object and handed out through handChild(). Getting
 * the application object does not need the document and works after it has closed.
 */
#include "automation/AutoDocument.h"

#include "automation/AutoApplication.h"
#include "automation/AutoDocuments.h"
#include "automation/AutoListView.h"
#include "automation/AutoTabView.h"
#include "automation/AutoXMLDOMDocument.h"
#include "automation/AutomationHost.h"
#include "automation/ObjectModel.h"
#include "automation/QuietQuestions.h"
#include "automation/document_adaptor.h"
#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentWindow.h"
#include "platform/framework/ChildFrame.h"

#include <QFileInfo>

namespace {

// get_Type() reports this for every open document; AutoDocuments::Add() takes the same number to
// create one.
constexpr int DocTypeXml = 1;

} // namespace

AutoDocument::AutoDocument(ObjectModel &model, const QString &path, AutoDocuments *documents, CLexaraDoc *document)
    : AutoObject(model, path, documents)
    , m_documents(documents)
    , m_document(document)
    , m_treeView(model.make<AutoTabView>(path + QStringLiteral("/TreeView"), this, AutoTabView::Tree))
    , m_sourceView(model.make<AutoTabView>(path + QStringLiteral("/SourceView"), this, AutoTabView::Source))
    , m_preview(model.make<AutoTabView>(path + QStringLiteral("/Preview"), this, AutoTabView::Preview))
    , m_dtdView(model.make<AutoTabView>(path + QStringLiteral("/DTDView"), this, AutoTabView::Dtd))
    , m_listView(model.make<AutoListView>(path + QStringLiteral("/ListView"), this))
    , m_dom(model.make<AutoXMLDOMDocument>(path + QStringLiteral("/XMLDOMDocument"), this))
{
    new DocumentAdaptor(this);
}

// The QPointer turns null when the document is deleted, and the list check covers the time between
// closing and deletion. Look the document up again in each call instead of keeping the pointer,
// since it can close between two calls.
CLexaraDoc *AutoDocument::document() const
{
    // A closing document leaves the program's list before it is deleted.
    if (!m_document || !model().host().xmlDocuments().contains(m_document.data()))
        return nullptr;
    return m_document;
}

// Callers test the result even after document() succeeded, because it is whatever the document
// gives as its window.
XmlDocumentWindow *AutoDocument::window() const
{
    CLexaraDoc *open = document();
    return open ? open->GetWindow() : nullptr;
}

// The document itself is not used here; asking for it makes the call fail once it has closed,
// instead of handing out a view of nothing.
QDBusObjectPath AutoDocument::handChild(AutoObject *child)
{
    return withDocument(document(), [&](CLexaraDoc &) { return hand(child); });
}

void AutoDocument::Close()
{
    // The XML text closes without a question; the schema and DTD tabs ask about theirs.
    withDocument(document(), [](CLexaraDoc &document) {
        // The question has to come before the close. If it is refused, the document stays open and
        // the call still ends without an error. Nothing may use the document after
        // onCloseDocument().
        if (document.QueryCloseTabs())
            document.onCloseDocument();
    });
}

// The argument is ignored, so both forms of Close do the same.
void AutoDocument::Close(const QDBusVariant &)
{
    Close();
}

QDBusObjectPath AutoDocument::get_TreeView()
{
    return handChild(m_treeView);
}

QDBusObjectPath AutoDocument::get_SourceView()
{
    return handChild(m_sourceView);
}

QDBusObjectPath AutoDocument::get_Preview()
{
    return handChild(m_preview);
}

QDBusObjectPath AutoDocument::get_DTDView()
{
    return handChild(m_dtdView);
}

QDBusObjectPath AutoDocument::get_XMLDOMDocument()
{
    return handChild(m_dom);
}

QDBusObjectPath AutoDocument::get_ListView()
{
    return handChild(m_listView);
}

QDBusObjectPath AutoDocument::get_Application()
{
    return serve([this] { return hand(&m_documents->application()); });
}

QString AutoDocument::get_Title()
{
    return withDocument(document(), [](CLexaraDoc &document) { return document.title(); });
}

void AutoDocument::put_Title(const QString &newVal)
{
    withDocument(document(), [&](CLexaraDoc &document) { document.setTitle(newVal); });
}

QString AutoDocument::get_Path()
{
    return withDocument(document(), [](CLexaraDoc &document) { return document.pathName(); });
}

void AutoDocument::put_Path(const QString &newVal)
{
    // A relative name is resolved against this program's working directory, not the client's:
    // "a.xml" becomes "/tmp/a.xml" when the program runs in /tmp.
    withDocument(document(),
                 [&](CLexaraDoc &document) { document.setPathName(QFileInfo(newVal).absoluteFilePath(), true); });
}

int AutoDocument::get_Type()
{
    return withDocument(document(), [](CLexaraDoc &) { return DocTypeXml; });
}

int AutoDocument::get_ActiveView()
{
    return withDocument(document(), [this](CLexaraDoc &) {
        XmlDocumentWindow *frame = window();
        // 0 stands for an open document without a window.
        return frame ? frame->GetActiveTab() : 0;
    });
}

void AutoDocument::put_ActiveView(int newVal)
{
    withDocument(document(), [&](CLexaraDoc &) {
        XmlDocumentWindow *frame = window();
        if (!frame) {
            fail(QStringLiteral("Invalid Document"));
            return;
        }
        // A number outside the tab range, or the tab already active, is accepted silently and
        // changes nothing.
        if (newVal < TreeViewTab || newVal > DTDViewTab || frame->GetActiveTab() == newVal)
            return;
        // Leaving a tab takes its edits in; what would stop the user stops the call, with its text.
        const QString refusal = withQuestionsAnswered([&] { frame->ActivateTab(newVal); });
        // Success is judged by the tab that is active afterwards. If the switch did not happen,
        // the client gets the text of the question that stopped it, or the hidden view message
        // when no text came back.
        if (frame->GetActiveTab() != newVal)
            fail(refusal.isEmpty() ? QStringLiteral("The view %1 is hidden").arg(newVal) : refusal);
    });
}

void AutoDocument::Maximize()
{
    withDocument(document(), [](CLexaraDoc &document) {
        // A document can have several frames, and each is maximized.
        for (fw::ChildFrame *frame : document.frames())
            frame->showMaximized();
    });
}

void AutoDocument::Restore()
{
    withDocument(document(), [](CLexaraDoc &document) {
        for (fw::ChildFrame *frame : document.frames())
            frame->showNormal();
    });
}
