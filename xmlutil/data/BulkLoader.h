#pragma once

#include "platform/db/Connection.h"
#include "platform/db/TableWriter.h"
#include "platform/dom/Dom.h"
#include "xmlutil/data/MappingSchema.h"
#include "xmlutil/data/XsdValues.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dom {
class ElementView;
}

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

    // 0 on success; a failure raises dom::ComError. A data file is read as it is loaded, one
    // child of its document element at a time, never held whole.
    long Execute(const QString &schemaFile, const dom::DocumentPtr &data);
    long Execute(const QString &schemaFile, const QString &dataFile);

private:
    // Where the values of one mapped element's rows come from and go to.
    struct ElementPlan
    {
        struct Column
        {
            const MappedColumn *column;
            xsdvalues::Kind kind;
            bool trim; // every type but a string is read without the blanks around it
            int writerColumn;
        };
        db::TableWriter *writer = nullptr;
        std::vector<Column> columns;                  // the element's columns, in order
        QHash<QByteArray, int> attributes;            // XML name -> column (the first of a name)
        QHash<QByteArray, int> children;              // child element name -> column (the first)
        QHash<QString, int> byColumnName;             // table column -> column, for children's keys
        QHash<QByteArray, MappedChild> childElements; // the mapped child elements, by local name
    };
    struct Row
    {
        const MappedElement *element = nullptr;
        const ElementPlan *plan = nullptr;
        std::vector<QVariant> values; // per column; an invalid value where the element has none
    };

    long run(const QString &schemaFile, const std::function<void(const MappingSchema &)> &loadRows);
    void load(const MappingSchema &schema, const dom::DocumentPtr &data);
    void loadChild(const MappingSchema &schema, const MappedElement *top, const dom::ElementView &child);
    void flushWriters();
    void createTables(const MappingSchema &schema);
    const ElementPlan &planOf(const MappedElement &element);
    void loadElement(const dom::ElementView &node, const MappedElement &element, const Row *parent,
                     const MappedRelationship *relationship);
    static void setParentKeys(db::TableWriter &writer, const MappedElement &element, const Row *parent,
                              const MappedRelationship &relationship);
    db::TableWriter &writerFor(const QString &table);
    void writeErrorLog(const QString &description) const;

    QHash<QString, db::TableWriterPtr> m_writers;
    std::unordered_map<const MappedElement *, ElementPlan> m_plans;
};

using BulkLoaderPtr = std::shared_ptr<BulkLoader>;
