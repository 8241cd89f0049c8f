/*
 * Sets up throwaway database back ends for tests: a PostgreSQL server and a set of ODBC data
 * sources. Both do their work in the constructor and keep their files in a temporary folder that
 * goes away with the object, so the object must outlive the connections made through it. The
 * server reports trouble through isRunning() and error() rather than by throwing, so check
 * isRunning() before asking for a connection. Roles and databases are then added through the
 * superuser, and login() describes how to connect as any of them.
 */
#pragma once

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <dlfcn.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// A private PostgreSQL cluster in a temporary folder, reachable only through a Unix socket
// in that folder; stopped and removed at the end. As root the server runs as "postgres".
// The superuser connects without a password; every other role needs its password.
class PostgresCluster
{
public:
    // The order is fixed: choose the account, create the cluster, write its configuration, then
    // start it. Each early return leaves an error text behind and m_running false, so the
    // destructor has nothing to stop.
    PostgresCluster()
    {
        m_bin = binFolder();
        if (m_bin.isEmpty() || !m_folder.isValid()) {
            m_error = QStringLiteral("no PostgreSQL binaries under /usr/lib/postgresql");
            return;
        }
        m_superuser = QString::fromLocal8Bit(qgetenv("USER"));
        // PostgreSQL refuses to run as root. The temporary folder is open to its owner alone, so
        // it must be handed over before initdb runs under the other account.
        if (::getuid() == 0) {
            const passwd *pw = ::getpwnam("postgres");
            if (!pw) {
                m_error = QStringLiteral("no postgres user");
                return;
            }
            if (::chown(QFile::encodeName(m_folder.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                m_error = QStringLiteral("cannot hand the folder to postgres");
                return;
            }
            m_superuser = QStringLiteral("postgres");
        }
        const QString data = m_folder.filePath(QStringLiteral("data"));
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), m_superuser,
                                            QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                                            QStringLiteral("-A"), QStringLiteral("trust")}))
            return;
        // Appending is enough, because the last value of a setting wins over the earlier ones. An
        // empty listen_addresses turns TCP off, and fsync can be off since the data need not
        // survive a crash.
        append(data + QStringLiteral("/postgresql.conf"),
               QStringLiteral("listen_addresses = ''\nunix_socket_directories = '%1'\nport = %2\nfsync = off\n")
                   .arg(m_folder.path())
                   .arg(port()));
        // Replaces the rules initdb wrote, which trust everyone. The first matching line applies,
        // so the superuser's line must stay above the password rule for all others.
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            hba.write(QStringLiteral("local all %1 trust\nlocal all all scram-sha-256\n").arg(m_superuser).toUtf8());
        hba.close();
        // With -w the tool waits until the server is ready, so m_running also means that
        // connections can be made.
        m_running = run(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"), data, QStringLiteral("-l"), m_folder.filePath(QStringLiteral("log")),
                         QStringLiteral("-w"), QStringLiteral("start")});
    }

    // This body runs before m_folder is destroyed, so the server is down before its files are
    // deleted. An immediate stop skips the orderly shutdown, which is fine for data about to be
    // thrown away.
    ~PostgresCluster()
    {
        if (m_running)
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                 QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    QString socketFolder() const { return m_folder.path(); }
    // The number only names the socket file inside the private folder, so clusters in different
    // folders do not collide on it.
    static int port() { return 5433; }

    db::ServerLogin login(const QString &user, const QString &password, const QString &database) const
    {
        db::ServerLogin login;
        login.driver = QStringLiteral("QPSQL");
        // The PostgreSQL client library takes a host that starts with a slash as a socket folder.
        login.host = socketFolder();
        login.port = port();
        login.user = user;
        login.password = password;
        login.database = database;
        return login;
    }

    db::ConnectionPtr superuser(const QString &database = QStringLiteral("postgres")) const
    {
        return db::Connection::openServer(login(m_superuser, QString(), database));
    }

    // A role that logs in with a password and owns a database of the same name; the failure's
    // text, or empty. (Test names only: the role name is not quoted.)
    QString addLogin(const QString &role, const QString &password) const
    {
        // Quotes in the password are doubled, so o'k is sent as 'o''k'. Passing both values to a
        // single arg() call keeps a "%1" inside the password from being replaced. The role comes
        // first because the database names it as owner.
        return exec({QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                         .arg(role, QString(password).replace(QLatin1Char('\''), QStringLiteral("''"))),
                     QStringLiteral("CREATE DATABASE %1 OWNER %1").arg(role)});
    }

    // Runs statements as the superuser; the first failure's text, or empty.
    QString exec(const QStringList &statements, const QString &database = QStringLiteral("postgres")) const
    {
        // Declared before the query so that it is destroyed after it. Statements that ran before a
        // failing one are not undone here.
        const db::ConnectionPtr connection = superuser(database);
        QSqlQuery query(connection->database());
        for (const QString &sql : statements) {
            if (!query.exec(sql))
                return query.lastError().text();
        }
        return {};
    }

private:
    static QString binFolder()
    {
        const QStringList versions =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Goes through the folder names backwards, so 16 is tried before 15, and skips a version
        // that has no initdb.
        for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
            if (QFile::exists(bin + QStringLiteral("/initdb")))
                return bin;
        }
        return {};
    }

    static void append(const QString &path, const QString &text)
    {
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.write(text.toUtf8());
    }

    bool run(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        // The postgres account may not be able to enter the caller's current folder, whereas this
        // one has been handed to it.
        process.setWorkingDirectory(m_folder.path());
        const QString program = m_bin + QLatin1Char('/') + tool;
        if (::getuid() == 0)
            process.start(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                              + arguments);
        else
            process.start(program, arguments);
        // The wait also fails when the program cannot start or takes longer than 120 seconds. The
        // error text is then whatever the tool had written so far, possibly nothing.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            m_error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }

    QTemporaryDir m_folder;
    QString m_bin;
    QString m_superuser;
    QString m_error;
    bool m_running = false;
};

// Private ODBC configuration: the SQLite ODBC driver and data sources over files in a
// temporary folder, seen through ODBCSYSINI and ODBCINI only.
class OdbcSources
{
public:
    // Empty when the driver is in neither place. Being static, it can be asked before any sources
    // are set up.
    static QString driverPath()
    {
        for (const QString &path : {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"),
                                    QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so")}) {
            if (QFile::exists(path))
                return path;
        }
        return {};
    }

    // Data source name -> database file.
    explicit OdbcSources(const QList<QPair<QString, QString>> &sources)
    {
        QFile drivers(m_folder.filePath(QStringLiteral("odbcinst.ini")));
        drivers.open(QIODevice::WriteOnly);
        // The section name is what "Driver=SQLite3" in odbc.ini refers to, so the two must stay
        // the same.
        drivers.write(QStringLiteral("[SQLite3]\nDriver=%1\nDontDLClose=1\n").arg(driverPath()).toUtf8());
        drivers.close();
        QFile ini(m_folder.filePath(QStringLiteral("odbc.ini")));
        ini.open(QIODevice::WriteOnly);
        for (const auto &[name, file] : sources)
            ini.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n\n").arg(name, file).toUtf8());
        ini.close();
        // Keeps unixODBC's installer library loaded to the end, so the ini cache it leaks is
        // named (and suppressed) instead of reported from an unloaded module.
        ::dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
        // These variables hold for the whole process, so create the object before the first ODBC
        // connection is opened.
        qputenv("ODBCSYSINI", QFile::encodeName(m_folder.path()));
        qputenv("ODBCINI", QFile::encodeName(ini.fileName()));
    }

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};
