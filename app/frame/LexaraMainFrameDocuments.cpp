/*
 * Creates documents that do not come from opening a file: blank ones, copies of shipped samples,
 * and results generated from a DTD, a schema, a delimited text file or an XML document.
 * newDocumentOf makes the empty document through its template, and the caller then fills it with a
 * DOM, with text or from a file. Generated results get a proposed path where a folder is known and
 * are marked as modified, so nothing reaches the disk before the user saves. FrameFileGenerators
 * offers the same operations to others by forwarding to the frame.
 */
#include "app/frame/FrameFileGenerators.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/panes/CProjectFolderTree.h"
#include "documents/CLexaraDoc.h"
#include "documents/CMainDTDDocument.h"
#include "documents/CompanionPath.h"
#include "editor/kit/DataFolder.h"
#include "platform/db/DelimitedTextReader.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"
#include "preferences/LexaraPreferences.h"
#include "tools/newdoc/CDocPropertySheet.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int StringSchemaGenerationFailed = 61535;
constexpr int StringDtdConversionFailed = 61548;

// The sample files of the DTD and XDR entries 1 to 6, in the sheet's order.
const QStringList DtdSamples = {QStringLiteral("wml.dtd"),  QStringLiteral("mathml.dtd"),
                                QStringLiteral("cml.dtd"),  QStringLiteral("healthproduct.dtd"),
                                QStringLiteral("vrml.dtd"), QStringLiteral("flights.dtd")};
const QStringList XdrSamples = {QStringLiteral("land_schema.xdr"),    QStringLiteral("retail_schema.xdr"),
                                QStringLiteral("cml_schema_02.xdr"),  QStringLiteral("healthrate_schema.xdr"),
                                QStringLiteral("invoice_schema.xdr"), QStringLiteral("po_schema.xdr")};

// Entries count from 1, because 0 stands for the blank document. Entry 2 of DtdSamples gives index
// 1, mathml.dtd; entry 7 lies past the six names and gives an empty string, which the callers take
// as no sample.
QString sampleName(const QStringList &samples, int entry)
{
    return entry >= 1 && entry <= samples.size() ? samples.at(entry - 1) : QString();
}

} // namespace

// The folder name is expected to bring its own closing slash, since callers append the file name
// directly: "DTD/" and wml.dtd end up as Templates/DTD/wml.dtd under the data folder.
QString CMainFrame::templateFolder(const QString &kindFolder)
{
    return tc::dataFolder() + QStringLiteral("/Templates/") + kindFolder;
}

// The template lookup gets a made-up file name, so "dtd" is looked up as "new.dtd". The empty path
// asks the template for a new document instead of a stored file. Null comes back when no template
// matches; the callers' qobject_cast passes that null on.
fw::Document *CMainFrame::newDocumentOf(const QString &extension)
{
    fw::DocTemplate *docTemplate = docManager().templateForExtension(QStringLiteral("new.") + extension);
    return docTemplate ? docTemplate->openDocumentFile(QString(), true) : nullptr;
}

void CMainFrame::OnFileNew()
{
    CDocPropertySheet sheet(this);
    // The choice is owned by the sheet, which outlives the call because it is a local of this
    // method. CreateNewDocument must not keep the pointer.
    if (sheet.exec() == QDialog::Accepted && sheet.isFinished())
        fw::guarded([&] { CreateNewDocument(&sheet.choice()); });
}

