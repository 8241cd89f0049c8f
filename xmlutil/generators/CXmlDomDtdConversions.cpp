// A DTD file turned into an XML Schema or into a sample document.
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/DtdSample.h"
#include "xmlutil/generators/DtdToXsd.h"

namespace {

const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// The DTD of the file, parsed without network access (external entities are read from local
// files only).
std::unique_ptr<dtd::DTDDocument> parseDtdFile(const QString &path)
{
    if (!HVUtil::IsDTDFile(path))
        throw HVXException(QStringLiteral("Invalid extension for DTD file (expecting filename.DTD)"));
    std::unique_ptr<dtd::DTDDocument> parsed = CXmlDom::ParseDTDFile(path);
    if (!parsed)
        throw HVXException(QStringLiteral("Error in parsing DTD"));
    return parsed;
}

const dtd::DTDElement &rootOf(const dtd::DTDDocument &dtd)
{
    const dtd::DTDElement *root = dtd.getRootElement();
    if (!root)
        throw HVXException(QStringLiteral("DTD does not have a proper root element"));
    return *root;
}

} // namespace

std::unique_ptr<dtd::DTDDocument> CXmlDom::ParseDTDFile(const QString &path)
{
    return dtd::Parser(path, false).parse(true);
}

long CXmlDom::ConvertDtdToXSDSchema(const QString &path, dom::DocumentPtr &out, bool header)
{
    try {
        const std::unique_ptr<dtd::DTDDocument> parsed = parseDtdFile(path);
        return ConvertDtdDocToXSDSchema(parsed.get(), out, header);
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::ConvertDtdDocToXSDSchema(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header)
{
    try {
        if (!dtd)
            return 0;
        const dtd::DTDElement &root = rootOf(*dtd);
        dom::ElementPtr schemaRoot;
        if (!out) {
            CreateXSDDocumentRoot(out, root.getName(), schemaRoot, header);
        } else {
            schemaRoot = CXMLNameUtil::CreateXSDschema(out, root.getName(), QString(), false, xsdNamespace);
            out->appendChild(schemaRoot);
        }
        return DtdToXsd(*dtd, out, schemaRoot).ConvertDtdElementToXSDSchema(root, schemaRoot) ? 1 : 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::CreateXMLFromDTD(const QString &path, dom::DocumentPtr &out, const dtd::DTDDocument *, bool header)
{
    try {
        const std::unique_ptr<dtd::DTDDocument> parsed = parseDtdFile(path);
        return CreateXMLFromDTDDoc(parsed.get(), out, header);
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::CreateXMLFromDTDDoc(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header)
{
    try {
        if (!dtd)
            return 0;
        const dtd::DTDElement &root = rootOf(*dtd);
        if (!out) {
            HVXmlDom::CreateDOMDocument(out);
            out->setPreserveWhiteSpace(true);
            HVXmlDom::AddVersionPI(out);
        }
        if (header)
            out->appendChild(out->createComment(headerComment()));
        DtdSample(*dtd).CreateXMLFromDtdElement(root, out);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
