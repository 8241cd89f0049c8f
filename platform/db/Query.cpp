#include "platform/db/Query.h"

#include "platform/db/Failure.h"
#include "platform/db/Tables.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

// SQLite hands back a value by what it stores (an integer for a boolean column, say); the
// snapshot gives every value its column's type where the two differ.
QVariant valueOfColumn(QVariant value, const QMetaType &columnType)
{
    if (value.isNull() || value.metaType() == columnType)
        return value;
    if (columnType.id() == QMetaType::Bool && value.canConvert(columnType))
        value.convert(columnType);
    return value;
}

// Exact numbers (numeric, decimal) come as the engine writes them, scale and all: 12.50, not
// the double 12.5.
void keepExactNumbers(QSqlQuery &query)
{
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

RecordSetPtr snapshot(QSqlQuery &query, qsizetype maxRecords, const QStringList &names = {})
{
    const QSqlRecord record = query.record();
    QList<Field> fields;
    std::vector<QMetaType> types;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        fields.append({names.size() == record.count() ? names[i] : field.name(), adoTypeOf(field)});
        types.push_back(field.metaType());
    }
    auto rows = std::make_shared<RecordSet>(fields);
    const int columns = record.count();
    while ((maxRecords <= 0 || rows->recordCount() < maxRecords) && query.next()) {
        std::vector<QVariant> values;
        values.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i)
            values.push_back(valueOfColumn(query.value(i), types[size_t(i)]));
        rows->appendRow(std::move(values));
    }
    if (query.lastError().isValid())
        fail(QStringLiteral("Cannot read the rows"), query.lastError());
    return rows;
}

} // namespace

RecordSetPtr readTable(const ConnectionPtr &connection, const QString &table, qsizetype maxRecords)
{
    if (!connection)
        fail(QStringLiteral("No database connection"));
    // SQLite's driver drops quotes and dots from the names it reports.
    const QStringList names =
        connection->driverName() == QLatin1String("QSQLITE") ? columnNames(connection, table) : QStringList();
    QSqlQuery query(connection->database());
    keepExactNumbers(query);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + connection->quoteIdentifier(table)))
        fail(QStringLiteral("Cannot read the table '%1'").arg(table), query.lastError());
    return snapshot(query, maxRecords, names);
}

RecordSetPtr readQuery(const ConnectionPtr &connection, const QString &sql, qsizetype maxRecords)
{
    if (!connection)
        fail(QStringLiteral("No database connection"));
    QSqlQuery query(connection->database());
    keepExactNumbers(query);
    if (!query.exec(sql))
        fail(QStringLiteral("The query failed"), query.lastError());
    if (!query.isSelect())
        fail(QStringLiteral("The query returned no records"));
    return snapshot(query, maxRecords);
}

} // namespace db
