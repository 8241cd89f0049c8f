#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QStringList>

namespace db {

// The user table or view of that name as the database spells it: the exact name on servers
// that tell letter cases apart (PostgreSQL), else any letter case. Empty when there is none.
QString findTable(const ConnectionPtr &connection, const QString &name);
// The columns of a table, exactly as the database names them (Qt's own reading drops quotes
// and dots from names, and builds SQL from the table name). Raises for a missing table.
QStringList columnNames(const ConnectionPtr &connection, const QString &table);
// True for a name of the database's own tables (and SQLite's "sqlite_" names).
bool isSystemTable(const ConnectionPtr &connection, const QString &name);
void dropTable(const ConnectionPtr &connection, const QString &name);
// The type of a text column whose longest value has that many characters: up to 255
// characters where they fit, else the database's long text ("TEXT", which SQLite, PostgreSQL
// and most servers take).
QString textColumnType(const ConnectionPtr &connection, qsizetype longest = 0);
// A table of nullable text columns (up to 255 characters), led by an integer primary-key
// column when keyColumn is given; `types` (by column name in lower case) gives columns another
// type. Column names that repeat (in any letter case) are taken once.
void createTextTable(const ConnectionPtr &connection, const QString &name, const QStringList &columns,
                     const QString &keyColumn, const QHash<QString, QString> &types = {});

struct ColumnDefinition
{
    QString name;
    QString sqlType; // as the database spells it, checked by isSafeSqlType
    bool primaryKey = false;
};
// A table of typed columns (the bulk loader's).
void createTable(const ConnectionPtr &connection, const QString &name, const QList<ColumnDefinition> &columns);
// A type name such as "INTEGER", "VARCHAR(40)" or "NUMERIC(10, 2)": words and one size.
bool isSafeSqlType(const QString &type);

// Runs one statement of the layer's own (no values inside).
void execute(const ConnectionPtr &connection, const QString &sql, const QString &action);

} // namespace db
