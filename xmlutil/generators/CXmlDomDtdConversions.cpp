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

// The namespace the DTD fixes on its root element (<!ATTLIST html xmlns CDATA #FIXED "...">).
QString namespaceOf(const dtd::DTDElement &root)
{
    for (const dtd::DTDAttribute &attribute : root.getAttributes())
        if (attribute.getName() == u"xmlns")
            return attribute.getDefaultValue();
    return QString();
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
        // Documents of a DTD that fixes its namespace are in that namespace; the default
        // declaration lets the type references find their types there.
        const QString targetNamespace = namespaceOf(root);
        if (!targetNamespace.isEmpty()) {
            schemaRoot->setAttribute(QStringLiteral("targetNamespace"), targetNamespace);
            schemaRoot->setAttribute(QStringLiteral("xmlns"), targetNamespace);
        }
        DtdToXsd conversion(*dtd, out, schemaRoot);
        const bool declared = conversion.ConvertDtdElementToXSDSchema(root, schemaRoot) != nullptr;
        // A document of the DTD may start with any element that holds others (a DocBook book,
        // article or chapter), so each of them is declared globally too.
        for (const dtd::DTDElement *element : dtd->getDeclaredElements())
            if (element != &root && DtdToXsd::holdsElements(*element))
                conversion.ConvertDtdElementToXSDSchema(*element, schemaRoot);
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
