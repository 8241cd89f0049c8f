#include "xmlutil/data/BulkLoader.h"

#include "platform/db/Failure.h"
#include "platform/db/Tables.h"
#include "platform/dom/ComError.h"
#include "xmlutil/data/MappingSchema.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamWriter>
#include <limits>

namespace {

const QStringList integerTypes{QStringLiteral("int"),
                               QStringLiteral("integer"),
                               QStringLiteral("long"),
                               QStringLiteral("short"),
                               QStringLiteral("byte"),
                               QStringLiteral("unsignedInt"),
                               QStringLiteral("unsignedLong"),
                               QStringLiteral("unsignedShort"),
                               QStringLiteral("unsignedByte"),
                               QStringLiteral("nonNegativeInteger"),
                               QStringLiteral("positiveInteger"),
                               QStringLiteral("negativeInteger"),
                               QStringLiteral("nonPositiveInteger")};

// The column type SchemaGen gives an XML Schema type, in the spelling each database (and Qt's
// driver, which reads types back by name) understands.
QString sqlTypeOf(const QString &xsdType, bool sqlite)
{
    if (integerTypes.contains(xsdType))
        return sqlite || xsdType == QLatin1String("int") || xsdType == QLatin1String("short")
                       || xsdType == QLatin1String("byte") || xsdType == QLatin1String("unsignedShort")
                       || xsdType == QLatin1String("unsignedByte")
                   ? QStringLiteral("INTEGER")
                   : QStringLiteral("BIGINT");
    if (xsdType == QLatin1String("decimal"))
        return QStringLiteral("NUMERIC");
    if (xsdType == QLatin1String("double") || xsdType == QLatin1String("float"))
        return sqlite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
    if (xsdType == QLatin1String("boolean"))
        return QStringLiteral("BOOLEAN");
    if (xsdType == QLatin1String("date"))
        return QStringLiteral("DATE");
    if (xsdType == QLatin1String("time"))
        return QStringLiteral("TIME");
    if (xsdType == QLatin1String("dateTime"))
        return QStringLiteral("TIMESTAMP");
    if (xsdType == QLatin1String("hexBinary") || xsdType == QLatin1String("base64Binary"))
        return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    return QStringLiteral("TEXT");
}

double doubleOf(const QString &text, bool &ok)
{
    if (text == QLatin1String("INF"))
        return ok = true, std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-INF"))
        return ok = true, -std::numeric_limits<double>::infinity();
    if (text == QLatin1String("NaN"))
        return ok = true, std::numeric_limits<double>::quiet_NaN();
    return QLocale::c().toDouble(text, &ok);
}

// The text of an attribute or element as a value of its column's XML Schema type.
QVariant typedValue(const QString &raw, const MappedColumn &column, const QString &where)
{
    const QString &type = column.xsdType;
    const QString text = type == QLatin1String("string") ? raw : raw.trimmed();
    bool ok = true;
    QVariant value;
    if (integerTypes.contains(type)) {
        value = QLocale::c().toLongLong(text, &ok);
    } else if (type == QLatin1String("double") || type == QLatin1String("float")) {
        value = doubleOf(text, ok);
    } else if (type == QLatin1String("decimal")) {
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        ok = decimal.match(text).hasMatch();
        value = text;
    } else if (type == QLatin1String("boolean")) {
        ok = text == QLatin1String("true") || text == QLatin1String("false") || text == QLatin1String("1")
             || text == QLatin1String("0");
        value = text == QLatin1String("true") || text == QLatin1String("1");
    } else if (type == QLatin1String("date")) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        ok = date.isValid();
        value = date;
    } else if (type == QLatin1String("time")) {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        ok = time.isValid();
        value = time;
    } else if (type == QLatin1String("dateTime")) {
        const QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
        ok = stamp.isValid();
        value = stamp;
    } else if (type == QLatin1String("hexBinary")) {
        static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        ok = hex.match(text).hasMatch();
        value = QByteArray::fromHex(text.toLatin1());
    } else if (type == QLatin1String("base64Binary")) {
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = bool(decoded);
        value = decoded.decoded;
    } else {
        value = raw;
    }
    if (!ok)
        db::fail(QStringLiteral("'%1' in %2 is not a value of the type %3").arg(raw, where, type));
    return value;
}

dom::ElementPtr firstChildNamed(const dom::ElementPtr &element, const QString &name)
{
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == dom::NODE_ELEMENT && child->baseName() == name)
            return dom::ElementPtr(child);
    }
    return {};
}

