#include "documents/CLexaraDoc.h"

#include "documents/CompanionPath.h"
#include "documents/ValidatingText.h"
#include "platform/catalog/Catalog.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Progress.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/StringTable.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool CLexaraDoc::ParseSourceText(int &line, int &linePos, bool validate)
{
    // Read in place: a big text is never copied for the parser.
    const QByteArrayView text = buffer().utf8View();
    if (text.isEmpty())
        return false;
    return fw::guarded([&] { return parseTextIntoDom(text, validate, line, linePos); }, false);
}

bool CLexaraDoc::parseTextIntoDom(QByteArrayView text, bool validate, int &line, int &linePos)
{
    dom::DocumentPtr fresh;
    HVXmlDom::CreateDOMDocument(fresh);
    fresh->setPreserveWhiteSpace(false);
    fresh->setValidateOnParse(validate);
    // Relative DTDs and entities resolve against the document's folder, whatever the
    // process's current folder is.
    const QString baseUrl = pathName().isEmpty() ? QString() : QUrl::fromLocalFile(pathName()).toString();
    {
        fw::LongWork work(validate ? validatingText() : fw::StringTable::text(fw::str::LoadingDocument));
        const dom::ProgressListener progress(work.callback());
        fresh->loadUtf8(text, baseUrl);
    }
    QString message;
    if (!HVXmlDom::CheckLoad(fresh, line, linePos, message))
        throw HVXException(message);
    fresh->setByteOrderMark(buffer().format().bom);
    if (m_pWindow)
        m_pWindow->ClearTree();
    m_spDom = fresh;
    return true;
}

bool CLexaraDoc::CheckWellFormed(bool validate, int &line, int &linePos)
{
    if (buffer().isEmpty() || !m_bContentChanged)
        return true;
    return ParseSourceText(line, linePos, validate);
}

void CLexaraDoc::ClearDocument()
{
    fw::guarded([&] {
        if (!m_spDom)
            return;
        if (m_pWindow)
            m_pWindow->ClearTree();
        RemoveAllNodes();
        setModifiedFlag(false);
    });
}

bool CLexaraDoc::RemoveAllNodes()
{
    return fw::guarded(
        [&] {
            bool removed = false;
            for (dom::NodePtr child = m_spDom->firstChild(); child;) {
                dom::NodePtr next = child->nextSibling();
                removed = bool(m_spDom->removeChild(child));
                child = next;
            }
            return removed;
        },
        false);
}

QString CLexaraDoc::GetDtdPath() const
{
    if (pathName().isEmpty())
        return {};
    if (m_strDtdFile.isEmpty())
        return companionPath(pathName(), QStringLiteral("dtd"));
    // A full path or an address stays as it is; any other name lies in the document's folder.
    if (QDir::isAbsolutePath(m_strDtdFile) || isAddress(m_strDtdFile))
        return m_strDtdFile;
    return QDir::cleanPath(GetDocumentFolder() + m_strDtdFile);
}

QString CLexaraDoc::GetDtdSourcePath() const
{
    if (m_strDtdFile.isEmpty() || pathName().isEmpty())
        return GetDtdPath();
    // A DOCTYPE naming a web address (DocBook, the W3C's DTDs) has its local copy in the
    // catalogs, found by the public identifier first.
    const dom::DocumentTypePtr doctype = m_spDom ? m_spDom->doctype() : dom::DocumentTypePtr();
    const QString publicId = doctype && doctype->systemId() == m_strDtdFile ? doctype->publicId() : QString();
    return catalog::locate(publicId, m_strDtdFile, pathName());
}

QString CLexaraDoc::GetSchemaPath() const
{
    return companionPath(pathName(), QStringLiteral("xsd"));
}

QString CLexaraDoc::GetHtmlPath() const
{
    return companionPath(pathName(), QStringLiteral("html"));
}
