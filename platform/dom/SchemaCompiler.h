#pragma once

#include "platform/dom/ParseError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <libxml/tree.h>
#include <memory>

struct _xmlSchema;

namespace dom::detail {

// One XML Schema to compile: its text and the place its relative includes resolve against.
struct SchemaSource
{
    QString targetNamespace;
    QByteArray text;
    QString url;                    // empty for a schema that lives only in memory
    QStringList importedNamespaces; // by imports that name a location
};

// The XSD form of a schema document's image: the schema itself, or an XDR's translation (its
// element types put in namespaceURI, one schema for each further namespace it names). Raises
// ComError when an XDR cannot be translated.
QList<SchemaSource> schemaSourcesOf(const QByteArray &image, const QString &url, const QString &namespaceURI);

// Several sources compiled into one schema; the first source of a namespace wins.
class CompiledSchema
{
public:
    explicit CompiledSchema(_xmlSchema *schema) : m_schema(schema) {}
    ~CompiledSchema();
    CompiledSchema(const CompiledSchema &) = delete;
    CompiledSchema &operator=(const CompiledSchema &) = delete;

    // The first validity error of a parsed document (errorCode 0: valid). The tree is only
    // read: no default attributes are added.
    ParseError validate(xmlDoc *doc) const;

private:
    _xmlSchema *m_schema;
};

struct Compilation
{
    std::shared_ptr<const CompiledSchema> schema; // null when it did not compile
    ParseError error;                             // the compiler's first error
};

// Compiles the sources into one schema; their includes and imports are read through the one
// entity loader (the XML catalogs, local files, then our fetcher).
Compilation compileSchemas(const QList<SchemaSource> &sources);

} // namespace dom::detail
