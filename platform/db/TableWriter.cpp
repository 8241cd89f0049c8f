#include "platform/db/TableWriter.h"

#include "platform/db/Failure.h"
#include "platform/db/Tables.h"

#include <QSqlError>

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
}

void TableWriter::prepare()
{
    QStringList names;
    QStringList marks;
    for (const QString &column : m_columns) {
        names.append(m_connection->quoteIdentifier(column));
        marks.append(QStringLiteral("?"));
    }
    m_insert = std::make_unique<QSqlQuery>(m_connection->database());
    const QString sql = QStringLiteral("INSERT INTO ") + m_connection->quoteIdentifier(m_table) + QStringLiteral(" (")
        + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
        + QLatin1Char(')');
    if (!m_insert->prepare(sql))
        fail(QStringLiteral("Cannot add rows to the table '%1'").arg(m_table), m_insert->lastError());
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
    if (!m_insert)
        prepare();
    for (int i = 0; i < int(m_row.size()); ++i)
        m_insert->bindValue(i, m_row[size_t(i)]);
    m_pending = false;
    if (!m_insert->exec())
        fail(QStringLiteral("Cannot add a row to the table '%1'").arg(m_table), m_insert->lastError());
    ++m_written;
}

} // namespace db
