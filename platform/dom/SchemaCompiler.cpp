#include "platform/dom/SchemaCompiler.h"

#include "platform/dom/Internal.h"
#include "platform/dom/XdrToXsd.h"
#include "platform/net/HttpFetch.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamWriter>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>
#include <mutex>

namespace dom::detail {

namespace {

// The schema texts of the compilation running on this thread, by the URL the wrapper uses.
thread_local const QHash<QByteArray, QByteArray> *servedSchemas = nullptr;
xmlExternalEntityLoader previousLoader = nullptr;

xmlParserInput *inputFromText(const QByteArray &text, const char *url, xmlParserCtxt *context)
{
    xmlParserInput *input = xmlNewStringInputStream(context, BAD_CAST text.constData());
    if (input)
        input->filename = reinterpret_cast<char *>(xmlStrdup(BAD_CAST url));
    return input;
}

// Schema parsing in libxml2 reads includes and imports without XML_PARSE_NONET, so the
// loader decides: texts of this compilation from memory, http(s) through our fetcher, local
// files as usual, any other scheme refused.
xmlParserInput *loadSchemaResource(const char *url, const char *id, xmlParserCtxt *context)
{
    if (!url)
        return previousLoader(url, id, context);
    if (servedSchemas) {
        const auto found = servedSchemas->constFind(QByteArray(url));
        if (found != servedSchemas->constEnd())
            return inputFromText(*found, url, context);
    }
    const QString address = QString::fromUtf8(url);
    if (net::isHttpUrl(address)) {
        const net::FetchResult fetched = net::fetchUrl(address);
        return fetched.ok ? inputFromText(fetched.data, url, context) : nullptr;
    }
    const QString scheme = QUrl(address).scheme();
    if (scheme.size() > 1 && scheme.compare(u"file", Qt::CaseInsensitive) != 0)
        return nullptr;
    return previousLoader(url, id, context);
}

void installLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(loadSchemaResource);
    });
}

struct ServedScope
{
    explicit ServedScope(const QHash<QByteArray, QByteArray> *texts) { servedSchemas = texts; }
    ~ServedScope() { servedSchemas = nullptr; }
};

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

QByteArray urlKey(const SchemaSource &source, qsizetype index)
{
    if (source.url.isEmpty())
        return QByteArray("lexara-schema:/memory/") + QByteArray::number(index) + ".xsd";
    const QUrl url(source.url);
    if (url.scheme().size() > 1)
        return url.toEncoded();
    return QUrl::fromLocalFile(source.url).toEncoded();
}

// One schema that includes the no-namespace sources and imports the others.
QByteArray wrapperSchema(const QList<SchemaSource> &sources, QHash<QByteArray, QByteArray> &served)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement("xs:schema");
    writer.writeNamespace("http://www.w3.org/2001/XMLSchema", "xs");
    QStringList namespaces;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const SchemaSource &source = sources[i];
        if (namespaces.contains(source.targetNamespace))
            continue;
        namespaces.append(source.targetNamespace);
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

QString targetNamespaceOf(const QByteArray &image)
{
    xmlDoc *doc = xmlReadMemory(image.constData(), static_cast<int>(image.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
    xmlChar *value = root ? xmlGetNoNsProp(root, BAD_CAST "targetNamespace") : nullptr;
    const QString targetNamespace = toQString(value);
    xmlFree(value);
    xmlFreeDoc(doc);
    return targetNamespace;
}

} // namespace

SchemaSource schemaSourceOf(const QByteArray &image, const QString &url, const QString &namespaceURI)
{
    if (isXdrSchema(image))
        return {namespaceURI, xdrToXsd(image, namespaceURI), QString()};
    return {targetNamespaceOf(image), image, url};
}

CompiledSchema::~CompiledSchema()
{
    xmlSchemaFree(m_schema);
}

ParseError CompiledSchema::validate(xmlDoc *doc) const
{
    ParseError error;
    xmlSchemaValidCtxt *context = xmlSchemaNewValidCtxt(m_schema);
    if (!context)
        return {E_OUTOFMEMORY, {}, QStringLiteral("Out of memory."), {}, 0, 0, 0};
    xmlSchemaSetValidStructuredErrors(context, collectFirstError, &error);
    const int result = xmlSchemaValidateDoc(context, doc);
    xmlSchemaFreeValidCtxt(context);
    if (result != 0 && error.errorCode == 0) {
        error.errorCode = E_FAIL;
        error.reason = QStringLiteral("The document could not be validated.");
    }
    return error;
}

Compilation compileSchemas(const QList<SchemaSource> &sources)
{
    installLoader();
    QHash<QByteArray, QByteArray> served;
    const QByteArray wrapper = wrapperSchema(sources, served);
    const ServedScope scope(&served);
    Compilation compilation;
    xmlSchemaParserCtxt *context = xmlSchemaNewMemParserCtxt(wrapper.constData(), static_cast<int>(wrapper.size()));
    if (!context) {
        compilation.error = {E_OUTOFMEMORY, {}, QStringLiteral("Out of memory."), {}, 0, 0, 0};
        return compilation;
    }
    xmlSchemaSetParserStructuredErrors(context, collectFirstError, &compilation.error);
    xmlSchema *schema = xmlSchemaParse(context);
    xmlSchemaFreeParserCtxt(context);
    if (schema && compilation.error.errorCode == 0) {
        compilation.schema = std::make_shared<const CompiledSchema>(schema);
        return compilation;
    }
    xmlSchemaFree(schema);
    if (compilation.error.errorCode == 0) {
        compilation.error.errorCode = E_FAIL;
        compilation.error.reason = QStringLiteral("The schema could not be compiled.");
    }
    return compilation;
}

} // namespace dom::detail
