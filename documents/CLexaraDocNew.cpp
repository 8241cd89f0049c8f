/*
 * Fills a document with its first content: a bare root element, a schema or stylesheet skeleton, a
 * template file, or a DOM made from a DTD, an XSD or elsewhere. The skeletons are appended to the
 * DOM the document already has, while the other ways replace that DOM. Either way the content is
 * marked changed before the tree is rebuilt. Only the skeletons and the documents made from a DTD
 * or XSD are also marked modified here.
 */
#include "documents/CLexaraDoc.h"

#include "documents/CompanionPath.h"
#include "documents/XmlDocumentServices.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/framework/Guarded.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QFile>

namespace {

const QString kXmlSchemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kXsltNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");

} // namespace

void CLexaraDoc::appendRoot(const dom::NodePtr &root, int kind)
{
    // The DOM must exist and have no document element yet, since XML allows only one;
    // onNewDocument leaves it in that state.
    m_spDom->appendChild(root);
    m_bContentChanged = true;
    rebuildTree();
    setModifiedFlag(true);
    // For the XSD and XDR kinds this also hides the schema tab, and for every kind it loads the
    // menu model again.
    SetDocumentKind(kind);
}

void CLexaraDoc::NewEmptyXml()
{
    fw::guarded([&] {
        dom::NodePtr root;
        // The node is created by the document's own DOM, which it is then appended to. On failure
        // the document stays as it was.
        if (HVXmlDom::CreateDOMNode(m_spDom, dom::NODE_ELEMENT, QStringLiteral("Root"), root) < 0)
            return;
        appendRoot(root, XmlDocKindXml);
    });
}

void CLexaraDoc::NewXsdSchema()
{
    fw::guarded([&] {
        appendRoot(
            CXMLNameUtil::CreateXSDschema(m_spDom, QStringLiteral("schemaName"), QString(), false, kXmlSchemaNamespace),
            XmlDocKindXsd);
    });
}

void CLexaraDoc::NewXdrSchema()
{
    fw::guarded([&] {
        appendRoot(CXMLNameUtil::CreateXDRSchema(m_spDom, QStringLiteral("schemaName"),
                                                 QStringLiteral("urn:schemas-microsoft-com:xml-data"),
                                                 QStringLiteral("urn:schemas-microsoft-com:datatypes")),
                   XmlDocKindXdr);
    });
}

void CLexaraDoc::NewXsltStylesheet()
{
    fw::guarded([&] {
        appendRoot(CXMLNameUtil::CreateXSLstylesheet(m_spDom, QStringLiteral("1.0"), kXsltNamespace), XmlDocKindXsl);
    });
}

bool CLexaraDoc::LoadTemplateFile(const QString &path)
{
    // The template's bytes go to the parser as they are, so its declared encoding holds.
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The document is emptied even when the file could not be read. An unreadable file and an
    // empty one look alike here, and both give false.
    ClearDocument();
    if (bytes.isEmpty())
        return false;
    return fw::guarded(
        [&] {
            dom::DocumentPtr fresh;
            HVXmlDom::CreateDOMDocument(fresh);
            fresh->loadBytes(bytes, path);
            int line = -1;
            int linePos = -1;
            QString message;
            // A template that does not parse leaves by the exception, before the fresh DOM is
            // taken over, so the document stays empty instead of holding half a tree.
            if (!HVXmlDom::CheckLoad(fresh, line, linePos, message))
                throw HVXException(message);
            m_spDom = fresh;
            m_bContentChanged = true;
            rebuildTree();
            return true;
        },
        false);
}

void CLexaraDoc::InitFromDtd(const QString &dtdPath, const dom::DocumentPtr &xml, std::unique_ptr<dtd::DTDDocument> dtd)
{
    fw::guarded([&] {
        m_spDom = xml;
        // The document owns the parsed DTD from here on; the caller's pointer is empty afterwards.
        m_dtdSources.setDtdDocument(std::move(dtd));
        m_strDtdFile = dtdPath;
        m_bContentChanged = true;
        rebuildTree();
        takeProposedPath(dtdPath);
        setModifiedFlag(true);
        // Set before the source view is activated, because that view writes its text from the DOM
        // when it is shown.
        m_bInsertDoctype = true;
        activateTab(SourceViewTab);
        m_nDocKind = XmlDocKindXml;
    });
}

void CLexaraDoc::InitFromXsd(const QString &xsdPath, const QString &root)
{
    fw::guarded([&] {
        dom::DocumentPtr sample;
        // The sample is built apart from the document, so a failed generation changes nothing.
        if (!XmlDocumentServices::instance().GenerateXmlFromXsd(xsdPath, sample, root))
            return;
        m_spDom = sample;
        // Also the path under which the schema tab's text is saved when the document closes.
        m_strSchemaFile = xsdPath;
        m_bContentChanged = true;
        rebuildTree();
        takeProposedPath(xsdPath);
        setModifiedFlag(true);
        SetDocumentKind(XmlDocKindXml);
    });
}

void CLexaraDoc::InitFromDom(const dom::DocumentPtr &xml, const QString &title)
{
    fw::guarded([&] {
        m_spDom = xml;
        m_bContentChanged = true;
        // Needs the new DOM in place, as it reads m_spDom. The size limit LoadXml puts on
        // inference does not apply here.
        InferDtd();
        rebuildTree();
        SetDocumentKind(XmlDocKindXml);
        setTitle(title);
    });
}

void CLexaraDoc::TakeDom(const dom::DocumentPtr &dom)
{
    // Emptying comes first, so a null DOM leaves an empty document behind.
    ClearDocument();
    if (!dom)
        return;
    m_spDom = dom;
    m_bContentChanged = true;
    rebuildTree();
}

void CLexaraDoc::takeProposedPath(const QString &sourcePath)
{
    // Proposed, never saved to: the first Save asks through Save As before replacing a file.
    setPathName(companionPath(sourcePath, QStringLiteral("xml")), false);
    setPathProposed(true);
}
