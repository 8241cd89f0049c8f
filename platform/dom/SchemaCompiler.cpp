/*
 * Compiles a set of schema texts into one libxml2 schema and validates documents against it. Each
 * source gets a URL as its key; a generated wrapper schema points at those keys, and the texts are
 * served under the same keys while libxml2 parses the wrapper. A source has to be described first,
 * because its target namespace and imports decide how and in what order the wrapper names it.
 * Compilation and validation share one error callback, which fills a ParseError whose errorCode 0
 * means that nothing was reported.
 */
#include "platform/dom/SchemaCompiler.h"

#include "platform/dom/EntityLoader.h"
#include "platform/dom/ExternalReads.h"
#include "platform/dom/Internal.h"
#include "platform/dom/XdrToXsd.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamWriter>
#include <functional>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace dom::detail {

namespace {

constexpr char MemoryScheme[] = "lexara-schema:/memory/";

// Keeps the first real error: a nonzero errorCode marks the record as filled, and warnings are
// passed over. The libxml2 code is added to a base that is itself nonzero, so a filled record
// cannot look empty; code 1871 (0x74F) becomes 0xC00CE74F.
void collectFirstError(void *userData, xmlError *error)
{
    auto *first = static_cast<ParseError *>(userData);
    if (first->errorCode != 0 || error->level < XML_ERR_ERROR)
        return;
    first->errorCode = hresultFromBits(0xC00CE000u + std::uint32_t(error->code));
    first->reason = QString::fromUtf8(error->message).trimmed();
    first->url = QString::fromUtf8(error->file);
    first->line = error->line;
    first->linepos = error->int2;
}

// The key has to be the same string in the wrapper's schemaLocation and in the served texts. The
// index keeps sources without a URL apart: the one at index 2 ends in "2.xsd".
QByteArray urlKey(const SchemaSource &source, qsizetype index)
{
    if (source.url.isEmpty())
        return QByteArray(MemoryScheme) + QByteArray::number(index) + ".xsd";
    // A one-letter scheme is a Windows drive: "C:/a.xsd" parses with scheme "c" and so goes on as
    // a local path.
    const QUrl url(source.url);
    if (url.scheme().size() > 1)
        return url.toEncoded();
    return QUrl::fromLocalFile(source.url).toEncoded();
}

// The first source of each namespace, each after the sources of the namespaces it imports:
// libxml2 follows an import at once, and must find the namespace there already rather than
// read the import's own location, which may be out of reach.
QList<qsizetype> compilationOrder(const QList<SchemaSource> &sources)
{
    QHash<QString, qsizetype> firstOf;
    for (qsizetype i = 0; i < sources.size(); ++i)
        if (!firstOf.contains(sources[i].targetNamespace))
            firstOf.insert(sources[i].targetNamespace, i);
    // Only sources listed in firstOf are placed, so a later source for a namespace already seen is
    // left out. The hash gives no fixed order, but the recursion still puts imports first: if A
    // imports B and A is visited first, the result is B, A.
    QList<qsizetype> order;
    QList<bool> placed(sources.size(), false);
    const std::function<void(qsizetype)> place = [&](qsizetype i) {
        // Marked before the recursion, so that namespaces importing each other end here instead of
        // recursing forever.
        if (std::exchange(placed[i], true))
            return;
        // An imported namespace that no source supplies is passed over and left to the import's
        // own location.
        for (const QString &imported : sources[i].importedNamespaces)
            if (const auto found = firstOf.constFind(imported); found != firstOf.constEnd())
                place(*found);
        order.append(i);
    };
    for (const qsizetype first : std::as_const(firstOf))
        place(first);
    return order;
}

// One schema that includes the no-namespace sources and imports the others.
QByteArray wrapperSchema(const QList<SchemaSource> &sources, QHash<QByteArray, QByteArray> &served)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement("xs:schema");
    writer.writeNamespace("http://www.w3.org/2001/XMLSchema", "xs");
    // The wrapper has no target namespace. XSD therefore lets it include schemas that have none
    // either, while a schema with a namespace must be imported under that name.
    for (const qsizetype i : compilationOrder(sources)) {
        const SchemaSource &source = sources[i];
        const QByteArray key = urlKey(source, i);
        served.insert(key, source.text);
        writer.writeEmptyElement(source.targetNamespace.isEmpty() ? "xs:include" : "xs:import");
        if (!source.targetNamespace.isEmpty())
            writer.writeAttribute("namespace", source.targetNamespace);
        writer.writeAttribute("schemaLocation", QString::fromUtf8(key));
    }
    writer.writeEndElement();
    return text;
}

