#pragma once

#include "platform/dom/Handles.h"
#include "platform/dom/RefCounted.h"
#include "platform/dom/SchemaCompiler.h"

#include <QList>
#include <QString>

namespace dom {

class SchemaCache;
using SchemaCachePtr = Ptr<SchemaCache>;

// A collection of schema documents keyed by namespace URI (IXMLDOMSchemaCollection2).
// XDR schemas are kept in their XSD translation, their unprefixed element types in the key's
// namespace.
class SchemaCache : public RefCounted
{
public:
    static SchemaCachePtr create() { return SchemaCachePtr(new SchemaCache()); }

    // Adds the schema of a namespace, or replaces it in place. With validateOnLoad the schema is compiled
    // first, together with the cache's other schemas, which its imports may name: one that does not compile, or whose
    // target namespace is another, raises ComError with the compiler's text and leaves the cache as it was.
    void add(const QString &namespaceURI, const DocumentPtr &schema);
    DocumentPtr get(const QString &namespaceURI) const;
    void remove(const QString &namespaceURI);
    long length() const { return static_cast<long>(m_entries.size()); }
    QString namespaceURI(long index) const;

    bool validateOnLoad() const { return m_validateOnLoad; }
    void setValidateOnLoad(bool validate) { m_validateOnLoad = validate; }
    // Compiles every schema, each with the others; raises ComError with the compiler's text for
    // the first that fails.
    void validate() const;

    // The schemas in XSD form, in the order they were added.
    QList<detail::SchemaSource> sources() const;

private:
    struct Entry
    {
        QString namespaceURI;
        DocumentPtr schema;
        QList<detail::SchemaSource> sources; // the schema's own first
    };

    SchemaCache() = default;
    // Raises ComError naming the schema file and line of the compiler's first error.
    void compileAmongOthers(const Entry &entry) const;
    QList<Entry> m_entries;
    bool m_validateOnLoad = true;
};

} // namespace dom
