/*
 * Loads the rows that an annotated schema maps out of an XML document into database tables. Both
 * Execute overloads hand run a callback; run builds the schema, opens the transaction when asked,
 * and logs a dom::ComError before raising it again. Inside the callback, loadElement walks the
 * document recursively, using a plan per mapped element and a writer per table, both cached for
 * one run. Plans point into the schema and at the writers, so they are useless once either is
 * gone. Tables must exist before the first plan is made, and writers must be flushed before the
 * commit.
 */
#include "xmlutil/data/BulkLoader.h"

#include "platform/db/Failure.h"
#include "platform/db/Tables.h"
#include "platform/dom/ChildStream.h"
#include "platform/dom/ComError.h"
#include "platform/dom/ElementView.h"
#include "platform/files/FileSave.h"
#include "xmlutil/data/MappingSchema.h"
#include "xmlutil/data/XsdValues.h"

#include <QXmlStreamWriter>

long BulkLoader::Execute(const QString &schemaFile, const QString &dataFile)
{
    return run(schemaFile, [&](const MappingSchema &schema) {
        // A file is read one child of its document element at a time, in the memory of one
        // child; read whole only when its document element fills a row of its own (its
        // children's rows need it) or it has a DTD.
        dom::ChildStream stream(dataFile);
        // Drops a namespace prefix: for "x:Root" indexOf gives 1 and mid(2) leaves "Root"; without
        // a colon it gives -1, so mid(0) keeps the whole name.
        const QString rootName = stream.rootName();
        const MappedElement *top = schema.globalElement(rootName.mid(rootName.indexOf(u':') + 1));
        if (stream.hasDoctype() || (top && !top->constant)) {
            const dom::DocumentPtr doc = dom::Document::create();
            doc->setValidateOnParse(false);
            if (!doc->load(dataFile))
                db::fail(QStringLiteral("The data file '%1' cannot be read: %2")
                             .arg(dataFile, doc->parseError().reason.trimmed()));
            load(schema, doc);
            return;
        }
        if (SchemaGen)
            createTables(schema);
        while (const dom::ElementView child = stream.next())
            loadChild(schema, top, child);
        flushWriters();
    });
}

long BulkLoader::Execute(const QString &schemaFile, const dom::DocumentPtr &data)
{
    return run(schemaFile, [&](const MappingSchema &schema) {
        if (!data || !data->documentElement())
            db::fail(QStringLiteral("The document to load has no root element"));
        load(schema, data);
    });
}

long BulkLoader::run(const QString &schemaFile, const std::function<void(const MappingSchema &)> &loadRows)
{
    // Leftovers of an earlier run must go first: plans are keyed by the address of a schema
    // element, and a new schema could reuse an old address.
    m_plans.clear();
    m_writers.clear();
    try {
        if (!ConnectionCommand)
            db::fail(QStringLiteral("The bulk load has no connection"));
        const MappingSchema schema(schemaFile);
        if (Transaction) {
            db::Transaction transaction(ConnectionCommand);
            loadRows(schema);
            // The writers are released before the commit, so their prepared statements are gone
            // when the transaction ends. Plans go first because they hold bare pointers to the
            // writers.
            m_plans.clear();
            m_writers.clear();
            transaction.commit();
        } else {
            loadRows(schema);
        }
        m_plans.clear();
        m_writers.clear();
        return 0;
    } catch (const dom::ComError &error) {
        m_plans.clear();
        m_writers.clear();
        writeErrorLog(error.description());
        throw;
    }
}

void BulkLoader::load(const MappingSchema &schema, const dom::DocumentPtr &data)
{
    if (SchemaGen)
        createTables(schema);
    const dom::ElementView root(data->documentElement());
    const MappedElement *top = schema.globalElement(QString::fromUtf8(root.localName()));
    if (top && !top->constant) {
        loadElement(root, *top, nullptr, nullptr);
    } else {
        for (dom::ElementView child = root.firstChildElement(); child; child = child.nextSiblingElement())
            loadChild(schema, top, child);
    }
    flushWriters();
}

// A child of a document element that fills no row: by that element's declaration when the
// schema declares it (it only wraps its children), else as a global element of its own.
void BulkLoader::loadChild(const MappingSchema &schema, const MappedElement *top, const dom::ElementView &child)
{
    // With a declared root, a child that the declaration does not map is skipped, not tried as a
    // global element. No parent row is passed, so a child that fills a row and carries a
    // relationship is refused by setParentKeys.
    if (top) {
        const ElementPlan &plan = planOf(*top);
        const auto it =
            plan.childElements.constFind(QByteArray::fromRawData(child.localName().data(), child.localName().size()));
        if (it != plan.childElements.cend())
            loadElement(child, *it->element, nullptr, it->relationship);
    } else if (const MappedElement *element = schema.globalElement(QString::fromUtf8(child.localName()))) {
        loadElement(child, *element, nullptr, nullptr);
    }
}

