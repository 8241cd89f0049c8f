/*
 * Holds the document's core: its command table, its modified state and the helpers its other
 * methods share. Commands are registered once, at construction, and run the document's own methods
 * or hand over to XmlDocumentServices. Changes to the document's own content arrive through
 * setModifiedFlag and buffer changes through OnTextBufferModified; both end in
 * updateModifiedState, which recomputes the shown state from all parts. The window may be absent,
 * so tree and tab requests check for it first.
 */
#include "documents/CLexaraDoc.h"

#include "documents/FreedMemory.h"
#include "documents/XmlDocumentCommandIds.h"
#include "documents/XmlDocumentServices.h"
#include "documents/XmlTabViews.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/View.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QFileInfo>

CLexaraDoc::CLexaraDoc(QObject *parent) : tc::TextDocument(parent), m_dtdBuffer(*this), m_schemaBuffer(*this)
{
    registerCommands();
}

CLexaraDoc::~CLexaraDoc()
{
    // The window may be gone already; then these are the last references to the documents.
    m_spDom = dom::DocumentPtr();
    m_spSchemaDom = dom::DocumentPtr();
    m_dtdSources.setDtdDom(dom::DocumentPtr());
    buffer().freeAll();
    // Comes last, so that the DOMs and text released above are already free.
    returnFreedMemory();
}

void CLexaraDoc::registerCommands()
{
    using namespace app::cmd;
    addCommand(fw::cmd::FileSave, [this] { OnFileSave(); });
    addCommand(fw::cmd::FileSaveAs, [this] { OnFileSaveAs(); });
    addCommand(OpenUrl, [] { XmlDocumentServices::instance().ShowOpenUrl(); });
    const std::pair<fw::CommandId, dom::NodeType> inserts[] = {
        {InsertAttribute, dom::NODE_ATTRIBUTE}, {InsertText, dom::NODE_TEXT},
        {InsertComment, dom::NODE_COMMENT},     {InsertPI, dom::NODE_PROCESSING_INSTRUCTION},
        {InsertCData, dom::NODE_CDATA_SECTION},
    };
    for (const auto &[id, type] : inserts) {
        // The type is copied into the command because the array is gone by the time the command
        // runs. The first property grid among the views takes the new row; the service is asked
        // only when no view is such a grid.
        addCommand(id, [this, type = type] {
            for (fw::View *view : views()) {
                if (auto *grid = dynamic_cast<XmlPropertyGridView *>(view)) {
                    grid->InsertNodeRow(type);
                    return;
                }
            }
            XmlDocumentServices::instance().InsertGridRow(*this, type);
        });
        addUpdate(id, [](fw::CommandState &state) { state.enabled = true; });
    }
    addCommand(ValidateXml, [this] { ValidateDocument(); });
    addCommand(GenerateDtd, [this] { OnGenerateDtd(); });
    addCommand(GenerateSchema, [this] { OnGenerateSchema(); });
    addCommand(BuildXPathQuery, [this] { XmlDocumentServices::instance().ShowXPathQueryBuilder(*this); });
    addCommand(Transform, [this] { OnTransform(); });
    addCommand(ExportDatabase, [this] { OnExportToDatabase(); });
    addCommand(FileProperties, [] {});
}

void CLexaraDoc::setModifiedFlag(bool modified)
{
    m_bOwnContentModified = modified;
    // Set here but not cleared with the modified flag: a saved document can still have content its
    // views must read again.
    if (modified)
        m_bContentChanged = true;
    updateModifiedState();
}

void CLexaraDoc::OnTextBufferModified(CLexaraTextBuffer &, bool)
{
    updateModifiedState();
}

void CLexaraDoc::updateModifiedState()
{
    // The base clears its own text's save point only when the whole document is saved.
    tc::TextDocument::setModifiedFlag(isAnyPartModified(m_bOwnContentModified));
    // Example: the document is saved while the DTD tab has unsaved text. The base was just told
    // "modified", so it leaves the save point alone, and the document's own buffer is marked
    // unmodified here.
    if (!m_bOwnContentModified && buffer().isModified())
        buffer().setModified(false);
}

void CLexaraDoc::deleteContents()
{
    tc::TextDocument::deleteContents();
    m_dtdBuffer.freeAll();
    m_schemaBuffer.freeAll();
}

void CLexaraDoc::InitTabBuffers()
{
    for (CLexaraTextBuffer *tabBuffer : {&m_dtdBuffer, &m_schemaBuffer}) {
        // A buffer already in use is skipped, so a reload, which comes through here too, does not
        // wipe the tab's text.
        if (!tabBuffer->isInitialized())
            tabBuffer->initNew();
    }
}

dom::DocumentPtr CLexaraDoc::GetSchemaDom(bool generateWhenMissing)
{
    // The result can still be null after generating, when no schema could be made.
    if (!m_spSchemaDom && generateWhenMissing)
        GenerateSchemaDom();
    return m_spSchemaDom;
}

QString CLexaraDoc::GetDocumentFolder() const
{
    const qsizetype slash = pathName().lastIndexOf(QLatin1Char('/'));
    // The slash stays: "/a/b.xml" gives "/a/", and a bare "b.xml" gives an empty string.
    return slash < 0 ? QString() : pathName().left(slash + 1);
}

bool CLexaraDoc::hasDocumentElement() const
{
    return m_spDom && m_spDom->documentElement();
}

void CLexaraDoc::rebuildTree()
{
    if (m_pWindow)
        m_pWindow->RebuildTree();
}

void CLexaraDoc::activateTab(int index)
{
    if (m_pWindow)
        m_pWindow->ActivateTab(index);
}
