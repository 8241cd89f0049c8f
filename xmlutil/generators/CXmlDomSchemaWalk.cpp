// The entries of the schema walk and the two products it makes from an XSD file.
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "platform/som/Schema.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/RootCandidates.h"
#include "xmlutil/generators/SchemaWalkModes.h"

namespace {

const QString xslNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");

// Prepares the prologue of a new output document. Just the map mode gets its root element here; in
// other modes the walk has to add one, which walkSchemaFile checks afterwards.
void createWalkOutput(dom::DocumentPtr &out, int mode, bool header, const dom::ElementPtr &schemaRoot)
{
    HVXmlDom::CreateDOMDocument(out);
    out->setPreserveWhiteSpace(true);
    HVXmlDom::AddVersionPI(out);
    if (header)
        out->appendChild(out->createComment(CXmlDom::headerComment()));
    if (mode != CXmlDom::XSDToMap)
        return;
    const dom::ElementPtr stylesheet = CXMLNameUtil::CreateXSLstylesheet(out, QStringLiteral("1.0"), xslNamespace);
    out->appendChild(stylesheet);
    // Prefixes in a stylesheet's paths are resolved by the declarations in scope there, so those
    // of the schema are copied to its root.
    CXmlDom::AddNamespacesFromSourceToTarget(schemaRoot, stylesheet);
}

// The walk of ProcessXsdUsingSOM; a sample starts with the global element rootName when one is named.
void walkSchema(dom::DocumentPtr &schemaDoc, const dom::NodePtr &output, int mode, const QString &location,
                const QString &rootName)
{
    // Without a schema document nothing is written and no error is raised; ProcessXsdUsingSOM then
    // still returns 0.
    if (!schemaDoc)
        return;
    SchemaWalkContext context;
    // The context is filled in before the handlers are made from it. A document without a root
    // element leaves the target namespace unset.
    context.schemaRoot = schemaDoc->documentElement();
    if (context.schemaRoot)
        context.targetNamespace = context.schemaRoot->getAttribute(QStringLiteral("targetNamespace"));
    context.location = location;
    context.rootName = rootName;
    const std::unique_ptr<SchemaWalkHandlers> handlers = makeSchemaWalkHandlers(mode, context);
    // The schema is compiled from bytes, which carry no address of their own, so a base has to be
    // passed along. An explicit location wins over the document's URL.
    const QString base = location.isEmpty() ? schemaDoc->url() : location;
    const std::unique_ptr<som::Schema> schema = som::compileSchema(schemaDoc->saveBytes(), base);
    // The compiled schema and the handlers are owned by this function and passed by reference, so
    // both must outlive the run.
    SchemaWalk(*schema, *handlers).run(output);
}

dom::DocumentPtr loadSchemaFile(const QString &path)
{
    // Checked on the path alone, before a document is created or the file is opened.
    if (!HVUtil::IsXSDFile(path))
        throw HVXException(QStringLiteral("Invalid extension for Schema file (expecting filename.XSD)"));
    dom::DocumentPtr schemaDoc;
    HVXmlDom::CreateDOMDocument(schemaDoc);
    // These switches govern parsing, so they must be set before Load.
    schemaDoc->setValidateOnParse(false);
    // A schema document does not need the DTD its DOCTYPE names (XMLSchema.xsd comes without it).
    schemaDoc->setResolveExternals(false);
    HVXmlDom::Load(schemaDoc, path);
    return schemaDoc;
}

// Returns 1 when it created the output document and 0 when it added to the one passed in.
long walkSchemaFile(const QString &path, dom::DocumentPtr &out, int mode, bool header, const QString &rootName)
{
    // Loading comes first, so a wrong extension or an exception from loading leaves out untouched.
    dom::DocumentPtr schemaDoc = loadSchemaFile(path);
    long created = 0;
    // A document passed in is used as it stands: it gets no version line, header or stylesheet
    // root, and header has no effect.
    if (!out) {
        createWalkOutput(out, mode, header, schemaDoc->documentElement());
        created = 1;
    }
    walkSchema(schemaDoc, out, mode, path, rootName);
    // Catches a walk that produced no root element. A map created above passes in any case, since
    // its stylesheet root was added beforehand.
    if (!out->documentElement())
        throw HVXException(QStringLiteral("Error: Schema has no valid Root element"));
    return created;
}

} // namespace