// Null means that no document was made: there was no choice, the kind or entry has no builder, or
// the builder failed.
fw::Document *CMainFrame::CreateNewDocument(const NewDocChoice *choice)
{
    if (!choice)
        return nullptr;
    const int entry = choice->entry();
    // The XML kinds differ only in the CLexaraDoc method that fills the new document, so that
    // method is passed in. It does not run when no document could be made.
    const auto newXml = [this](void (CLexaraDoc::*fill)()) -> fw::Document * {
        auto *document = qobject_cast<CLexaraDoc *>(newDocumentOf(QStringLiteral("xml")));
        if (document)
            (document->*fill)();
        return document;
    };
    switch (choice->kind) {
    case NewDocChoice::Xml:
        if (entry == NewDocChoice::EmptyXml)
            return newXml(&CLexaraDoc::NewEmptyXml);
        // The empty document was handled above because it needs no file; the entries below all
        // start from one.
        if (choice->filePath.isEmpty())
            return nullptr;
        if (entry == NewDocChoice::XmlFromDtd)
            return CreateXmlFromDtd(choice->filePath, choice->rootElement);
        return entry == NewDocChoice::XmlFromSchema ? CreateXmlFromXsd(choice->filePath, choice->rootElement) : nullptr;
    case NewDocChoice::Dtd:
        if (entry == 0)
            return newDocumentOf(QStringLiteral("dtd"));
        // The sample name is tested before the folder is put in front. Otherwise an entry without
        // a sample, such as 9, would give the bare folder path, and openTemplateCopy would report
        // a missing file. An empty path makes it return null silently.
        return openTemplateCopy(sampleName(DtdSamples, entry).isEmpty()
                                    ? QString()
                                    : templateFolder(QStringLiteral("DTD/")) + sampleName(DtdSamples, entry));
    case NewDocChoice::Xdr:
        if (entry == 0)
            return newXml(&CLexaraDoc::NewXdrSchema);
        return openTemplateCopy(sampleName(XdrSamples, entry).isEmpty()
                                    ? QString()
                                    : templateFolder(QStringLiteral("Schema/Msxdr/")) + sampleName(XdrSamples, entry));
    // Only entry 0, the blank document, is known for this kind and the two below.
    case NewDocChoice::Xsd: return entry == 0 ? newXml(&CLexaraDoc::NewXsdSchema) : nullptr;
    case NewDocChoice::Xslt: return entry == 0 ? newXml(&CLexaraDoc::NewXsltStylesheet) : nullptr;
    case NewDocChoice::Css: return entry == 0 ? newDocumentOf(QStringLiteral("css")) : nullptr;
    default: return nullptr;
    }
}

