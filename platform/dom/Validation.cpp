// Validation of documents: the DOCTYPE's DTD while parsing, then the schemas of the
// document's schema cache, of its xsi:schemaLocation / xsi:noNamespaceSchemaLocation hints and
// of its "x-schema:" namespaces (XDR). A document without a grammar is valid; one whose root
// no grammar declares is not. Where part of the grammar cannot be read, the document's validity
// is unknown: it is not judged, and what was missing is told.
//
// libxml2's validators never see the live tree: a load validates libxml2's freshly parsed
// tree before any node of it is wrapped (so line numbers are the file's), and validate()
// serialises the document and parses that text again.
#include "platform/dom/Document.h"

#include "platform/catalog/Catalog.h"
#include "platform/dom/EntityLoader.h"
#include "platform/dom/ExternalReads.h"
#include "platform/dom/Internal.h"
#include "platform/dom/Parser.h"
#include "platform/dom/SchemaCompiler.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <libxml/entities.h>
#include <libxml/hash.h>
#include <memory>

namespace dom {

using namespace detail;

namespace {

constexpr char xsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

QUrl baseUrlOf(const QString &baseUrl)
{
    if (baseUrl.isEmpty())
        return QUrl::fromLocalFile(QDir::currentPath() + u'/');
    const QUrl url(baseUrl);
    return url.scheme().size() > 1 ? url : QUrl::fromLocalFile(QDir::current().absoluteFilePath(baseUrl));
}

ParseError schemaLoadError(const QString &location, const QString &why, const xmlNode *at)
{
    ParseError error;
    error.errorCode = XML_E_OBJECT_NOT_FOUND;
    error.url = location;
    error.reason = QStringLiteral("The schema \"%1\" cannot be loaded: %2").arg(location, why);
    error.line = at ? xmlGetLineNo(at) : 0;
    return error;
}

// The schemas a document names, found through the XML catalogs, then as local files, then
// through our http(s) fetcher under the read policy. What cannot be read is noted in unread.
class NamedSchemas
{
public:
    NamedSchemas(const QString &baseUrl, const xmlNode *root, QStringList &unread)
        : m_base(baseUrlOf(baseUrl))
        , m_root(root)
        , m_unread(unread)
    {}

    // Adds the schema at location for namespaceURI unless one is known for it already; false
    // when the schema was read and is not one.
    bool add(const QString &namespaceURI, const QString &location, bool madeFromEntityText,
             QList<SchemaSource> &sources)
    {
        for (const SchemaSource &known : sources)
            if (known.targetNamespace == namespaceURI)
                return true;
        const QString base = m_base.isLocalFile() ? m_base.toLocalFile() : m_base.toString();
        const QString address = catalog::locate(QString(), location, base);
        const net::FetchResult read = readLocated(address, madeFromEntityText);
        if (!read.ok) {
            m_unread.append(QStringLiteral("%1: %2").arg(location, read.error));
            return true;
        }
        try {
            sources.append(schemaSourcesOf(read.data, address, namespaceURI));
        } catch (const ComError &error) {
            m_error = schemaLoadError(location, error.description(), m_root);
            return false;
        }
        return true;
    }

