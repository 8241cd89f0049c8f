#include "platform/db/TableWriter.h"

#include "platform/db/Failure.h"
#include "platform/db/Tables.h"

#include <QSqlError>
#include <algorithm>
#include <iterator>

namespace db {

TableWriter::TableWriter(const ConnectionPtr &connection, const QString &table)
    : m_connection(connection), m_table(table)
{
    if (!m_connection)
        fail(QStringLiteral("No database connection"));
    m_columns = columnNames(m_connection, table);
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i], i);
    m_row.resize(size_t(m_columns.size()));
    // Several rows per INSERT where every database of the kind takes it, within the limits on
    // bound values.
    const QString driver = m_connection->driverName();
    if (driver == QLatin1String("QSQLITE") || driver == QLatin1String("QPSQL"))
        m_batchSize = std::max(1, std::min(100, 30000 / int(m_columns.size())));
}

TableWriter::~TableWriter()
{
    // Never written here: after a failure the transaction may be gone, and rows written now
    // would outlive its rollback.
    if (m_batchRows > 0)
        qWarning("%d rows of the table '%s' were never flushed and are dropped", m_batchRows, qPrintable(m_table));
}

QSqlQuery &TableWriter::statementFor(int rows)
{
    std::unique_ptr<QSqlQuery> &statement = m_statements[rows];
    if (statement)
        return *statement;
    QStringList names;
    for (const QString &column : m_columns)
        names.append(m_connection->quoteIdentifier(column));
    const QString marks = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    const QString sql = QStringLiteral("INSERT INTO ") + m_connection->quoteIdentifier(m_table) + QStringLiteral(" (")
        + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") + QStringList(rows, marks).join(u',');
    statement = std::make_unique<QSqlQuery>(m_connection->database());
    if (!statement->prepare(sql)) {
        const QSqlError error = statement->lastError();
        statement.reset();
        fail(QStringLiteral("Cannot add rows to the table '%1'").arg(m_table), error);
    }
    return *statement;
}

void TableWriter::writeBatch()
{
    if (m_batchRows == 0)
        return;
    QSqlQuery &insert = statementFor(m_batchRows);
    for (size_t i = 0; i < m_batch.size(); ++i)
        insert.bindValue(int(i), m_batch[i]);
    const int rows = m_batchRows;
    m_batch.clear();
    m_batchRows = 0;
    if (!insert.exec())
        fail(QStringLiteral("Cannot add rows to the table '%1'").arg(m_table), insert.lastError());
    m_written += rows;
}

void TableWriter::addNew()
{
    if (!supportsAddNew())
        fail(QStringLiteral("The database '%1' is read-only").arg(m_connection->catalogName()));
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
    m_pending = false;
    std::move(m_row.begin(), m_row.end(), std::back_inserter(m_batch));
    m_row.assign(m_columns.size(), QVariant());
    if (++m_batchRows >= m_batchSize)
        writeBatch();
}

void TableWriter::flush()
{
    update();
    writeBatch();
}

} // namespace db
