#include "platform/dom/SchemaCache.h"

#include "platform/dom/Document.h"
#include "platform/dom/Internal.h"

#include <QFileInfo>
#include <QUrl>

namespace dom {

using namespace detail;

namespace {

// Where a schema document's relative includes resolve: its own URL, made absolute.
QString baseOf(const Document &schema)
{
    const QString url = schema.url();
    if (url.isEmpty() || QUrl(url).scheme().size() > 1)
        return url;
    return QFileInfo(url).absoluteFilePath();
}

[[noreturn]] void failCompilation(const ParseError &error)
{
    QString description = error.reason;
    if (error.line > 0)
        description += QStringLiteral(" (line %1)").arg(error.line);
    fail(E_FAIL, description);
}

} // namespace

void SchemaCache::add(const QString &namespaceURI, const DocumentPtr &schema)
{
    if (!schema)
        fail(E_INVALIDARG, QStringLiteral("No schema document was given."));
    Entry entry{namespaceURI, schema, schemaSourceOf(schema->saveBytes(), baseOf(*schema), namespaceURI)};
    if (m_validateOnLoad) {
        // A schema for another namespace could never validate what the key names; a schema
        // without a target namespace serves any key.
        const QString &target = entry.source.targetNamespace;
        if (!target.isEmpty() && target != namespaceURI)
            fail(E_FAIL,
                 QStringLiteral("The target namespace \"%1\" of the schema does not match the namespace \"%2\".")
                     .arg(target, namespaceURI));
        const Compilation compilation = compileSchemas({entry.source});
        if (!compilation.schema)
            failCompilation(compilation.error);
    }
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry &known) { return known.namespaceURI == namespaceURI; });
    if (same != m_entries.end())
        *same = entry;
    else
        m_entries.append(entry);
}

DocumentPtr SchemaCache::get(const QString &namespaceURI) const
{
    for (const Entry &entry : m_entries)
        if (entry.namespaceURI == namespaceURI)
            return entry.schema;
    return {};
}

void SchemaCache::remove(const QString &namespaceURI)
{
    m_entries.removeIf([&](const Entry &entry) { return entry.namespaceURI == namespaceURI; });
}

QString SchemaCache::namespaceURI(long index) const
{
    if (index < 0 || index >= m_entries.size())
        detail::fail(E_INVALIDARG, QStringLiteral("The index %1 is out of range.").arg(index));
    return m_entries[index].namespaceURI;
}

void SchemaCache::validate() const
{
    for (const Entry &entry : m_entries) {
        const Compilation compilation = compileSchemas({entry.source});
        if (!compilation.schema)
            failCompilation(compilation.error);
    }
}

QList<SchemaSource> SchemaCache::sources() const
{
    QList<SchemaSource> sources;
    for (const Entry &entry : m_entries)
        sources.append(entry.source);
    return sources;
}

} // namespace dom
