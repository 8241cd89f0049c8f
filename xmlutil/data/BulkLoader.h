#pragma once

#include "platform/db/Connection.h"
#include "platform/db/TableWriter.h"
#include "platform/dom/Dom.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

class MappingSchema;
struct MappedElement;
struct MappedRelationship;

// Our XML bulk loader: writes the rows an annotated mapping schema describes from a document
// into the connection's tables, parents before children, values bound, one prepared
// statement per table. With Transaction set (as it always is here) the whole load is one
// transaction: any failure rolls everything back, writes the error log and raises.
class BulkLoader
{
public:
    db::ConnectionPtr ConnectionCommand;
    QString ErrorLogFile;
    bool SchemaGen = false; // drop and create the mapped tables first
    bool SGUseID = false;   // with SchemaGen: an attribute of type xsd:ID becomes the primary key
    bool Transaction = true;

    // 0 on success; a failure raises dom::ComError.
    long Execute(const QString &schemaFile, const dom::DocumentPtr &data);
    long Execute(const QString &schemaFile, const QString &dataFile);

private:
    struct Row
    {
        const MappedElement *element = nullptr;
        QHash<QString, QVariant> values;
    };

    void load(const MappingSchema &schema, const dom::DocumentPtr &data);
    void createTables(const MappingSchema &schema);
    void loadElement(const dom::ElementPtr &node, const MappedElement &element, const Row *parent,
                     const MappedRelationship *relationship);
    db::TableWriter &writerFor(const QString &table);
    void writeErrorLog(const QString &description) const;

    QHash<QString, db::TableWriterPtr> m_writers;
};

using BulkLoaderPtr = std::shared_ptr<BulkLoader>;