// xmlGetNoNsProp returns an allocated copy, which is freed once it has been converted.
QString attributeOf(const xmlNode *element, const char *name)
{
    xmlChar *value = xmlGetNoNsProp(element, BAD_CAST name);
    const QString text = toQString(value);
    xmlFree(value);
    return text;
}

const xmlChar *const XmlSchemaNamespace = BAD_CAST "http://www.w3.org/2001/XMLSchema";

// The target namespace of a schema's image and the namespaces it imports from a location (an
// import without one reads nothing: the namespace must come from elsewhere).
SchemaSource describedSource(const QByteArray &image, const QString &url)
{
    // The text and URL are set before parsing, so an image that is not well-formed still yields a
    // source, with no target namespace and no imports.
    SchemaSource source{QString(), image, url, {}};
    xmlDoc *doc = xmlReadMemory(image.constData(), static_cast<int>(image.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (root) {
        source.targetNamespace = attributeOf(root, "targetNamespace");
        for (const xmlNode *child = xmlFirstElementChild(const_cast<xmlNode *>(root)); child;
             child = xmlNextElementSibling(const_cast<xmlNode *>(child)))
            if (child->ns && xmlStrEqual(child->ns->href, XmlSchemaNamespace)
                && xmlStrEqual(child->name, BAD_CAST "import") && xmlHasProp(child, BAD_CAST "schemaLocation"))
                source.importedNamespaces.append(attributeOf(child, "namespace"));
    }
    xmlFreeDoc(doc);
    return source;
}

} // namespace

QList<SchemaSource> schemaSourcesOf(const QByteArray &image, const QString &url, const QString &namespaceURI)
{
    if (isXdrSchema(image))
        return xdrToXsd(image, namespaceURI);
    return {describedSource(image, url)};
}

// The object owns the schema it was given; copying is disabled, so it is freed once.
CompiledSchema::~CompiledSchema()
{
    xmlSchemaFree(m_schema);
}

// Each call makes its own validation context. The option that would create default attributes is
// not set, which is why the tree stays as it was.
ParseError CompiledSchema::validate(xmlDoc *doc) const
{
    ParseError error;
    xmlSchemaValidCtxt *context = xmlSchemaNewValidCtxt(m_schema);
    if (!context)
        return {E_OUTOFMEMORY, {}, QStringLiteral("Out of memory."), {}, 0, 0, 0};
    xmlSchemaSetValidStructuredErrors(context, collectFirstError, &error);
    const int result = xmlSchemaValidateDoc(context, doc);
    xmlSchemaFreeValidCtxt(context);
    // A failure that reached no callback must not leave errorCode at 0, which callers read as
    // valid.
    if (result != 0 && error.errorCode == 0) {
        error.errorCode = E_FAIL;
        error.reason = QStringLiteral("The document could not be validated.");
    }
    return error;
}

// The wrapper is built before the texts are put in scope, because building it fills the map. The
// map is declared ahead of the scope that points to it and so outlives it, and the wrapper's bytes
// must stay alive until the parse is over.
Compilation compileSchemas(const QList<SchemaSource> &sources)
{
    installEntityLoader();
    const ExternalReadScope reads;
    QHash<QByteArray, QByteArray> served;
    const QByteArray wrapper = wrapperSchema(sources, served);
    const ServedTexts scope(&served);
    Compilation compilation;
    xmlSchemaParserCtxt *context = xmlSchemaNewMemParserCtxt(wrapper.constData(), static_cast<int>(wrapper.size()));
    if (!context) {
        compilation.error = {E_OUTOFMEMORY, {}, QStringLiteral("Out of memory."), {}, 0, 0, 0};
        return compilation;
    }
    xmlSchemaSetParserStructuredErrors(context, collectFirstError, &compilation.error);
    xmlSchema *schema = xmlSchemaParse(context);
    xmlSchemaFreeParserCtxt(context);
    // A schema counts only if no error was collected; otherwise it is freed below, where null is
    // allowed.
    if (schema && compilation.error.errorCode == 0) {
        compilation.schema = std::make_shared<const CompiledSchema>(schema);
        return compilation;
    }
    xmlSchemaFree(schema);
    if (compilation.error.errorCode == 0) {
        compilation.error.errorCode = E_FAIL;
        compilation.error.reason = QStringLiteral("The schema could not be compiled.");
    }
    // A source in memory is served under a made-up address, which no one could open.
    if (compilation.error.url.startsWith(QLatin1String(MemoryScheme)))
        compilation.error.url.clear();
    return compilation;
}

} // namespace dom::detail
