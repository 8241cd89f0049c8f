/*
 * Moves a schema between three places: the document's schema DOM, the schema text buffer this view
 * edits, and files on disk. Refreshing writes the DOM into the text, formatting parses the text
 * into a new DOM and writes it back, and loading fills both from a file. The document's
 * schema-changed flag tells a refresh whether the text is out of date. Refreshing and loading call
 * SaveModified before they replace text, and give up when it returns false.
 */
#include "views/schema/CSchemaView.h"

#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentCommandIds.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "views/source/CompletionNames.h"
#include "views/source/SourceCommandIds.h"
#include "views/tabtext/CommandMenu.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr int IDS_SCHEMA_MODIFIED = 61546;
constexpr int IDS_FORMAT_FAILED = 137;
constexpr char kSchemaFilter[] = "Schema Files (*.xsd)|*.xsd|";

} // namespace

CSchemaView::CSchemaView(QWidget *parent)
    : CLexaraSourceView(parent)
    , TabTextFile({SchemaViewTab, "SchemaView", IDS_SCHEMA_MODIFIED, kSchemaFilter})
{
    setObjectName(QStringLiteral("SchemaView"));
    addCommand(app::cmd::GenerateSchema, [this] { RefreshSchemaText(true); });
    addCommand(LoadSchemaCommand, [this] { OnLoadSchema(); });
    addCommand(source::cmd::FormatXml, [this] { FormatXml(); });
    addCommand(fw::cmd::FileSave, [this] { OnFileSave(); });
    addCommand(fw::cmd::FileSaveAs, [this] { OnFileSaveAs(); });
    // Save As depends on the text alone: an empty view has nothing to write, whether or not the
    // document has a schema.
    addUpdate(fw::cmd::FileSaveAs, [this](fw::CommandState &state) { state.enable(length() > 0); });
}

void CSchemaView::onInitialUpdate()
{
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!text)
        return;
    // The schema's text in place of the document's own, before the colouring is set up on it.
    attachBuffer(text);
    CLexaraSourceView::onInitialUpdate();
    followText(this);
}

void CSchemaView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // The frame itself was activated: the text stays as it is.
    if (activated == deactivated)
        return;
    if (activate)
        enterTab();
    CLexaraSourceView::onActivateView(activate, activated, deactivated);
}

CLexaraTextBuffer *CSchemaView::LocateTextBuffer() const
{
    CLexaraDoc *doc = GetDocument();
    return doc ? &doc->GetSchemaBuffer() : nullptr;
}

// Empty without a document, and also while the document has no schema file recorded.
QString CSchemaView::savePath() const
{
    CLexaraDoc *doc = GetDocument();
    return doc ? doc->m_strSchemaFile : QString();
}

QString CSchemaView::proposedPath() const
{
    CLexaraDoc *doc = GetDocument();
    return doc ? doc->GetSchemaPath() : QString();
}

void CSchemaView::RefreshSchemaText(bool generate)
{
    CLexaraDoc *doc = GetDocument();
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!doc || !text)
        return;
    fw::guarded([&] {
        const dom::DocumentPtr schema = doc->GetSchemaDom(generate);
        if (!schema)
            return;
        // The flag and the text decide together. Unchanged with text present: nothing is written,
        // so edits survive a tab switch. Unchanged with empty text: the schema is filled in and
        // not marked modified. Changed: the text is replaced, after asking, and marked modified
        // because the new schema is not in a file yet.
        const bool replaced = doc->IsSchemaChanged();
        if (!replaced && !text->utf8().isEmpty())
            return;
        // A replaced schema would write over unsaved edits: the user decides first.
        if (replaced && !SaveModified())
            return;
        ShowNodeText(*text, schema);
        if (replaced)
            MarkModified();
        // Cleared last: if the user declines above, the flag stays set and the next refresh asks
        // again instead of taking the old text as current.
        doc->SetSchemaChanged(false);
    });
}

void CSchemaView::OnLoadSchema()
{
    const QString path = fw::FileDialogs::openFile(QString(), proposedPath(), QString::fromLatin1(kSchemaFilter));
    if (!path.isEmpty())
        LoadSchemaFile(path);
}

