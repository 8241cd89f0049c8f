// A DTD file turned into an XML Schema or into a sample document.
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/DtdNamespaces.h"
#include "xmlutil/generators/DtdSample.h"
#include "xmlutil/generators/DtdToXsd.h"
#include "xmlutil/generators/XsdSchemaSet.h"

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

// The guessed root; where every element is named inside another (svg in g, g in svg), the first
// declared; the element the caller names when it names one.
const dtd::DTDElement &rootOf(const dtd::DTDDocument &dtd, const QString &named = QString())
{
    if (!named.isEmpty()) {
        const dtd::DTDElement *element = dtd.getElement(named);
        if (!element || !element->isDeclared())
            throw HVXException(QStringLiteral("Error: The DTD declares no element %1").arg(named));
        return *element;
    }
    if (const dtd::DTDElement *root = dtd.getRootElement())
        return *root;
    if (dtd.getDeclaredElements().empty())
        throw HVXException(QStringLiteral("DTD does not have a proper root element"));
    return *dtd.getDeclaredElements().front();
}

} // namespace

std::unique_ptr<dtd::DTDDocument> CXmlDom::ParseDTDFile(const QString &path)
{
    return dtd::Parser(path, false).parse(true);
}

long CXmlDom::ConvertDtdToXSDSchema(const QString &path, dom::DocumentPtr &out, bool header)
{
    QList<ImportedSchema> imported;
    return ConvertDtdToXSDSchema(path, out, header, imported);
}

long CXmlDom::ConvertDtdToXSDSchema(const QString &path, dom::DocumentPtr &out, bool header,
                                    QList<ImportedSchema> &imported)
{
    try {
        const std::unique_ptr<dtd::DTDDocument> parsed = parseDtdFile(path);
        return ConvertDtdDocToXSDSchema(parsed.get(), out, header, imported);
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::ConvertDtdDocToXSDSchema(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header)
{
    QList<ImportedSchema> imported;
    return ConvertDtdDocToXSDSchema(dtd, out, header, imported);
}

long CXmlDom::ConvertDtdDocToXSDSchema(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header,
                                       QList<ImportedSchema> &imported)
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
        // The schema is the one of the root's namespace; the default declaration lets the type
        // references find their types there.
        const DtdNamespaces names(*dtd);
        const DtdNamespaces::Name rootName = names.of(root.getName());
        if (!rootName.namespaceURI.isEmpty()) {
            schemaRoot->setAttribute(QStringLiteral("targetNamespace"), rootName.namespaceURI);
            schemaRoot->setAttribute(QStringLiteral("xmlns"), rootName.namespaceURI);
        }
        XsdSchemaSet schemas(schemaRoot, rootName.localName, header);
        DtdToXsd conversion(*dtd, names, schemas);
        conversion.importAll();
        const bool declared = conversion.declareGlobally(root) != nullptr;
        // A document of the DTD may start with any element it declares (a DocBook book, article
        // or chapter, a paragraph), so each of them is declared globally too.
        for (const dtd::DTDElement *element : dtd->getDeclaredElements())
            conversion.declareGlobally(*element);
        imported.clear();
        for (int i = 1; i < schemas.count(); ++i)
            imported.append(
                {schemas.member(i).targetNamespace, schemas.member(i).location, schemas.member(i).document});
        return declared ? 1 : 0;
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

long CXmlDom::CreateXMLFromDTDDoc(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header,
                                  const QString &rootName)
{
    try {
        if (!dtd)
            return 0;
        const dtd::DTDElement &root = rootOf(*dtd, rootName);
        if (!out) {
            HVXmlDom::CreateDOMDocument(out);
            out->setPreserveWhiteSpace(true);
            HVXmlDom::AddVersionPI(out);
        }
        if (header)
            out->appendChild(out->createComment(headerComment()));
        DtdSample(*dtd).write(root, out);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

QStringList CXmlDom::GetDtdRootCandidates(const dtd::DTDDocument &dtd)
{
    QStringList names;
    for (const dtd::DTDElement *element : dtd.getRootCandidates())
        names << element->getName();
    for (const dtd::DTDElement *element : dtd.getDeclaredElements())
        if (!names.contains(element->getName()))
            names << element->getName();
    return names;
}
