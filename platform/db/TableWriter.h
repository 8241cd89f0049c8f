#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace db {

// Adds rows to one table through prepared INSERTs naming every column, values always bound. A
// row is begun with addNew, filled by column name and finished by update. Finished rows are
// written in batches (many rows per statement where the database takes that: one round trip
// instead of a hundred); flush writes the rest. Call flush before committing: rows a writer
// still holds when it goes are dropped (after a failure that is what the rollback wants).
class TableWriter
{
public:
    TableWriter(const ConnectionPtr &connection, const QString &table);

    QString table() const { return m_table; }
    const QStringList &columns() const { return m_columns; }
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }
    // False for a database that cannot be written.
    bool supportsAddNew() const { return !m_connection->isReadOnly(); }

    // Begins a new row with every column null; a row begun before and not yet written is
    // written first.
    void addNew();
    // Sets a column of the new row; a name that is no column of the table raises.
    void setValue(const QString &column, const QVariant &value);
    void setValue(int column, const QVariant &value);
    // The column of that name, else the first whose name differs only in letter case (tables
    // made here never hold two such names), else -1.
    int columnIndex(const QString &name) const;
    // Finishes the new row, if one is begun; it is written with its batch.
    void update();
    // Finishes the new row and writes every finished row.
    void flush();
    bool hasPendingRow() const { return m_pending; }
    qsizetype rowsWritten() const { return m_written; }
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

private:
    QSqlQuery &statementFor(int rows);
    QStringList postgresColumnTypes() const;
    QString postgresArray(const std::vector<QVariant> &batch, int column, int width) const;
    void writeBatch();

    ConnectionPtr m_connection;
    QString m_table;
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<QVariant> m_row;
    std::vector<QVariant> m_batch; // finished rows not yet written, one after the other
    int m_batchRows = 0;
    int m_batchSize = 1;
    std::map<int, std::unique_ptr<QSqlQuery>> m_statements; // by rows per statement
    QStringList m_columnTypes;                              // PostgreSQL's, for its array form
    bool m_pending = false;
    qsizetype m_written = 0;
};

using TableWriterPtr = std::shared_ptr<TableWriter>;

} // namespace db
