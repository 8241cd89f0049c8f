#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

class Workbook;
class Connection;
using ConnectionPtr = std::shared_ptr<Connection>;

// Provider names, as ADO reported them: the connection's kind for the callers that classify it.
inline const QString jetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0"); // SQLite files, workbooks
inline const QString odbcProvider = QStringLiteral("MSDASQL.1");
inline const QString sqlServerProvider = QStringLiteral("SQLOLEDB.1");
inline const QString oracleProvider = QStringLiteral("MSDAORA.1");

// What a server connection needs. The password is used for the open and then dropped.
struct ServerLogin
{
    QString driver; // a QSqlDatabase driver name such as "QPSQL"
    QString host;   // a host name, or a folder holding the server's socket
    int port = -1;
    QString database;
    QString user;
    QString password;
    QString options; // the driver's connect options ("key=value;key=value")
};

// An open database: a QSqlDatabase under a name of its own, or an Excel workbook. It closes
// when the last handle goes.
class Connection
{
public:
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // An SQLite file. A missing file is created (with its folder) when create is set, else it
    // is an error; a file that cannot be written is opened read-only.
    static ConnectionPtr openSqlite(const QString &path, bool create);
    // A new, empty SQLite file; an existing file is refused.
    static ConnectionPtr createSqlite(const QString &path);
    // An ODBC data source by name, or a complete connection string holding "DRIVER=".
    static ConnectionPtr openOdbc(const QString &dataSource, const QString &user, const QString &password,
                                  const QString &provider = odbcProvider);
    // A server through its Qt driver (QODBC logins go through openOdbc, which quotes them).
    static ConnectionPtr openServer(const ServerLogin &login, const QString &provider = QString());
    static ConnectionPtr openWorkbook(const QString &path);

    QString provider() const { return m_provider; }
    // The database's name: the file path, the data source name or the server database.
    QString catalogName() const { return m_catalog; }
    bool isReadOnly() const { return m_readOnly; }
    bool isWorkbook() const { return m_workbook != nullptr; }

    // The SQL connection; not valid for a workbook.
    QSqlDatabase database() const;
    Workbook &workbook() const;
    QString driverName() const;

    // Tables and views of the user, and the database's own tables.
    QStringList userTables() const;
    QStringList systemTables() const;

    // A name as one quoted identifier of this database, whatever characters it holds; a name
    // the database would cut short or refuse raises (see checkIdentifier).
    QString quoteIdentifier(const QString &name) const;
    // Raises for a name this database cannot hold whole: empty, holding NUL, or longer than
    // its limit (PostgreSQL keeps 63 bytes and cuts the rest without a word).
    void checkIdentifier(const QString &name) const;
    bool fitsIdentifier(const QString &name) const;

    void beginTransaction();
    void commit();
    void rollback();

private:
    Connection() = default;
    using Settings = std::function<void(QSqlDatabase &)>;
    static ConnectionPtr openDatabase(const QString &driver, const QString &provider, const QString &catalog,
                                      const Settings &configure, const Settings &forget);
    void checkSqlite();

    QString m_name;
    QString m_provider;
    QString m_catalog;
    bool m_readOnly = false;
    QChar m_quote = QLatin1Char('"');
    int m_identifierBytes = 0; // the longest name in bytes, 0 for no limit
    std::unique_ptr<Workbook> m_workbook;
};

// RAII: begins a transaction; rolls it back when it goes out of scope uncommitted.
class Transaction
{
public:
    explicit Transaction(const ConnectionPtr &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    ConnectionPtr m_connection;
    bool m_open = true;
};

} // namespace db