QString attributeNamed(const dom::ElementPtr &element, const QString &name, bool &present)
{
    const dom::AttributePtr attribute = element->getAttributeNode(name);
    present = bool(attribute);
    return present ? attribute->value() : QString();
}

} // namespace

long BulkLoader::Execute(const QString &schemaFile, const QString &dataFile)
{
    const dom::DocumentPtr doc = dom::Document::create();
    doc->setValidateOnParse(false);
    if (!doc->load(dataFile)) {
        const QString reason = doc->parseError().reason.trimmed();
        writeErrorLog(reason);
        db::fail(QStringLiteral("The data file '%1' cannot be read: %2").arg(dataFile, reason));
    }
    return Execute(schemaFile, doc);
}

long BulkLoader::Execute(const QString &schemaFile, const dom::DocumentPtr &data)
{
    m_writers.clear();
    try {
        if (!ConnectionCommand)
            db::fail(QStringLiteral("The bulk load has no connection"));
        if (!data || !data->documentElement())
            db::fail(QStringLiteral("The document to load has no root element"));
        const MappingSchema schema(schemaFile);
        if (Transaction) {
            db::Transaction transaction(ConnectionCommand);
            load(schema, data);
            m_writers.clear();
            transaction.commit();
        } else {
            load(schema, data);
        }
        m_writers.clear();
        return 0;
    } catch (const dom::ComError &error) {
        m_writers.clear();
        writeErrorLog(error.description());
        throw;
    }
}

void BulkLoader::load(const MappingSchema &schema, const dom::DocumentPtr &data)
{
    if (SchemaGen)
        createTables(schema);
    const dom::ElementPtr root = data->documentElement();
    if (const MappedElement *element = schema.globalElement(root->baseName())) {
        loadElement(root, *element, nullptr, nullptr);
    } else {
        for (dom::NodePtr child = root->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() != dom::NODE_ELEMENT)
                continue;
            if (const MappedElement *element = schema.globalElement(child->baseName()))
                loadElement(dom::ElementPtr(child), *element, nullptr, nullptr);
        }
    }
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
            const QString type = column.sqlType.isEmpty() ? sqlTypeOf(column.xsdType, sqlite) : column.sqlType;
            addColumn(element->table, {column.column, type, SGUseID && column.isId});
            columnTypes.insert(element->table + QLatin1Char('\n') + column.column, type);
        }
        if (!tables.contains(element->table)) {
            order.append(element->table);
            tables.insert(element->table, {});
        }
    }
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

void BulkLoader::loadElement(const dom::ElementPtr &node, const MappedElement &element, const Row *parent,
                             const MappedRelationship *relationship)
{
    Row row;
    row.element = &element;
    const Row *context = parent;
    if (!element.constant) {
        for (const MappedColumn &column : element.columns) {
            bool present = false;
            QString text;
            if (column.attribute) {
                text = attributeNamed(node, column.xmlName, present);
            } else if (const dom::ElementPtr child = firstChildNamed(node, column.xmlName)) {
                present = true;
                text = child->text();
            }
            if (present)
                row.values.insert(column.column,
                                  typedValue(text, column, node->nodeName() + QLatin1Char('/') + column.xmlName));
        }
        if (relationship) {
            if (!parent || !parent->element || parent->element->table != relationship->parent
                || relationship->child != element.table)
                db::fail(QStringLiteral("The relationship '%1' does not join '%2' to the element around it")
                             .arg(relationship->name, element.table));
            for (qsizetype i = 0; i < relationship->parentKeys.size(); ++i) {
                const QString &key = relationship->parentKeys[i];
                if (!parent->values.contains(key))
                    db::fail(QStringLiteral("A row of '%1' has no value for '%2', which the rows of '%3' refer to")
                                 .arg(relationship->parent, key, element.table));
                row.values.insert(relationship->childKeys[i], parent->values.value(key));
            }
        }
        db::TableWriter &writer = writerFor(element.table);
        writer.addNew();
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
            writer.setValue(it.key(), it.value());
        writer.update();
        context = &row;
    }
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != dom::NODE_ELEMENT)
            continue;
        const auto it = element.children.constFind(child->baseName());
        if (it != element.children.constEnd())
            loadElement(dom::ElementPtr(child), *it->element, context, it->relationship);
    }
}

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
    // A new file put in place by rename: a link planted at the name is replaced, not followed.
    QSaveFile file(ErrorLogFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QXmlStreamWriter xml(&file);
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
    file.commit();
}
