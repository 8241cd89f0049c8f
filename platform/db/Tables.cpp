/*
 * Looks up, describes, creates and drops tables with SQL put together as text, since identifiers
 * and types cannot be bound as values. Names therefore pass through the connection's
 * quoteIdentifier, and column types through isSafeSqlType. createTextTable only turns a list of
 * names into column definitions; createTable builds the statement from them. Creating and dropping
 * both end in execute, which raises with the caller's message and the database's error. Where
 * databases differ, the driver name picks the branch.
 */
#include "platform/db/Tables.h"

#include "platform/db/Failure.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

bool namesAreCaseSensitive(const ConnectionPtr &connection)
{
    return connection->driverName() == QLatin1String("QPSQL");
}

} // namespace

QString textColumnType(const ConnectionPtr &connection, qsizetype longest)
{
    constexpr qsizetype ShortText = 255;
    // The limit is inclusive: 255 characters still give VARCHAR(255), 256 give TEXT. SQLite does
    // not enforce a declared length, so it gets TEXT for any.
    return connection->driverName() == QLatin1String("QSQLITE") || longest > ShortText ? QStringLiteral("TEXT")
                                                                                       : QStringLiteral("VARCHAR(255)");
}

void execute(const ConnectionPtr &connection, const QString &sql, const QString &action)
{
    QSqlQuery query(connection->database());
    if (!query.exec(sql))
        fail(action, query.lastError());
}

QStringList columnNames(const ConnectionPtr &connection, const QString &table)
{
    const bool sqlite = connection->driverName() == QLatin1String("QSQLITE");
    QSqlQuery query(connection->database());
    const QString quoted = connection->quoteIdentifier(table);
    const QString sql = sqlite ? QStringLiteral("PRAGMA table_info(") + quoted + QLatin1Char(')')
                               : QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1 = 0");
    QStringList names;
    if (query.exec(sql)) {
        if (sqlite) {
            while (query.next())
                names.append(query.value(1).toString());
        } else {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                names.append(record.fieldName(i));
        }
    }
    if (names.isEmpty())
        fail(QStringLiteral("The table '%1' does not exist or has no columns").arg(table));
    return names;
}

QString findTable(const ConnectionPtr &connection, const QString &name)
{
    const Qt::CaseSensitivity cs = namesAreCaseSensitive(connection) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString &table : connection->userTables()) {
        // Hands back the database's spelling and not the caller's: a search for "orders" on SQLite
        // can return "Orders".
        if (table.compare(name, cs) == 0)
            return table;
    }
    return {};
}

bool isSystemTable(const ConnectionPtr &connection, const QString &name)
{
    if (connection->driverName() == QLatin1String("QSQLITE")
        && name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return true;
    // Unlike the prefix test above, this lookup needs the exact letter case.
    return connection->systemTables().contains(name);
}

void dropTable(const ConnectionPtr &connection, const QString &name)
{
    execute(connection, QStringLiteral("DROP TABLE ") + connection->quoteIdentifier(name),
            QStringLiteral("Cannot delete the table '%1'").arg(name));
}

void createTextTable(const ConnectionPtr &connection, const QString &name, const QStringList &columns,
                     const QString &keyColumn, const QHash<QString, QString> &types)
{
    QList<ColumnDefinition> definitions;
    QSet<QString> taken;
    // The key's name is marked as taken first, so a listed column of the same name is dropped. Key
    // "ID" with columns "id", "Name", "NAME" makes a table of ID and Name.
    if (!keyColumn.isEmpty()) {
        definitions.append({keyColumn, QStringLiteral("INTEGER"), true});
        taken.insert(keyColumn.toLower());
    }
    const QString textType = textColumnType(connection);
    for (const QString &column : columns) {
        if (taken.contains(column.toLower()))
            continue;
        taken.insert(column.toLower());
        // The lookup uses the lower-case name, so a key of `types` with capitals in it would not
        // be found. The type itself is checked in createTable.
        definitions.append({column, types.value(column.toLower(), textType), false});
    }
    createTable(connection, name, definitions);
}

void createTable(const ConnectionPtr &connection, const QString &name, const QList<ColumnDefinition> &columns)
{
    QStringList parts;
    QStringList keys;
    for (const ColumnDefinition &column : columns) {
        // The type goes into the statement unquoted, so it must pass the check. That happens
        // before anything is executed: one refused type means no table is made.
        if (!isSafeSqlType(column.sqlType))
            fail(QStringLiteral("'%1' is not a column type this program can use").arg(column.sqlType));
        const QString quoted = connection->quoteIdentifier(column.name);
        // Nullability is written out for each column, so it does not hang on a server's default.
        parts.append(quoted + QLatin1Char(' ') + column.sqlType
                     + (column.primaryKey ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL")));
        if (column.primaryKey)
            keys.append(quoted);
    }
    // The key is a constraint on the table and not on a column, which lets several key columns
    // form one composite key, such as PRIMARY KEY ("a", "b").
    if (!keys.isEmpty()) {
        // Named after the table where the name fits; else the database names it.
        const QString constraint = QStringLiteral("pk_") + name;
        parts.append((connection->fitsIdentifier(constraint)
                          ? QStringLiteral("CONSTRAINT ") + connection->quoteIdentifier(constraint) + QLatin1Char(' ')
                          : QString())
                     + QStringLiteral("PRIMARY KEY (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    execute(connection,
            QStringLiteral("CREATE TABLE ") + connection->quoteIdentifier(name) + QStringLiteral(" (")
                + parts.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("Cannot create the table '%1'").arg(name));
}

bool isSafeSqlType(const QString &type)
{
    // Words are parted by single spaces and the size may only come last: "character varying(40)"
    // passes, "timestamp(3) with time zone" does not. Quotes and semicolons match nowhere.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_]*( [A-Za-z][A-Za-z0-9_]*)*( ?\\(\\d+( ?, ?\\d+)?\\))?$"));
    return pattern.match(type).hasMatch();
}

} // namespace db
