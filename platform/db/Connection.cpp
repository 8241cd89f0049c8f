/*
 * Opens databases through Qt SQL and hands them back as shared handles that own their registration
 * with Qt. The SQL openers prepare two callbacks, one to fill in the settings and one to wipe
 * credentials, and meet in openDatabase, which registers, opens and probes the driver; a workbook
 * skips that path and has no registered name. Later calls look the QSqlDatabase up by m_name
 * instead of storing it, so no stored copy stands in the way of removal. Transaction ties begin,
 * commit and rollback to a scope.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Failure.h"
#include "platform/db/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace db {

namespace {

// Qt replaces a registered connection when its name is added again, so the atomic counter gives
// concurrent callers different names: lexara-db-1, then lexara-db-2.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("lexara-db-%1").arg(++counter);
}

void noSecrets(QSqlDatabase &) {}

bool canWriteSqlite(const QFileInfo &file)
{
    // SQLite writes its journal beside the file, so the folder must be writable too.
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

} // namespace

Connection::~Connection()
{
    if (m_name.isEmpty())
        return;
    {
        // This handle lives in its own block because Qt expects no QSqlDatabase copy to be in use
        // when the name is removed. Passing false keeps the lookup from opening a closed
        // connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

ConnectionPtr Connection::openDatabase(const QString &driver, const QString &provider, const QString &catalog,
                                       const Settings &configure, const Settings &forget)
{
    ConnectionPtr connection(new Connection);
    connection->m_name = nextConnectionName();
    connection->m_provider = provider;
    connection->m_catalog = catalog;
    QSqlDatabase database = QSqlDatabase::addDatabase(driver, connection->m_name);
    configure(database);
    const bool opened = database.open();
    // Credentials are needed for the open only; the settings keep none of them.
    forget(database);
    if (!opened) {
        // The error is copied first, as the emptied handle could no longer report it. Emptying
        // lets go of the connection before the destructor removes its name.
        const QSqlError error = database.lastError();
        database = QSqlDatabase();
        fail(QStringLiteral("Cannot open the database"), error);
    }
    // The quote character is learned from how the driver quotes the name a: an answer of [a] sets
    // m_quote to an opening bracket, while a bare a starts with a letter and leaves the default
    // double quote.
    const QString probe = database.driver()->escapeIdentifier(QStringLiteral("a"), QSqlDriver::TableName);
    if (!probe.isEmpty() && !probe.front().isLetter())
        connection->m_quote = probe.front();
    if (driver == QLatin1String("QPSQL")) {
        QSqlQuery limit(database);
        if (limit.exec(QStringLiteral("SHOW max_identifier_length")) && limit.next())
            connection->m_identifierBytes = limit.value(0).toInt();
    }
    return connection;
}

ConnectionPtr Connection::openSqlite(const QString &path, bool create)
{
    if (path.isEmpty())
        fail(QStringLiteral("No database file was given"));
    QFileInfo file(path);
    const bool exists = file.exists();
    if (!exists) {
        if (!create)
            fail(QStringLiteral("The database file '%1' does not exist").arg(path));
        if (!QDir().mkpath(file.absolutePath()))
            fail(QStringLiteral("Cannot create the folder '%1'").arg(file.absolutePath()));
    } else if (!file.isFile()) {
        fail(QStringLiteral("'%1' is not a database file").arg(path));
    }
    // The test applies to an existing file; one still to be created must be opened writable, or
    // SQLite could not create it.
    const bool readOnly = exists && !canWriteSqlite(file);
    const auto configure = [&](QSqlDatabase &database) {
        database.setDatabaseName(path);
        database.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY")
                                            : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    };
    ConnectionPtr connection = openDatabase(QStringLiteral("QSQLITE"), jetProvider, path, configure, noSecrets);
    connection->m_readOnly = readOnly;
    // A throw here drops the last handle, which closes and unregisters the connection.
    connection->checkSqlite();
    return connection;
}

void Connection::checkSqlite()
{
    // SQLite opens any file lazily; reading its schema shows at once whether it is a database.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        fail(QStringLiteral("Cannot read the database '%1'").arg(m_catalog), query.lastError());
}

ConnectionPtr Connection::createSqlite(const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        fail(QStringLiteral("The file '%1' already exists").arg(path));
    return openSqlite(path, true);
}

ConnectionPtr Connection::openOdbc(const QString &dataSource, const QString &user, const QString &password,
                                   const QString &provider)
{
    const bool driverString = dataSource.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive);
    QString text;
    // A complete string is passed on as it stands, since quoting the whole would turn its
    // separators into plain text; just the added user and password are quoted. User a;b is
    // appended as ;UID={a;b}.
    if (driverString) {
        text = dataSource;
        if (!user.isEmpty())
            text += QStringLiteral(";UID=") + odbcQuoted(user);
        if (!password.isEmpty())
            text += QStringLiteral(";PWD=") + odbcQuoted(password);
    } else {
        text = odbcDataSourceText(dataSource, user, password);
    }
    // A driver string may itself hold a password, so the catalog stays empty for it. The forget
    // step writes this same catalog over the full text after the open.
    const QString catalog = driverString ? QString() : dataSource;
    return openDatabase(
        QStringLiteral("QODBC"), provider, catalog, [&](QSqlDatabase &database) { database.setDatabaseName(text); },
        [&](QSqlDatabase &database) { database.setDatabaseName(catalog); });
}

ConnectionPtr Connection::openServer(const ServerLogin &login, const QString &provider)
{
    // For QODBC the database field holds the data source name or driver string; host, port and
    // options are not passed on.
    if (login.driver == QLatin1String("QODBC"))
        return openOdbc(login.database, login.user, login.password, provider.isEmpty() ? odbcProvider : provider);
    if (!QSqlDatabase::isDriverAvailable(login.driver))
        fail(QStringLiteral("The database driver '%1' is not installed").arg(login.driver));
    const auto configure = [&](QSqlDatabase &database) {
        database.setHostName(login.host);
        if (login.port > 0)
            database.setPort(login.port);
        database.setDatabaseName(login.database);
        database.setUserName(login.user);
        database.setPassword(login.password);
        database.setConnectOptions(login.options);
    };
    return openDatabase(login.driver, provider.isEmpty() ? login.driver : provider, login.database, configure,
                        [](QSqlDatabase &database) { database.setPassword(QString()); });
}

ConnectionPtr Connection::openWorkbook(const QString &path)
{
    ConnectionPtr connection(new Connection);
    connection->m_workbook = std::make_unique<Workbook>(path);
    connection->m_provider = jetProvider;
    connection->m_catalog = path;
    connection->m_readOnly = true;
    return connection;
}

QSqlDatabase Connection::database() const
{
    if (m_workbook)
        fail(QStringLiteral("A workbook is not an SQL database"));
    return QSqlDatabase::database(m_name, false);
}

Workbook &Connection::workbook() const
{
    if (!m_workbook)
        fail(QStringLiteral("The connection is not a workbook"));
    return *m_workbook;
}

QString Connection::driverName() const
{
    return m_workbook ? QString() : database().driverName();
}

QStringList Connection::userTables() const
{
    if (m_workbook)
        return m_workbook->sheetNames();
    const QSqlDatabase db = database();
    return db.tables(QSql::Tables) + db.tables(QSql::Views);
}

QStringList Connection::systemTables() const
{
    return m_workbook ? QStringList() : database().tables(QSql::SystemTables);
}

bool Connection::fitsIdentifier(const QString &name) const
{
    // The limit counts UTF-8 bytes, not characters: with a limit of 63, a name of 31 letters é (62
    // bytes) fits and one of 32 (64 bytes) does not.
    return !name.isEmpty() && !name.contains(QChar(0))
           && (m_identifierBytes <= 0 || name.toUtf8().size() <= m_identifierBytes);
}

void Connection::checkIdentifier(const QString &name) const
{
    if (name.isEmpty() || name.contains(QChar(0)))
        fail(QStringLiteral("'%1' cannot be used as a table or column name").arg(name));
    if (!fitsIdentifier(name))
        fail(QStringLiteral("The name '%1' is %2 bytes long; the database keeps table and column names of at most %3 "
                            "bytes")
                 .arg(name)
                 .arg(name.toUtf8().size())
                 .arg(m_identifierBytes));
}

QString Connection::quoteIdentifier(const QString &name) const
{
    checkIdentifier(name);
    // The closing character is the one that could end the identifier early, so it is doubled: with
    // double quotes a"b becomes "a""b", with brackets a]b becomes [a]]b].
    const QChar close = m_quote == QLatin1Char('[') ? QLatin1Char(']') : m_quote;
    QString text = name;
    text.replace(close, QString(2, close));
    return m_quote + text + close;
}

void Connection::beginTransaction()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        fail(QStringLiteral("Cannot begin a transaction"), db.lastError());
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        fail(QStringLiteral("Cannot commit the transaction"), db.lastError());
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    if (!db.rollback())
        fail(QStringLiteral("Cannot roll the transaction back"), db.lastError());
}

Transaction::Transaction(const ConnectionPtr &connection) : m_connection(connection)
{
    // If this or the begin throws, the object was never fully constructed, so its destructor does
    // not run and no rollback is tried.
    if (!m_connection)
        fail(QStringLiteral("No database connection"));
    m_connection->beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // An exception leaving a destructor would end the program, and this one may run while another
    // exception is unwinding.
    try {
        m_connection->rollback();
    } catch (...) {
        // The failure that ended the transaction is the one the caller reports.
    }
}

void Transaction::commit()
{
    // The order matters: when the commit throws, m_open stays true and the destructor still rolls
    // back.
    m_connection->commit();
    m_open = false;
}

} // namespace db