long CXmlDom::ProcessXsdFileUsingSOM(const QString &path, dom::DocumentPtr &out, int mode, bool header)
{
    try {
        return walkSchemaFile(path, out, mode, header, QString());
    }
    LEXARA_CATCH_AND_RETHROW
}

// Works on a schema already in memory and writes below any node given. Unlike the file entries it
// checks no extension, creates no output and does not require a root element afterwards.
long CXmlDom::ProcessXsdUsingSOM(dom::DocumentPtr &schemaDoc, dom::NodePtr &output, int mode, const QString &location)
{
    try {
        walkSchema(schemaDoc, output, mode, location, QString());
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// The one entry that passes on a root name; ProcessXsdFileUsingSOM passes an empty one.
long CXmlDom::GenerateXMLFromXsdUsingSOM(const QString &path, dom::DocumentPtr &out, bool header, const QString &root)
{
    try {
        return walkSchemaFile(path, out, XSDToXML, header, root);
    }
    LEXARA_CATCH_AND_RETHROW
}

QStringList CXmlDom::GetXsdRootCandidates(const QString &path)
{
    try {
        const dom::DocumentPtr schemaDoc = loadSchemaFile(path);
        const std::unique_ptr<som::Schema> schema = som::compileSchema(schemaDoc->saveBytes(), path);
        QStringList names;
        // The names from rootCandidates come first, so a caller can take the head of the list as
        // the preferred choice.
        for (const som::Element *element : rootCandidates(*schema))
            names << element->name;
        // Then follow the other global elements of complex type that pass standsAsDeclared. If
        // Order is listed already and the schema also declares Item (complex) and Note (simple),
        // just Item can be added. The type pointer is tested before its kind is read.
        for (const som::Element *element : schema->elements)
            if (!names.contains(element->name) && element->type && element->type->kind == som::ItemKind::ComplexType
                && standsAsDeclared(*element))
                names << element->name;
        return names;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateMapDOMFromXsdUsingSOM(const QString &path, dom::DocumentPtr &out)
{
    return ProcessXsdFileUsingSOM(path, out, XSDToMap, true);
}

// The element is created by doc but not inserted; the caller gets it through map and has to append
// it where it belongs.
long CXmlDom::CreateMapDOMElement(dom::DocumentPtr &doc, dom::ElementPtr &map, const QString &sourceName,
                                  const QString &sourceType, long sourceSize, const QString &sourceMinOcc,
                                  const QString &sourceMaxOcc, const QString &sourceNodeType, const QString &targetName,
                                  const QString &targetType, const QString &targetSize, const QString &targetMinOcc,
                                  const QString &targetMaxOcc, const QString &targetNodeType)
{
    try {
        if (!doc)
            throw HVXException(QStringLiteral("Error: No document for the map"));
        map = doc->createElement(QStringLiteral("Map"));
        const auto set = [&](const char *name, const QString &value) {
            HVXmlDom::SetStringAttribute(map, QLatin1String(name), value, 0);
        };
        set("sourceName", sourceName);
        set("targetName", targetName);
        set("sourceType", sourceType);
        set("targetType", targetType);
        // The source size is a number while the target size is text, hence the separate call.
        HVXmlDom::SetLongAttribute(map, QStringLiteral("sourceSize"), sourceSize);
        set("targetSize", targetSize);
        set("sourceMinOcc", sourceMinOcc);
        set("targetMinOcc", targetMinOcc);
        set("sourceMaxOcc", sourceMaxOcc);
        set("targetMaxOcc", targetMaxOcc);
        set("sourceNodeType", sourceNodeType);
        set("targetNodeType", targetNodeType);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
