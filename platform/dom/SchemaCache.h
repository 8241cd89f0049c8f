#pragma once

#include "Handles.h"
#include "RefCounted.h"

#include <QList>
#include <QPair>
#include <QString>

namespace dom {

class SchemaCache;
using SchemaCachePtr = Ptr<SchemaCache>;

// A collection of schema documents keyed by namespace URI (IXMLDOMSchemaCollection).
// It holds the schemas; compiling them and validating documents against them belongs to the
// schema layer, which plugs in through Document::setSchemaValidator.
class SchemaCache : public RefCounted
{
public:
    static SchemaCachePtr create() { return SchemaCachePtr(new SchemaCache()); }

    // Adds or replaces the schema of a namespace.
    void add(const QString &namespaceURI, const DocumentPtr &schema);
    DocumentPtr get(const QString &namespaceURI) const;
    void remove(const QString &namespaceURI);
    long length() const { return static_cast<long>(m_entries.size()); }
    QString namespaceURI(long index) const;

private:
    SchemaCache() = default;
    QList<QPair<QString, DocumentPtr>> m_entries;
};

} // namespace dom
