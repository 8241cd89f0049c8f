/*
 * Opens databases, workbooks and text files and reads or creates tables in them, as static
 * functions over the platform's db layer. A connection from one of the connect functions is passed
 * to the table and query functions, which refuse an empty one. Many of them work in a try block
 * closed by LEXARA_CATCH_AND_RETHROW, and requireConnection is called inside it so that its error
 * is converted too. The one piece of shared state is the login dialog installed through
 * SetDataLinkPrompt, which connectToOleDB uses when it gets no saved login.
 */
#include "xmlutil/data/DBUtil.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DataSources.h"
#include "platform/db/DelimitedTextReader.h"
#include "platform/db/Query.h"
#include "platform/db/Tables.h"
#include "platform/db/Workbook.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

namespace {

// An empty folder gives the bare file name. A slash is added only where none ends the folder, so
// "data" and "data/" both lead to "data/a.csv".
QString joinPath(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

void requireConnection(const db::ConnectionPtr &connection)
{
    if (!connection)
        throw dom::ComError(E_POINTER);
}

// The Qt driver a server kind starts from in the dialog.
QString defaultDriver(DBUtil::EnumDBType type)
{
    return type == DBUtil::Other ? QStringLiteral("QPSQL") : QStringLiteral("QODBC");
}

QString providerOf(DBUtil::EnumDBType type)
{
    switch (type) {
    case DBUtil::SqlServer: return db::sqlServerProvider;
    case DBUtil::Oracle: return db::oracleProvider;
    default: return {};
    }
}

// A dom::ComError becomes an empty pointer, so connectToOleDB can answer that nothing was opened
// without raising; other exceptions pass through.
db::ConnectionPtr tryOpen(DBUtil::EnumDBType type, const db::ServerLogin &login)
{
    try {
        return db::Connection::openServer(login, providerOf(type));
    } catch (const dom::ComError &) {
        return {};
    }
}

} // namespace

// A static inside the function is built on first use, so a prompt can be installed during start-up
// whatever the order of static initialisation. Until one is installed the slot holds an empty
// function, which must be tested before it is called.
DBUtil::DataLinkPrompt &DBUtil::prompt()
{
    static DataLinkPrompt installed;
    return installed;
}

void DBUtil::SetDataLinkPrompt(DataLinkPrompt prompt)
{
    DBUtil::prompt() = std::move(prompt);
}

db::ConnectionPtr DBUtil::ConnectToExcel(const QString &path)
{
    try {
        return db::Connection::openWorkbook(path);
    }
    LEXARA_CATCH_AND_RETHROW
}

db::RecordSetPtr DBUtil::connectToTextFile(const QString &folder, const QString &fileName, const QString &delimiter,
                                           bool firstRowHasNames)
{
    return db::readDelimitedText(joinPath(folder, fileName), delimiter, firstRowHasNames);
}

db::RecordSetPtr DBUtil::connectToTextFile(const QString &folder, const QString &fileName)
{
    try {
        return connectToTextFile(folder, fileName, QStringLiteral(","), true);
    }
    LEXARA_CATCH_AND_RETHROW
}

db::ConnectionPtr DBUtil::connectToMDB(const QString &path, const QString &, const QString &)
{
    return db::Connection::openSqlite(path, true);
}

db::ConnectionPtr DBUtil::connectToDatabase(const QString &connectionString, const QString &user,
                                            const QString &password)
{
    try {
        return db::Connection::openOdbc(connectionString, user, password);
    }
    LEXARA_CATCH_AND_RETHROW
}

db::ConnectionPtr DBUtil::connectToOleDB(EnumDBType type, QString &catalogName, QString &connectionString,
                                         QString *password)
{
    try {
        db::ServerLogin login;
        db::ConnectionPtr connection;
        // Both saved strings must be filled to skip the dialog, but only the connection string is
        // read: the database comes from its Database entry, and catalogName is merely tested.
        // LoginFromConnectionString restores no password, so it has to come through the pointer.
        if (!catalogName.isEmpty() && !connectionString.isEmpty()) {
            login = LoginFromConnectionString(connectionString);
            if (password)
                login.password = *password;
            connection = tryOpen(type, login);
        } else {
            login.driver = defaultDriver(type);
            // The dialog starts from the driver set above. With no prompt installed, or when the
            // user declines, connection stays empty and no attempt is made.
            if (prompt() && prompt()(type, login, false))
                connection = tryOpen(type, login);
        }
        // A failed saved login ends here too, without falling back to the dialog. The caller's
        // strings and password are unchanged, since they are written below only after a successful
        // open.
        if (!connection)
            return {};
        catalogName = login.database;
        connectionString = LoginToConnectionString(login);
        if (password)
            *password = login.password;
        return connection;
    }
    LEXARA_CATCH_AND_RETHROW
}

db::RecordSetPtr DBUtil::loadTable(const db::ConnectionPtr &connection, const QString &table, long maxRecords)
{
    try {
        requireConnection(connection);
        // The connection is checked first, so an empty name with a missing connection still
        // raises; with a connection it gives an empty record set.
        if (table.isEmpty())
            return std::make_shared<db::RecordSet>();
        if (connection->isWorkbook())
            return connection->workbook().readSheet(table, QString(), QString());
        return db::readTable(connection, table, maxRecords);
    }
    LEXARA_CATCH_AND_RETHROW
}

db::RecordSetPtr DBUtil::executeQuery(const db::ConnectionPtr &connection, const QString &sql, long maxRecords)
{
    try {
        requireConnection(connection);
        if (sql.isEmpty())
            return std::make_shared<db::RecordSet>();
        return db::readQuery(connection, sql, maxRecords);
    }
    LEXARA_CATCH_AND_RETHROW
}

db::RecordSetPtr DBUtil::CreateRecordSetFromExcel(const db::ConnectionPtr &connection, const QString &sheet,
                                                  const QString &firstCell, const QString &lastCell)
{
    try {
        requireConnection(connection);
        // A range needs both corners. With "B2" and an empty last cell neither is passed on, which
        // is the same call loadTable makes for a sheet.
        const bool range = !firstCell.isEmpty() && !lastCell.isEmpty();
        return connection->workbook().readSheet(sheet, range ? firstCell : QString(), range ? lastCell : QString());
    }
    LEXARA_CATCH_AND_RETHROW
}

void DBUtil::getHeaders(const db::RecordSetPtr &records, QStringList &names)
{
    if (records)
        names.append(records->fieldNames());
}

db::ConnectionPtr DBUtil::CreateNewAccessDB(const QString &path)
{
    try {
        if (path.isEmpty())
            return {};
        return db::Connection::createSqlite(path);
    }
    LEXARA_CATCH_AND_RETHROW
}

void DBUtil::checkNewTable(const db::ConnectionPtr &connection, const QString &table, const QStringList &columns,
                           const QString &primaryKey)
{
    try {
        requireConnection(connection);
        if (IsSystemTable(connection, table)) {
            throw HVXException(
                QStringLiteral("Error: Element '") + table
                + QStringLiteral("' cannot be created as table. SYSTEM TABLE with that name already exists"));
        }
        // Names the database would cut short are refused here, before any table is made.
        connection->checkIdentifier(table);
        if (!primaryKey.isEmpty())
            connection->checkIdentifier(primaryKey);
        for (const QString &column : columns) {
            connection->checkIdentifier(column);
            // Compared without case, so a key "ID" collides with a column "id".
            if (!primaryKey.isEmpty() && column.compare(primaryKey, Qt::CaseInsensitive) == 0) {
                throw HVXException(QStringLiteral("Error: One of the Element/Attribute name is same as Primary Key.\n"
                                                  "Change the primary key name and continue"));
            }
        }
    }
    LEXARA_CATCH_AND_RETHROW
}

QString DBUtil::CreateNewTable(const db::ConnectionPtr &connection, const QString &table, const QStringList &columns,
                               const QString &primaryKey, const QHash<QString, QString> &types)
{
    try {
        // Refused before anything is dropped, so a refusal leaves the old table in place.
        checkNewTable(connection, table, columns, primaryKey);
        // Comes after the check but before the drop: without columns a bad name is still refused,
        // and an existing table is left alone.
        if (columns.isEmpty())
            return {};
        const QString existing = db::findTable(connection, table);
        if (!existing.isEmpty())
            db::dropTable(connection, existing);
        db::createTextTable(connection, table, columns, primaryKey, types);
        return table;
    }
    LEXARA_CATCH_AND_RETHROW
}

db::TableWriterPtr DBUtil::CreateEmptyRecordSetFromTable(const db::ConnectionPtr &connection, const QString &table)
{
    try {
        requireConnection(connection);
        const QString existing = db::findTable(connection, table);
        return std::make_shared<db::TableWriter>(connection, existing.isEmpty() ? table : existing);
    }
    LEXARA_CATCH_AND_RETHROW
}

bool DBUtil::IsSystemTable(const db::ConnectionPtr &connection, const QString &table)
{
    // USER counts as a system table in any letter case and before the connection is looked at, so
    // "user" gives true even with no connection. Any other name needs one.
    if (table.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0)
        return true;
    if (!connection)
        throw dom::ComError(E_POINTER);
    return db::isSystemTable(connection, table);
}

long DBUtil::ODBC_DSNList(QStringList &names)
{
    try {
        // The result is the length of the whole list, earlier entries included: two names already
        // there and three appended give 5.
        return db::appendOdbcDataSources(names) ? long(names.size()) : 0;
    } catch (...) {
        return 0;
    }
}

DBUtil::EnumDBType DBUtil::GetDBType(const db::ConnectionPtr &connection)
{
    if (!connection)
        return Other;
    const QString provider = connection->provider();
    if (provider == db::sqlServerProvider)
        return SqlServer;
    if (provider == db::oracleProvider)
        return Oracle;
    // Jet and ODBC providers share one kind; a provider not recognised here is answered as Other,
    // just like a missing connection.
    if (provider == db::jetProvider || provider == db::odbcProvider)
        return JetOrOdbc;
    return Other;
}

QString DBUtil::GetCatalogName(const db::ConnectionPtr &connection)
{
    return connection ? connection->catalogName() : QString();
}

QString DBUtil::LoginToConnectionString(const db::ServerLogin &login)
{
    // The login's password is not among the attributes, so LoginFromConnectionString cannot
    // restore it and the caller has to supply it separately.
    db::ConnectionAttributes attributes{{QStringLiteral("Driver"), login.driver},
                                        {QStringLiteral("Server"), login.host}};
    if (login.port > 0)
        attributes.append({QStringLiteral("Port"), QString::number(login.port)});
    attributes.append({QStringLiteral("Database"), login.database});
    attributes.append({QStringLiteral("User"), login.user});
    if (!login.options.isEmpty())
        attributes.append({QStringLiteral("Options"), login.options});
    return db::joinConnectionString(attributes);
}

db::ServerLogin DBUtil::LoginFromConnectionString(const QString &text)
{
    db::ServerLogin login;
    for (const auto &[key, value] : db::splitConnectionString(text)) {
        // Keys match in any letter case, so "SERVER" and "Server" fill the same field; a repeated
        // key keeps its last value and unknown keys are ignored. Port text that is not a number
        // becomes 0, which LoginToConnectionString then omits.
        const QString name = key.toLower();
        if (name == QLatin1String("driver"))
            login.driver = value;
        else if (name == QLatin1String("server"))
            login.host = value;
        else if (name == QLatin1String("port"))
            login.port = value.toInt();
        else if (name == QLatin1String("database"))
            login.database = value;
        else if (name == QLatin1String("user"))
            login.user = value;
        else if (name == QLatin1String("options"))
            login.options = value;
    }
    return login;
}