fw::Document *CMainFrame::openTemplateCopy(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    // A shipped sample is never edited in place: the data folder is the program's, and read-only.
    if (!QFileInfo(path).isFile()) {
        fw::Prompt::show(tr("The starting file %1 is missing.").arg(QDir::toNativeSeparators(path)),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return nullptr;
    }
    if (HVUtil::IsDTDFile(path)) {
        auto *document = qobject_cast<CMainDTDDocument *>(newDocumentOf(QStringLiteral("dtd")));
        QString error;
        // The document already exists when the load fails, so it has to be closed again or an
        // empty window would remain.
        if (document && !document->buffer().loadFromFile(path, &error)) {
            fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
            document->onCloseDocument();
            return nullptr;
        }
        if (document) {
            // The text went straight into the buffer, so the views are told to redraw by hand.
            document->updateAllViews(nullptr);
            document->setModifiedFlag(true);
        }
        return document;
    }
    auto *document = qobject_cast<CLexaraDoc *>(newDocumentOf(QStringLiteral("xml")));
    if (document) {
        document->LoadTemplateFile(path);
        // The kind is taken from the sample's path because the new document has no path of its
        // own.
        document->SetDocumentKindFromPath(path);
        document->setModifiedFlag(true);
    }
    return document;
}

// The DTD is parsed and the XML built before any document is made, so a failure up to that point
// leaves no empty window to close.
fw::Document *CMainFrame::CreateXmlFromDtd(const QString &dtdPath, const QString &root)
{
    return fw::guarded(
        [&]() -> fw::Document * {
            std::unique_ptr<dtd::DTDDocument> dtd = CXmlDom::ParseDTDFile(dtdPath);
            dom::DocumentPtr xml;
            if (CXmlDom::CreateXMLFromDTDDoc(dtd.get(), xml, true, root) < 0 || !xml)
                return nullptr;
            auto *document = qobject_cast<CLexaraDoc *>(newDocumentOf(QStringLiteral("xml")));
            // The parsed DTD was only lent to the generator above; here its ownership passes to
            // the document, and dtd must not be used afterwards.
            if (document)
                document->InitFromDtd(dtdPath, xml, std::move(dtd));
            return document;
        },
        static_cast<fw::Document *>(nullptr));
}

fw::Document *CMainFrame::CreateXmlFromXsd(const QString &schemaPath, const QString &root)
{
    // The parser would only say that "the object" cannot be located.
    if (!QFileInfo::exists(schemaPath)) {
        fw::Prompt::show(tr("Cannot open the file %1: it does not exist").arg(schemaPath), fw::Prompt::Buttons::Ok,
                         fw::Prompt::Icon::Error);
        return nullptr;
    }
    return fw::guarded(
        [&]() -> fw::Document * {
            // Unlike in CreateXmlFromDtd the document comes first, because InitFromXsd builds the
            // sample inside it. Success can therefore be judged only afterwards, by whether the
            // DOM has a root element.
            auto *document = qobject_cast<CLexaraDoc *>(newDocumentOf(QStringLiteral("xml")));
            if (!document)
                return nullptr;
            document->InitFromXsd(schemaPath, root);
            if (document->GetDom() && document->GetDom()->documentElement())
                return document;
            // No sample came of the schema (its error was shown): no empty window stays behind.
            document->onCloseDocument();
            return nullptr;
        },
        static_cast<fw::Document *>(nullptr));
}

CLexaraDoc *CMainFrame::OpenDomInNewDocument(const dom::DocumentPtr &dom, bool inferDtd)
{
    auto *document = qobject_cast<CLexaraDoc *>(newDocumentOf(QStringLiteral("xml")));
    if (!document)
        return nullptr;
    // InferDtd takes no argument and works on the document itself, so the DOM has to be handed
    // over first.
    document->TakeDom(dom);
    if (inferDtd)
        document->InferDtd();
    return document;
}

CLexaraDoc *CMainFrame::OpenGeneratedDocument(const dom::DocumentPtr &dom, const QString &path)
{
    CLexaraDoc *document = OpenDomInNewDocument(dom, false);
    if (!document)
        return nullptr;
    // With an empty path the document stays untitled and its kind is not set here.
    if (!path.isEmpty()) {
        document->setPathName(path, true);
        // Proposed only: a file of that name is not replaced before Save As confirms it.
        document->setPathProposed(true);
        document->SetDocumentKindFromPath(path);
    }
    document->setModifiedFlag(true);
    return document;
}

void CMainFrame::GenerateSchemaFromFile(const dom::DocumentPtr &source, const QString &sourcePath)
{
    fw::guarded([&] {
        // The value 1 selects XDR; any other value gives XSD.
        const bool xdr = m_preferences.m_nDefaultSchema == 1;
        dom::DocumentPtr schema;
        if (!InferSchema(source, xdr ? 1 : 0, schema, QFileInfo(sourcePath).path())) {
            fw::Prompt::show(StringSchemaGenerationFailed);
            return;
        }
        OpenGeneratedDocument(schema, companionPath(sourcePath, xdr ? QStringLiteral("xdr") : QStringLiteral("xsd")));
    });
}

// Kind 1 builds an XDR schema and ignores the folder; any other kind builds an XSD. Only the main
// schema comes back through the parameter. Schemas it imports are opened here as documents of
// their own, which happens before the caller opens the main one.
bool CMainFrame::InferSchema(const dom::DocumentPtr &source, int kind, dom::DocumentPtr &schema, const QString &folder)
{
    dom::DocumentPtr sourceDom = source;
    if (kind == 1)
        return CXmlDom::GenerateXDRSchema(sourceDom, schema, true) >= 0 && schema;
    QList<CXmlDom::ImportedSchema> imported;
    if (CXmlDom::GenerateXSDSchema(sourceDom, schema, true, imported) < 0 || !schema)
        return false;
    // With folder /data and location types.xsd the proposed path is /data/types.xsd; without a
    // folder the document stays untitled. as_const keeps the Qt list from detaching in the loop.
    for (const CXmlDom::ImportedSchema &other : std::as_const(imported))
        OpenGeneratedDocument(other.document, folder.isEmpty() ? QString() : QDir(folder).filePath(other.location));
    return true;
}

bool CMainFrame::GenerateDtdFromXml(const dom::DocumentPtr &source, dom::DocumentPtr &description, QString &dtdText,
                                    const QString &baseFolder)
{
    fw::WaitCursor wait;
    // A description left from an earlier run is released and cleared first, so a failed run cannot
    // leave the old one looking like a new result.
    if (description) {
        HVXmlDom::releaseDOM(description);
        description = dom::DocumentPtr();
    }
    dom::DocumentPtr sourceDom = source;
    return fw::guarded(
        [&] { return CXmlDom::GenerateDTDFromXMLUsingSOM(sourceDom, description, dtdText, baseFolder, true) >= 0; },
        false);
}

void CMainFrame::GenerateDtdFromFile(const dom::DocumentPtr &source, const QString &sourcePath)
{
    // The generator needs this output, but only the text is used here.
    dom::DocumentPtr description;
    QString text;
    // A failed inference has said why; no empty DTD window follows it.
    if (!GenerateDtdFromXml(source, description, text, HVUtil::GetFileDirfromFilePath(sourcePath)))
        return;
    auto *document = qobject_cast<CMainDTDDocument *>(newDocumentOf(QStringLiteral("dtd")));
    if (!document)
        return;
    // Named first: the title takes the modified marker with the text.
    document->setPathName(companionPath(sourcePath, QStringLiteral("dtd")), true);
    // This repeats the steps of OpenGeneratedDocument, which cannot serve here because a DTD
    // document takes text and not a DOM.
    document->setPathProposed(true);
    document->AppendText(text);
    document->setModifiedFlag(true);
}

void CMainFrame::ConvertDtdToW3cSchema(const QString &dtdPath)
{
    fw::guarded([&] {
        dom::DocumentPtr schema;
        QList<CXmlDom::ImportedSchema> imported;
        if (CXmlDom::ConvertDtdToXSDSchema(dtdPath, schema, true, imported) < 0) {
            fw::Prompt::show(StringDtdConversionFailed);
            return;
        }
        auto *document = qobject_cast<CLexaraDoc *>(newDocumentOf(QStringLiteral("xml")));
        if (!document || !schema)
            return;
        document->TakeDom(schema);
        // Set directly, since an untitled document has no path to derive the kind from.
        document->SetDocumentKind(XmlDocKindXsd);
        // Untitled, and modified like every new XML document.
        document->setModifiedFlag(true);
        // The schemas of the DTD's other namespaces, named as the schema imports them beside the DTD.
        for (const CXmlDom::ImportedSchema &other : std::as_const(imported))
            OpenGeneratedDocument(other.document, QDir(QFileInfo(dtdPath).path()).filePath(other.location));
    });
}

void CMainFrame::CreateXmlFromTextFile(const QString &path, const QString &delimiter, bool header,
                                       const QString &rootName, const QString &recordName, bool fieldsAsElements)
{
    fw::guarded([&] {
        const db::RecordSetPtr records = db::readDelimitedText(path, delimiter, header);
        dom::DocumentPtr xml;
        HVXmlDom::CreateDOMDocument(xml);
        // Unreadable records or a failed build end the import before any document is made.
        if (!records || CXmlDom::CreateXMLFromRecordSet(xml, rootName, recordName, records, fieldsAsElements, 0) < 0)
            return;
        // Named in the project folder; without one the document stays untitled and Save asks.
        const QString folder = GetProjectFolderBar()->GetFolderTree()->GetRootFolder();
        // Root name orders and project folder /work propose /work/orders.xml.
        OpenGeneratedDocument(xml,
                              folder.isEmpty() ? QString() : QDir(folder).filePath(rootName + QStringLiteral(".xml")));
    });
}

// Pairs the callback that opens a result with the project folder as it is now. A later change of
// folder does not reach an output already handed out, so each import asks for a new one. The
// callback holds this frame, which must outlive it.
ImportOutput CMainFrame::importOutput()
{
    return {[this](const dom::DocumentPtr &document, const QString &path) { OpenGeneratedDocument(document, path); },
            GetProjectFolderBar()->GetFolderTree()->GetRootFolder()};
}

// The frame keeps ownership; callers must not delete the pointer.
ProjectFileGenerators *CMainFrame::projectFileGenerators()
{
    return m_generators.get();
}

void FrameFileGenerators::CreateXmlFromDtd(const QString &path)
{
    // No root is passed, so the default of the frame's method applies, here and for the schema
    // below.
    m_frame.CreateXmlFromDtd(path);
}

void FrameFileGenerators::CreateXmlFromXsd(const QString &path)
{
    m_frame.CreateXmlFromXsd(path);
}

void FrameFileGenerators::CreateXmlFromTextFile(const TextFileImport &import)
{
    // The folder and file name arrive separately and are joined into the single path the frame's
    // method expects.
    m_frame.CreateXmlFromTextFile(QDir(import.folder).filePath(import.name), import.delimiter, import.headerInFirstRow,
                                  import.rootName, import.recordName, import.fieldsAsElements);
}

void FrameFileGenerators::GenerateSchemaFromFile(const dom::DocumentPtr &document, const QString &path)
{
    m_frame.GenerateSchemaFromFile(document, path);
}

void FrameFileGenerators::GenerateDtdFromFile(const dom::DocumentPtr &document, const QString &path)
{
    m_frame.GenerateDtdFromFile(document, path);
}

// The menu command ends in the same frame method, so both ways give the same result.
void FrameFileGenerators::ConvertDtdToW3cSchema(const QString &path)
{
    m_frame.ConvertDtdToW3cSchema(path);
}
