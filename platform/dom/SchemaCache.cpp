#include "SchemaCache.h"

#include "Document.h"
#include "Internal.h"

namespace dom {

void SchemaCache::add(const QString &namespaceURI, const DocumentPtr &schema)
{
    if (!schema)
        detail::fail(E_INVALIDARG, QStringLiteral("No schema document was given."));
    remove(namespaceURI);
    m_entries.append({namespaceURI, schema});
}

DocumentPtr SchemaCache::get(const QString &namespaceURI) const
{
    for (const auto &entry : m_entries)
        if (entry.first == namespaceURI)
            return entry.second;
    return {};
}

void SchemaCache::remove(const QString &namespaceURI)
{
    m_entries.removeIf([&](const auto &entry) { return entry.first == namespaceURI; });
}

QString SchemaCache::namespaceURI(long index) const
{
    if (index < 0 || index >= m_entries.size())
        detail::fail(E_INVALIDARG, QStringLiteral("The index %1 is out of range.").arg(index));
    return m_entries[index].first;
}

} // namespace dom
