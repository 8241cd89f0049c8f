/*
 * Gathers finished rows in one flat buffer and inserts them into a table batch by batch. The
 * driver settles the form at construction: a placeholder per value and several rows per statement
 * on SQLite, an array per column on PostgreSQL, one row per statement elsewhere. A caller goes
 * through addNew, setValue and update for each row; update moves the row into the buffer and has
 * it written once the batch is full. flush has to come last, since it alone sends a batch that is
 * not full. Prepared statements are kept by row count and used again.
 */
#include "platform/db/TableWriter.h"

#include "platform/db/Failure.h"
#include "platform/db/Tables.h"
#include "platform/db/ValueText.h"

#include <QSqlError>
#include <algorithm>
#include <iterator>

namespace db {

TableWriter::TableWriter(const ConnectionPtr &connection, const QString &table)
    : m_connection(connection)
    , m_table(table)
{
    if (!m_connection)
        fail(QStringLiteral("No database connection"));
    m_columns = columnNames(m_connection, table);
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i], i);
    m_row.resize(size_t(m_columns.size()));
    // Several rows per INSERT where every database of the kind takes it, within the limits on
    // bound values; PostgreSQL takes a batch as one array per column.
    const QString driver = m_connection->driverName();
    if (driver == QLatin1String("QPSQL")) {
        // The types without their sizes: the arrays are cast to them, and a cast would cut a
        // value that is too long where the insert refuses it.
        m_columnTypes = postgresColumnTypes();
        // The size is not tied to the number of columns: in the array form a statement binds one
        // value per column, however many rows it carries.
        m_batchSize = 2000;
    } else if (driver == QLatin1String("QSQLITE")) {
        // 12 columns would allow 30000 / 12 = 2500 rows, cut to 100; 500 columns give 60. Beyond
        // 30000 columns the division gives 0, which is raised to 1. The divisor is not 0, because
        // columnNames raises rather than return an empty list.
        m_batchSize = std::max(1, std::min(100, 30000 / int(m_columns.size())));
    }
}

QStringList TableWriter::postgresColumnTypes() const
{
    QSqlQuery query(m_connection->database());
    // Positive attnum leaves out PostgreSQL's system columns; dropped columns stay in the catalog
    // and have to be left out too.
    query.prepare(QStringLiteral("SELECT attname, format_type(atttypid, NULL) FROM pg_attribute "
                                 "WHERE attrelid = ?::regclass AND attnum > 0 AND NOT attisdropped ORDER BY attnum"));
    // The name is bound already quoted, because the cast to regclass reads its text as an
    // identifier and would fold an unquoted "Orders" to "orders".
    query.addBindValue(m_connection->quoteIdentifier(m_table));
    if (!query.exec())
        fail(QStringLiteral("Cannot read the columns of the table '%1'").arg(m_table), query.lastError());
    QHash<QString, QString> types;
    while (query.next())
        types.insert(query.value(0).toString(), query.value(1).toString());
    QStringList ordered;
    // unnest matches arrays to columns by position alone, so the types are put in the order of
    // m_columns.
    for (const QString &column : m_columns)
        ordered.append(types.value(column, QStringLiteral("text")));
    return ordered;
}

// Rows never flushed are not written here: after a failure the transaction may be gone, and
// rows written now would outlive its rollback.
TableWriter::~TableWriter() = default;

QSqlQuery &TableWriter::statementFor(int rows)
{
    // A new row count gets an empty entry, filled below. It is empty again if preparing fails, so
    // a later call prepares anew.
    std::unique_ptr<QSqlQuery> &statement = m_statements[rows];
    if (statement)
        return *statement;
    QStringList names;
    for (const QString &column : m_columns)
        names.append(m_connection->quoteIdentifier(column));
    // For 3 columns this is "(?,?,?)"; a statement for 2 rows repeats it as "(?,?,?),(?,?,?)".
    const QString marks = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    QString sql = QStringLiteral("INSERT INTO ") + m_connection->quoteIdentifier(m_table) + QStringLiteral(" (")
                  + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ")
                  + QStringList(rows, marks).join(u',');
    // The array form does not depend on the number of rows, so writeBatch asks for it under the
    // key 0 and one statement serves full and partial batches.
    if (!m_columnTypes.isEmpty()) {
        QStringList arrays;
        for (const QString &type : m_columnTypes)
            arrays.append(QStringLiteral("?::") + type + QStringLiteral("[]"));
        sql = QStringLiteral("INSERT INTO ") + m_connection->quoteIdentifier(m_table) + QStringLiteral(" (")
              + names.join(QStringLiteral(", ")) + QStringLiteral(") SELECT * FROM unnest(") + arrays.join(u',')
              + QLatin1Char(')');
    }
    statement = std::make_unique<QSqlQuery>(m_connection->database());
    if (!statement->prepare(sql)) {
        // The error is copied first, as reset destroys the query that holds it.
        const QSqlError error = statement->lastError();
        statement.reset();
        fail(QStringLiteral("Cannot add rows to the table '%1'").arg(m_table), error);
    }
    return *statement;
}

