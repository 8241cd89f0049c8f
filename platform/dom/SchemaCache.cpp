#include "platform/dom/SchemaCache.h"

#include "platform/dom/Document.h"
#include "platform/dom/Internal.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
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

// An unedited schema is compiled from its file, so that the compiler's lines are the file's.
QByteArray imageOf(const Document &schema)
{
    QFile file(schema.unchangedFile());
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly))
        return file.readAll();
    return schema.saveBytes();
}

// The compiler's text with the schema file it is about and the line there.
[[noreturn]] void failCompilation(const ParseError &error)
{
    QStringList where;
    if (!error.url.isEmpty())
        where.append(QStringLiteral("schema \"%1\"")
                         .arg(QUrl(error.url).isLocalFile() ? QUrl(error.url).toLocalFile() : error.url));
    if (error.line > 0)
        where.append(QStringLiteral("line %1").arg(error.line));
    fail(E_FAIL, where.isEmpty() ? error.reason
                                 : QStringLiteral("%1 (%2)").arg(error.reason, where.join(QStringLiteral(", "))));
}

} // namespace

void SchemaCache::add(const QString &namespaceURI, const DocumentPtr &schema)
{
    if (!schema)
        fail(E_INVALIDARG, QStringLiteral("No schema document was given."));
    Entry entry{namespaceURI, schema, schemaSourcesOf(imageOf(*schema), baseOf(*schema), namespaceURI)};
    if (m_validateOnLoad) {
        // A schema for another namespace could never validate what the key names; a schema
        // without a target namespace serves any key.
        const QString &target = entry.sources.first().targetNamespace;
        if (!target.isEmpty() && target != namespaceURI)
            fail(E_FAIL,
                 QStringLiteral("The target namespace \"%1\" of the schema does not match the namespace \"%2\".")
                     .arg(target, namespaceURI));
        compileAmongOthers(entry);
    }
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry &known) { return known.namespaceURI == namespaceURI; });
    if (same != m_entries.end())
        *same = entry;
    else
        m_entries.append(entry);
}

void SchemaCache::compileAmongOthers(const Entry &entry) const
{
    // With the others, which its imports may name; but not one for the same namespace, which
    // would be taken in its place.
    QSet<QString> own;
    for (const SchemaSource &source : entry.sources)
        own.insert(source.targetNamespace);
    QList<SchemaSource> together;
    for (const Entry &other : m_entries)
        if (other.namespaceURI != entry.namespaceURI)
            for (const SchemaSource &source : other.sources)
                if (!own.contains(source.targetNamespace))
                    together.append(source);
    together.append(entry.sources);
    const Compilation compilation = compileSchemas(together);
    if (!compilation.schema)
        failCompilation(compilation.error);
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
    for (const Entry &entry : m_entries)
        compileAmongOthers(entry);
}

QList<SchemaSource> SchemaCache::sources() const
{
    QList<SchemaSource> sources;
    for (const Entry &entry : m_entries)
        sources.append(entry.sources);
    return sources;
}

} // namespace dom