void CSchemaView::LoadSchemaFile(const QString &path)
{
    CLexaraDoc *doc = GetDocument();
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!doc || !text)
        return;
    fw::guarded([&] {
        dom::DocumentPtr schema;
        HVXmlDom::CreateDOMDocument(schema);
        HVXmlDom::Load(schema, path);
        // A missing root element is how a failed load shows. It is tested before SaveModified, so
        // the user is not asked about unsaved edits for a file that cannot replace them.
        if (!schema->documentElement()) {
            fw::Prompt::show(tr("The schema file %1 could not be read.").arg(path), fw::Prompt::Buttons::Ok,
                             fw::Prompt::Icon::Error);
            return;
        }
        if (!SaveModified())
            return;
        // The text is the file's now: nothing of it is unsaved.
        text->setModified(false);
        ShowNodeText(*text, schema);
        doc->SetSchemaDom(schema);
    });
}

void CSchemaView::FormatXml()
{
    CLexaraDoc *doc = GetDocument();
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!doc || !text)
        return;
    const QString written = text->text();
    // An empty text ends here quietly; it has no root element and would otherwise bring up the
    // parse error.
    if (written.isEmpty())
        return;
    fw::guarded([&] {
        // A new schema, so that a text that does not parse loses nothing of the old one.
        dom::DocumentPtr schema;
        HVXmlDom::CreateDOMDocument(schema);
        int line = -1;
        int linePos = -1;
        if (!HVXmlDom::LoadXMLString(schema, written, line, linePos)) {
            fw::Prompt::show(IDS_FORMAT_FAILED);
            return;
        }
        // Reached only after a successful parse. Unlike a load, this asks nothing about unsaved
        // edits, since the text being rewritten is the very text just parsed.
        doc->SetSchemaDom(schema);
        UpdateTextFromNode(*text, schema);
    });
}

// The names are drawn from the document's own DOM, not from the schema shown here; without a
// document a null DOM is passed.
int CSchemaView::ShowCompletionList(const QString &word, QStringList &entries)
{
    CLexaraDoc *doc = GetDocument();
    return completionNames(syntax().get(), doc ? doc->GetDom() : dom::DocumentPtr(), word, entries);
}

QMenu *CSchemaView::createContextMenu()
{
    namespace ids = source::cmd;
    // Built once and shared by all views, so the labels are only marked for translation here and
    // state that differs between views must be applied to the menu, not to this list.
    static const QList<CommandMenuItem> items = {
        {app::cmd::GenerateSchema, QT_TR_NOOP("Generate &Schema")},
        {LoadSchemaCommand, QT_TR_NOOP("L&oad Schema...")},
        {fw::cmd::FileSaveAs, QT_TR_NOOP("Save &As...")},
        {},
        {ids::CheckWellFormed, QT_TR_NOOP("Check &Well Formedness")},
        {ids::FormatXml, QT_TR_NOOP("&Format XML")},
        {},
        {fw::cmd::EditCut, QT_TR_NOOP("Cu&t")},
        {fw::cmd::EditCopy, QT_TR_NOOP("&Copy")},
        {fw::cmd::EditPaste, QT_TR_NOOP("&Paste")},
        {},
        {fw::cmd::EditSelectAll, QT_TR_NOOP("Select A&ll")},
        {ids::EditDelete, QT_TR_NOOP("&Delete")},
        {},
        {ids::Autocomplete, QT_TR_NOOP("Disable &Autocomplete")},
        {0,
         QT_TR_NOOP("&Outlining"),
         {{ids::ExpandAll, QT_TR_NOOP("&Expand All")}, {ids::CollapseAll, QT_TR_NOOP("&Collapse All")}}},
        {ids::LineNumbers, QT_TR_NOOP("Toggle Line &Numbers")},
    };
    QMenu *menu = createCommandMenu(*this, this, items);
    adjustContextMenu(*menu);
    return menu;
}

void CSchemaView::contextMenuEvent(QContextMenuEvent *event)
{
    // exec() returns only when the menu closes, so the menu outlives the user's choice and is
    // deleted on leaving.
    std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}
