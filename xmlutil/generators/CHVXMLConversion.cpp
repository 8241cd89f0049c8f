/*
 * Each conversion follows one of two paths. XML input is first parsed into a fresh document by a
 * load helper and then handed to a generator, while DTD and XSD input goes to the generator as a
 * path. The generators report through output parameters, which are turned into a returned string
 * here. No state is kept between calls.
 */
#include "xmlutil/generators/CHVXMLConversion.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

namespace {

QString textOf(const dom::DocumentPtr &doc)
{
    // A generator may leave its output document null; that becomes an empty string instead of a
    // null dereference.
    return doc ? doc->xml() : QString();
}

} // namespace

QString CHVXMLConversion::GenerateDTDFromXML(const QString &xml, bool header)
{
    // The named local is required: GenerateDTDFromXmlDoc takes a non-const reference, which a
    // returned temporary cannot bind to.
    dom::DocumentPtr doc = LoadXMLFromString(xml);
    return GenerateDTDFromXmlDoc(doc, header);
}

QString CHVXMLConversion::GenerateDTDFromXMLFile(const QString &path, bool header)
{
    dom::DocumentPtr doc = LoadXMLFromFile(path);
    return GenerateDTDFromXmlDoc(doc, header);
}

QString CHVXMLConversion::GenerateXSDSchemaFromXML(const QString &xml, bool header)
{
    dom::DocumentPtr doc = LoadXMLFromString(xml);
    return GenerateXSDSchemaFromXmlDoc(doc, header);
}

QString CHVXMLConversion::GenerateXSDSchemaFromXMLFile(const QString &path, bool header)
{
    dom::DocumentPtr doc = LoadXMLFromFile(path);
    return GenerateXSDSchemaFromXmlDoc(doc, header);
}

QString CHVXMLConversion::GenerateXDRSchemaFromXMLFile(const QString &path, bool header)
{
    dom::DocumentPtr doc = LoadXMLFromFile(path);
    dom::DocumentPtr schema;
    CXmlDom::GenerateXDRSchema(doc, schema, header);
    return textOf(schema);
}

QString CHVXMLConversion::GenerateXMLFromDTDFile(const QString &path, bool header)
{
    dom::DocumentPtr sample;
    // The DTD argument can be null because CreateXMLFromDTD ignores it and parses the file at the
    // path.
    CXmlDom::CreateXMLFromDTD(path, sample, nullptr, header);
    return textOf(sample);
}

QString CHVXMLConversion::GenerateXSDSchemaFromDTDFile(const QString &path, bool header)
{
    dom::DocumentPtr schema;
    CXmlDom::ConvertDtdToXSDSchema(path, schema, header);
    return textOf(schema);
}

QString CHVXMLConversion::GenerateXMLFromXSDFile(const QString &path, bool header)
{
    dom::DocumentPtr sample;
    CXmlDom::GenerateXMLFromXsdUsingSOM(path, sample, header);
    return textOf(sample);
}

QString CHVXMLConversion::CreateXMLFromTextFile(const QString &path, bool)
{
    const db::RecordSetPtr records =
        DBUtil::connectToTextFile(HVUtil::GetFileDirfromFilePath(path), HVUtil::GetFileNamefromFilePath(path));
    dom::DocumentPtr doc;
    // The generators above receive a null document; this one is handed a document already created,
    // to be filled with the records.
    HVXmlDom::CreateDOMDocument(doc);
    CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("RecordSet"), QStringLiteral("Record"), records, 1, 0);
    return textOf(doc);
}

dom::DocumentPtr CHVXMLConversion::LoadXMLFromFile(const QString &path)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    // Must be set before loading. With validation off, a document that breaks its own DTD can
    // still be read and described.
    doc->setValidateOnParse(false);
    HVXmlDom::Load(doc, path);
    return doc;
}

dom::DocumentPtr CHVXMLConversion::LoadXMLFromString(const QString &xml)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    doc->setValidateOnParse(false);
    // LoadXMLString needs somewhere to put an error position; both values are dropped here.
    int line = -1;
    int linePos = -1;
    HVXmlDom::LoadXMLString(doc, xml, line, linePos);
    return doc;
}

QString CHVXMLConversion::GenerateXSDSchemaFromXmlDoc(dom::DocumentPtr &doc, bool header)
{
    dom::DocumentPtr schema;
    CXmlDom::GenerateXSDSchema(doc, schema, header);
    return textOf(schema);
}

QString CHVXMLConversion::GenerateDTDFromXmlDoc(dom::DocumentPtr &doc, bool header)
{
    dom::DocumentPtr description;
    QString dtd;
    // The null description makes the generator create its own document, from which it writes the
    // DTD text. That text alone is returned and the description is discarded. With the header
    // flag, a comment line precedes the first declaration.
    CXmlDom::GenerateDTDFromXMLUsingSOM(doc, description, dtd, QString(), header);
    return dtd;
}