    ParseError error() const { return m_error; }

private:
    QUrl m_base;
    const xmlNode *m_root;
    QStringList &m_unread;
    ParseError m_error;
};

// An xsi attribute's value, and whether an entity reference wrote part of it.
struct Hint
{
    QString value;
    bool madeFromEntityText = false;
};

Hint xsiAttribute(const xmlNode *element, const char *name)
{
    const xmlAttr *attribute = xmlHasNsProp(element, BAD_CAST name, BAD_CAST xsiNamespace);
    if (!attribute)
        return {};
    Hint hint;
    xmlChar *value = xmlNodeListGetString(element->doc, attribute->children, 1);
    hint.value = toQString(value);
    xmlFree(value);
    for (const xmlNode *part = attribute->children; part; part = part->next)
        hint.madeFromEntityText = hint.madeFromEntityText || part->type == XML_ENTITY_REF_NODE;
    return hint;
}

// The hints of the document element: xsi:schemaLocation pairs, xsi:noNamespaceSchemaLocation
// and namespaces declared as "x-schema:" followed by an XDR schema's location.
bool addNamedSchemas(NamedSchemas &named, const xmlNode *root, QList<SchemaSource> &sources)
{
    const Hint located = xsiAttribute(root, "schemaLocation");
    const QStringList pairs = located.value.simplified().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (!named.add(pairs[i], pairs[i + 1], located.madeFromEntityText, sources))
            return false;
    const Hint noNamespace = xsiAttribute(root, "noNamespaceSchemaLocation");
    if (!noNamespace.value.trimmed().isEmpty()
        && !named.add(QString(), noNamespace.value.trimmed(), noNamespace.madeFromEntityText, sources))
        return false;
    for (const xmlNs *declaration = root->nsDef; declaration; declaration = declaration->next) {
        const QString uri = toQString(declaration->href);
        if (uri.startsWith(u"x-schema:") && !named.add(uri, uri.mid(9), false, sources))
            return false;
    }
    return true;
}

// The sources compiled; a resource they include or import that cannot be read leaves the
// validity unknown (noted in unread, no schema).
Compilation compileReading(const QList<SchemaSource> &sources, QStringList &unread)
{
    QStringList missing;
    const LoadFailures failures([&](xmlParserCtxt *, const QString &address, const QString &why) {
        missing.append(QStringLiteral("%1: %2").arg(address, why));
    });
    Compilation compilation = compileSchemas(sources);
    if (!missing.isEmpty()) {
        unread.append(missing);
        return {};
    }
    return compilation;
}

bool declaresEntities(const xmlDtd *dtd)
{
    return dtd && dtd->entities && xmlHashSize(static_cast<xmlHashTable *>(dtd->entities)) > 0;
}

struct XmlDocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};

ParseError validateAgainstSchemas(const Document &document, xmlDoc *parsed, const ParseOptions &used,
                                  const Document::Reparse &reparse, QStringList &unread)
{
    const xmlNode *root = xmlDocGetRootElement(parsed);
    if (!root)
        return {};
    QList<SchemaSource> sources;
    if (document.schemas())
        sources = document.schemas()->sources();
    if (document.resolveExternals()) {
        NamedSchemas named(document.url(), root, unread);
        if (!addNamedSchemas(named, root, sources))
            return named.error();
    }
    if (sources.isEmpty() || !unread.isEmpty())
        return {};
    // Where no schema is for the root's namespace, a DTD may be its grammar; without one the
    // schemas judge it, and a root none of them declares is invalid.
    const QString rootNamespace = root->ns ? toQString(root->ns->href) : QString();
    if (std::none_of(sources.cbegin(), sources.cend(),
                     [&](const SchemaSource &source) { return source.targetNamespace == rootNamespace; })
        && (parsed->intSubset || parsed->extSubset))
        return {};
    const Compilation compilation = compileReading(sources, unread);
    if (!unread.isEmpty())
        return {};
    if (!compilation.schema)
        return compilation.error;
    // libxml2's schema validator stops at entity references: give it the text with them replaced.
    if (!declaresEntities(parsed->intSubset) && !declaresEntities(parsed->extSubset))
        return compilation.schema->validate(parsed);
    ParseOptions options = used;
    options.validate = false;
    options.substituteEntities = true;
    ParseOutcome expanded = reparse(options);
    if (!expanded.doc)
        return expanded.error;
    const std::unique_ptr<xmlDoc, XmlDocFree> owner(expanded.doc);
    return compilation.schema->validate(expanded.doc);
}

} // namespace

ParseError Document::validateParsed(_xmlDoc *parsed, const ParseOptions &used, const Reparse &reparse,
                                    QStringList &unread) const
{
    return validateAgainstSchemas(*this, parsed, used, reparse, unread);
}

ParseError Document::validate(QStringList *unread) const
{
    const ExternalReadScope reads;
    const QByteArray image = saveBytes();
    ParseOptions options;
    options.resolveExternals = m_resolveExternals;
    const QUrl base = baseUrlOf(m_url);
    const QString baseUrl = m_url.isEmpty() ? QString() : base.isLocalFile() ? base.toLocalFile() : base.toString();
    const auto parse = [&](const ParseOptions &again) { return parseBytes(image, baseUrl, again); };
    ParseOutcome outcome = parse(options);
    QStringList missing = outcome.unread;
    const auto told = [&](const ParseError &error) {
        if (unread)
            *unread = missing;
        return error;
    };
    if (!outcome.doc)
        return told(outcome.error);
    const std::unique_ptr<xmlDoc, XmlDocFree> owner(outcome.doc);
    if (!missing.isEmpty())
        return told({});
    return told(validateAgainstSchemas(*this, outcome.doc, options, parse, missing));
}

} // namespace dom
