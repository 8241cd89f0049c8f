#include "views/schema/CSchemaView.h"

#include "app/documents/CLexaraDoc.h"
#include "app/documents/XmlDocumentCommandIds.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "xmlutil/dom/HVXmlDom.h"

namespace {

constexpr int IDS_SCHEMA_MODIFIED = 61546;
constexpr char kSchemaFilter[] = "Schema Files (*.xsd)|*.xsd|";

} // namespace

CSchemaView::CSchemaView(QWidget *parent)
    : TabTextView({SchemaViewTab, "SchemaView", IDS_SCHEMA_MODIFIED, kSchemaFilter}, parent)
{
    addCommand(app::cmd::GenerateSchema, [this] { RefreshSchemaText(true); });
    addCommand(LoadSchemaCommand, [this] { OnLoadSchema(); });
}

CLexaraTextBuffer *CSchemaView::LocateTextBuffer() const
{
    CLexaraDoc *doc = GetDocument();
    return doc ? &doc->GetSchemaBuffer() : nullptr;
}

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

QList<TabTextView::MenuItem> CSchemaView::contextMenuItems() const
{
    return {{app::cmd::GenerateSchema, QT_TR_NOOP("Generate &Schema")},
            {LoadSchemaCommand, QT_TR_NOOP("L&oad Schema...")},
            {fw::cmd::FileSaveAs, QT_TR_NOOP("Save &As...")}};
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
        const bool replaced = doc->IsSchemaChanged();
        if (!replaced && !text->utf8().isEmpty())
            return;
        // A replaced schema would write over unsaved edits: the user decides first.
        if (replaced && !SaveModified())
            return;
        text->setText(schema->xml());
        if (replaced)
            MarkModified();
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
        if (!schema->documentElement()) {
            fw::Prompt::show(tr("The schema file %1 could not be read.").arg(path), fw::Prompt::Buttons::Ok,
                             fw::Prompt::Icon::Error);
            return;
        }
        if (!SaveModified())
            return;
        text->setText(schema->xml());
        doc->SetSchemaDom(schema);
    });
}