void BulkLoader::flushWriters()
{
    for (const db::TableWriterPtr &writer : std::as_const(m_writers))
        writer->flush();
}

void BulkLoader::createTables(const MappingSchema &schema)
{
    const bool sqlite = ConnectionCommand->driverName() == QLatin1String("QSQLITE");
    QStringList order;
    QHash<QString, QList<db::ColumnDefinition>> tables;
    auto addColumn = [&](const QString &table, const db::ColumnDefinition &column) {
        if (!tables.contains(table))
            order.append(table);
        QList<db::ColumnDefinition> &columns = tables[table];
        // The first definition of a column wins, compared without case: once "Id" is there, a
        // later "ID" is dropped even if its type differs.
        for (const db::ColumnDefinition &existing : columns) {
            if (existing.name.compare(column.name, Qt::CaseInsensitive) == 0)
                return;
        }
        columns.append(column);
    };
    QHash<QString, QString> columnTypes; // "table\ncolumn" -> type, for the child keys
    for (const MappedElement *element : schema.elements()) {
        if (element->constant)
            continue;
        for (const MappedColumn &column : element->columns) {
            const QString type =
                column.sqlType.isEmpty() ? xsdvalues::sqlTypeOf(column.xsdType, sqlite) : column.sqlType;
            addColumn(element->table, {column.column, type, SGUseID && column.isId});
            columnTypes.insert(element->table + QLatin1Char('\n') + column.column, type);
        }
        // A mapped element without columns of its own still gets an entry, since the relationships
        // below may give its table key columns.
        if (!tables.contains(element->table)) {
            order.append(element->table);
            tables.insert(element->table, {});
        }
    }
    // This second pass needs the column types gathered above, because a child key takes the type
    // of the parent column it refers to. If Order.Id is INTEGER and Item.OrderId points to it,
    // Item gains OrderId as INTEGER, unless Item already maps that column. A parent key without a
    // known type falls back to TEXT.
    for (const MappedElement *element : schema.elements()) {
        for (const MappedChild &child : element->children) {
            if (!child.relationship)
                continue;
            const MappedRelationship &r = *child.relationship;
            for (qsizetype i = 0; i < r.childKeys.size(); ++i) {
                const QString type =
                    columnTypes.value(r.parent + QLatin1Char('\n') + r.parentKeys[i], QStringLiteral("TEXT"));
                addColumn(r.child, {r.childKeys[i], type, false});
            }
        }
    }
    for (const QString &table : order) {
        if (tables.value(table).isEmpty())
            continue;
        const QString existing = db::findTable(ConnectionCommand, table);
        if (!existing.isEmpty())
            db::dropTable(ConnectionCommand, existing);
        db::createTable(ConnectionCommand, table, tables.value(table));
    }
}

// Worked out once per mapped element: where each value of its rows comes from and goes to.
const BulkLoader::ElementPlan &BulkLoader::planOf(const MappedElement &element)
{
    auto found = m_plans.find(&element);
    if (found != m_plans.end())
        return found->second;
    ElementPlan plan;
    // Constant elements need this part too: they fill no row, but loadElement still descends
    // through them.
    for (auto it = element.children.cbegin(); it != element.children.cend(); ++it)
        plan.childElements.insert(it.key().toUtf8(), it.value());
    if (!element.constant) {
        plan.writer = &writerFor(element.table);
        for (const MappedColumn &column : element.columns) {
            // The position in plan.columns is also the position in Row::values, so the two must
            // stay in step.
            const int index = int(plan.columns.size());
            plan.columns.push_back({&column, xsdvalues::kindOf(column.xsdType),
                                    column.xsdType != QLatin1String("string"),
                                    plan.writer->columnIndex(column.column)});
            if (plan.columns.back().writerColumn < 0)
                db::fail(QStringLiteral("The table '%1' has no column named '%2'").arg(element.table, column.column));
            QHash<QByteArray, int> &byName = column.attribute ? plan.attributes : plan.children;
            if (!byName.contains(column.xmlName.toUtf8()))
                byName.insert(column.xmlName.toUtf8(), index);
            if (!plan.byColumnName.contains(column.column))
                plan.byColumnName.insert(column.column, index);
        }
    }
    // References into an unordered_map survive a rehash, and loadElement relies on that: it holds
    // its plan while deeper calls add plans of their own.
    return m_plans.emplace(&element, std::move(plan)).first->second;
}

namespace {

// A name of the document as a key of the plan's tables, without a copy.
QByteArray keyOf(QByteArrayView name)
{
    // The key borrows the name's bytes, so it may serve a lookup while they exist but must not be
    // stored.
    return QByteArray::fromRawData(name.data(), name.size());
}

} // namespace

