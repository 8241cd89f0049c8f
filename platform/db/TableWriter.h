#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// Adds rows to one table: one prepared INSERT naming every column, values always bound. A
// row is begun with addNew, filled by column name and written by update.
class TableWriter
{
public:
    TableWriter(const ConnectionPtr &connection, const QString &table);

    QString table() const { return m_table; }
    const QStringList &columns() const { return m_columns; }
    bool hasColumn(const QString &name) const { return m_index.contains(name); }
    // False for a database that cannot be written.
    bool supportsAddNew() const { return !m_connection->isReadOnly(); }

    // Begins a new row with every column null; a row begun before and not yet written is
    // written first.
    void addNew();
    // Sets a column of the new row; a name that is no column of the table raises.
    void setValue(const QString &column, const QVariant &value);
    void setValue(int column, const QVariant &value);
    int columnIndex(const QString &name) const { return m_index.value(name, -1); }
    // Writes the new row, if one is begun.
    void update();
    bool hasPendingRow() const { return m_pending; }
    qsizetype rowsWritten() const { return m_written; }

private:
    void prepare();

    ConnectionPtr m_connection;
    QString m_table;
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<QVariant> m_row;
    std::unique_ptr<QSqlQuery> m_insert;
    bool m_pending = false;
    qsizetype m_written = 0;
};

using TableWriterPtr = std::shared_ptr<TableWriter>;

} // namespace db
