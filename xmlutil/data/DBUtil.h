#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/TableWriter.h"

#include <QString>
#include <QStringList>
#include <functional>

// The utility library's entry to databases: connections, record sets, export tables, the
// ODBC data source list and the classification of a connection.
//
// Errors: ConnectToExcel, the two-argument connectToTextFile, connectToDatabase,
// connectToOleDB, loadTable, executeQuery, CreateRecordSetFromExcel, CreateNewAccessDB,
// checkNewTable, CreateNewTable and CreateEmptyRecordSetFromTable turn every failure into
// HVXException; connectToMDB, the four-argument connectToTextFile, getHeaders, IsSystemTable,
// GetDBType and GetCatalogName let the database layer's dom::ComError pass; ODBC_DSNList
// raises nothing.
// No function puts a password into a text it returns, logs or raises.
class DBUtil
{
public:
    enum EnumDBType {
        SqlServer = 0,
        Oracle = 1,
        JetOrOdbc = 2,
        Unused = 3,
        Other = 4,
    };

    // The connection dialog of the server kinds: fills the login (driver, server, database,
    // user, password, options) and answers whether the user accepted. With passwordOnly set
    // only the password is asked for. Installed by the user interface; none means no dialog.
    using DataLinkPrompt = std::function<bool(EnumDBType type, db::ServerLogin &login, bool passwordOnly)>;
    static void SetDataLinkPrompt(DataLinkPrompt prompt);

    static db::ConnectionPtr ConnectToExcel(const QString &path);
    // A delimited text file as a record set: the delimiter and header flag go straight to our
    // reader (no setting of the machine is touched).
    static db::RecordSetPtr connectToTextFile(const QString &folder, const QString &fileName, const QString &delimiter,
                                              bool firstRowHasNames);
    // Comma-delimited, the first row naming the fields.
    static db::RecordSetPtr connectToTextFile(const QString &folder, const QString &fileName);
    // An SQLite database file (the embedded kind). A missing file is created with its folder;
    // user and password are not used (SQLite has none).
    static db::ConnectionPtr connectToMDB(const QString &path, const QString &user, const QString &password);
    // An ODBC data source name (or a full "DRIVER=..." string) with a user and password.
    static db::ConnectionPtr connectToDatabase(const QString &connectionString, const QString &user,
                                               const QString &password);
    // A server connection. With a saved catalog name and connection string it opens without a
    // dialog; otherwise the data-link prompt asks. Empty when it could not be opened. The
    // connection string handed back never holds the password; it goes to password (when
    // given) for the caller to keep safe.
    static db::ConnectionPtr connectToOleDB(EnumDBType type, QString &catalogName, QString &connectionString,
                                            QString *password = nullptr);

    static db::RecordSetPtr loadTable(const db::ConnectionPtr &connection, const QString &table, long maxRecords);
    static db::RecordSetPtr executeQuery(const db::ConnectionPtr &connection, const QString &sql, long maxRecords);
    static db::RecordSetPtr CreateRecordSetFromExcel(const db::ConnectionPtr &connection, const QString &sheet,
                                                     const QString &firstCell, const QString &lastCell);
    static void getHeaders(const db::RecordSetPtr &records, QStringList &names);

    static db::ConnectionPtr CreateNewAccessDB(const QString &path);
    // Raises what CreateNewTable would refuse (a system table's name, a column named as the
    // key, a name the database cannot hold whole) without touching the database, so many
    // tables can be checked before any is made.
    static void checkNewTable(const db::ConnectionPtr &connection, const QString &table, const QStringList &columns,
                              const QString &primaryKey);
    // Drops a table of that name and creates it anew; the table's name, or empty when no
    // column names are given. Columns are short texts unless `types` (by column name in lower
    // case) gives them another SQL type.
    static QString CreateNewTable(const db::ConnectionPtr &connection, const QString &table, const QStringList &columns,
                                  const QString &primaryKey, const QHash<QString, QString> &types = {});
    static db::TableWriterPtr CreateEmptyRecordSetFromTable(const db::ConnectionPtr &connection, const QString &table);
    static bool IsSystemTable(const db::ConnectionPtr &connection, const QString &table);

    static long ODBC_DSNList(QStringList &names);
    static EnumDBType GetDBType(const db::ConnectionPtr &connection);
    static QString GetCatalogName(const db::ConnectionPtr &connection);

    // The saved form of a server login (no password) and back.
    static QString LoginToConnectionString(const db::ServerLogin &login);
    static db::ServerLogin LoginFromConnectionString(const QString &text);

private:
    static DataLinkPrompt &prompt();
};