// Writes the element's own row first and then recurses, so a parent's row reaches its writer
// before those of its children. A constant element adds no row and passes on the one it was given:
// in Customer > Orders > Order with Orders constant, Order sees Customer's row as its parent. The
// row can live on the stack because the children are finished before this call returns.
void BulkLoader::loadElement(const dom::ElementView &node, const MappedElement &element, const Row *parent,
                             const MappedRelationship *relationship)
{
    const ElementPlan &plan = planOf(element);
    Row row{&element, &plan, {}};
    const Row *context = parent;
    if (!element.constant) {
        row.values.resize(plan.columns.size());
        const auto take = [&](int index, const QString &text) {
            const ElementPlan::Column &column = plan.columns[size_t(index)];
            QVariant &value = row.values[size_t(index)];
            // For an integer type " 42 " is converted from "42", while a string keeps its blanks.
            // An invalid result means the text does not fit the type, which ends the load.
            value = xsdvalues::typedValue(column.trim ? text.trimmed() : text, column.kind);
            if (!value.isValid())
                db::fail(QStringLiteral("'%1' in %2/%3 is not a value of the type %4")
                             .arg(text, node.qualifiedName(), column.column->xmlName, column.column->xsdType));
        };
        if (!plan.attributes.isEmpty()) {
            // Attributes without a prefix, as the columns name them.
            for (dom::ElementView::Attribute attribute = node.firstAttribute(); attribute;
                 attribute = attribute.next()) {
                const auto it = plan.attributes.constFind(keyOf(attribute.localName()));
                if (it != plan.attributes.cend() && !attribute.hasPrefix())
                    take(*it, attribute.value());
            }
        }
        if (!plan.children.isEmpty()) {
            // The first child element of a column's name gives its value.
            for (dom::ElementView child = node.firstChildElement(); child; child = child.nextSiblingElement()) {
                // A value that take has stored is valid, so a valid entry shows that this name was
                // already met.
                const auto it = plan.children.constFind(keyOf(child.localName()));
                if (it != plan.children.cend() && !row.values[size_t(*it)].isValid())
                    take(*it, child.text());
            }
        }
        db::TableWriter &writer = *plan.writer;
        writer.addNew();
        for (size_t i = 0; i < plan.columns.size(); ++i) {
            if (row.values[i].isValid())
                writer.setValue(plan.columns[i].writerColumn, row.values[i]);
        }
        // The keys go in after the element's own values, so if both name one column the parent's
        // value is set last. They must precede update, which completes the row.
        if (relationship)
            setParentKeys(writer, element, parent, *relationship);
        writer.update();
        context = &row;
    }
    // This walk is separate from the one for column values, so one child can serve as both. A
    // child that is not mapped is skipped with everything below it.
    for (dom::ElementView child = node.firstChildElement(); child; child = child.nextSiblingElement()) {
        const auto it = plan.childElements.constFind(keyOf(child.localName()));
        if (it != plan.childElements.cend())
            loadElement(child, *it->element, context, it->relationship);
    }
}

// A child row takes its parent row's key values through the relationship that joins them.
void BulkLoader::setParentKeys(db::TableWriter &writer, const MappedElement &element, const Row *parent,
                               const MappedRelationship &relationship)
{
    if (!parent || !parent->element || parent->element->table != relationship.parent
        || relationship.child != element.table)
        db::fail(QStringLiteral("The relationship '%1' does not join '%2' to the element around it")
                     .arg(relationship.name, element.table));
    // The two key lists are paired by position. With parentKeys {Id} and childKeys {OrderId}, a
    // parent row whose Id is 7 sets OrderId to 7; a parent row without an Id stops the load before
    // the child row is completed.
    for (qsizetype i = 0; i < relationship.parentKeys.size(); ++i) {
        const QString &key = relationship.parentKeys[i];
        const int index = parent->plan->byColumnName.value(key, -1);
        if (index < 0 || !parent->values[size_t(index)].isValid())
            db::fail(QStringLiteral("A row of '%1' has no value for '%2', which the rows of '%3' refer to")
                         .arg(relationship.parent, key, element.table));
        writer.setValue(relationship.childKeys[i], parent->values[size_t(index)]);
    }
}

// Elements mapped to the same table share one writer, made on first use. The hash holds shared
// pointers, so the returned reference stays good when the hash grows.
db::TableWriter &BulkLoader::writerFor(const QString &table)
{
    db::TableWriterPtr &writer = m_writers[table];
    if (!writer)
        writer = std::make_shared<db::TableWriter>(ConnectionCommand, table);
    return *writer;
}

void BulkLoader::writeErrorLog(const QString &description) const
{
    if (ErrorLogFile.isEmpty())
        return;
    // The log is composed in memory and saved in one call; mode 0600 lets only the file's owner
    // read and write it.
    QByteArray log;
    QXmlStreamWriter xml(&log);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Result"));
    xml.writeAttribute(QStringLiteral("State"), QStringLiteral("FAILED"));
    xml.writeStartElement(QStringLiteral("Error"));
    xml.writeTextElement(QStringLiteral("Description"), description);
    xml.writeTextElement(QStringLiteral("Source"), QStringLiteral("Lexara bulk loader"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The load's own failure is what the caller reports; the log is written where it can be.
    files::saveWhole(ErrorLogFile, log, 0600);
}