// One column of the batch as the text of a PostgreSQL array: every element quoted, NULL bare.
// PostgreSQL's text cannot hold NUL; such a value is refused by name, not cut where it stands.
QString TableWriter::postgresArray(const std::vector<QVariant> &batch, int column, int width) const
{
    QString array = QStringLiteral("{");
    // Steps from row to row within one column: column 1 of 3 reads the elements 1, 4, 7 and so on.
    for (size_t i = size_t(column); i < batch.size(); i += size_t(width)) {
        if (array.size() > 1)
            array += QLatin1Char(',');
        const QVariant &value = batch[i];
        // In quotes, NULL would be a four-letter text and not a null.
        if (value.isNull()) {
            array += QStringLiteral("NULL");
            continue;
        }
        // bytea's own input form, then escaped like any element, in one pass
        const QString text = value.metaType().id() == QMetaType::QByteArray
                                 ? QStringLiteral("\\x") + QString::fromLatin1(value.toByteArray().toHex())
                                 : lexicalText(value);
        array += QLatin1Char('"');
        for (const QChar c : text) {
            if (c.unicode() == 0)
                fail(QStringLiteral("A value for the column '%1' of the table '%2' holds the character NUL (U+0000), "
                                    "which PostgreSQL cannot store in text")
                         .arg(m_columns.at(column), m_table));
            // The array parser takes one backslash away, so the bytea text \x0a has to be written
            // as \\x0a to arrive whole.
            if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
                array += QLatin1Char('\\');
            array += c;
        }
        array += QLatin1Char('"');
    }
    return array + QLatin1Char('}');
}

void TableWriter::writeBatch()
{
    if (m_batchRows == 0)
        return;
    QSqlQuery &insert = statementFor(m_columnTypes.isEmpty() ? m_batchRows : 0);
    if (m_columnTypes.isEmpty()) {
        // The buffer lies row after row, just as the placeholders do: with 2 columns, position 2
        // is the first column of the second row.
        for (size_t i = 0; i < m_batch.size(); ++i)
            insert.bindValue(int(i), m_batch[i]);
    } else {
        const int width = int(m_columns.size());
        for (int column = 0; column < width; ++column)
            insert.bindValue(column, postgresArray(m_batch, column, width));
    }
    // The values are bound by now, so the buffer is emptied before the statement runs. A failed
    // batch is therefore not sent again by a later flush, and its rows are not counted as written.
    const int rows = m_batchRows;
    m_batch.clear();
    m_batchRows = 0;
    if (!insert.exec())
        fail(QStringLiteral("Cannot add rows to the table '%1'").arg(m_table), insert.lastError());
    m_written += rows;
}

int TableWriter::columnIndex(const QString &name) const
{
    // The exact spelling goes first, so that in a table holding both "Id" and "id" each can be
    // reached.
    const auto exact = m_index.constFind(name);
    if (exact != m_index.constEnd())
        return *exact;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TableWriter::addNew()
{
    if (!supportsAddNew())
        fail(QStringLiteral("The database '%1' is read-only").arg(m_connection->catalogName()));
    // Has to come before the row is cleared, or the values of an unfinished row would be lost.
    update();
    std::fill(m_row.begin(), m_row.end(), QVariant());
    m_pending = true;
}

void TableWriter::setValue(const QString &column, const QVariant &value)
{
    const int index = columnIndex(column);
    if (index < 0)
        fail(QStringLiteral("The table '%1' has no column named '%2'").arg(m_table, column));
    setValue(index, value);
}

void TableWriter::setValue(int column, const QVariant &value)
{
    if (!m_pending)
        fail(QStringLiteral("No new row was begun in the table '%1'").arg(m_table));
    m_row[size_t(column)] = value;
}

void TableWriter::update()
{
    if (!m_pending)
        return;
    // Cleared before anything is written: if writeBatch raises, the next update does not add the
    // same row again.
    m_pending = false;
    std::move(m_row.begin(), m_row.end(), std::back_inserter(m_batch));
    // The values were moved out, so the row is rebuilt with a null for each column.
    m_row.assign(m_columns.size(), QVariant());
    if (++m_batchRows >= m_batchSize)
        writeBatch();
}

void TableWriter::flush()
{
    // This may already fill and write the batch; writeBatch then finds no rows and returns.
    update();
    writeBatch();
}

} // namespace db
