/*
 * Tries a database file under a temporary named connection and, once both the open and a first
 * read have succeeded, returns the driver and path as the map the import call takes.
 */
#include "sampler/DatabaseCheck.h"

#include "sampler/AutomationCall.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace sampler {

namespace {

const QString Driver = QStringLiteral("QSQLITE");

QString openError(const QString &connectionName, const QString &path)
{
    // The handle and the query are locals here so that both are gone before the caller removes the
    // connection, which Qt requires to be out of use by then.
    QSqlDatabase database = QSqlDatabase::addDatabase(Driver, connectionName);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!database.open())
        return database.lastError().text();
    // SQLite opens any file; reading its catalogue tells a database from other files.
    QSqlQuery catalogue(database);
    if (!catalogue.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return catalogue.lastError().text();
    return QString();
}

} // namespace

QVariantMap openDatabaseConnection(const QString &path)
{
    const QString connectionName = QStringLiteral("sampler-check");
    const QString error = openError(connectionName, path);
    QSqlDatabase::removeDatabase(connectionName);
    if (!error.isEmpty())
        throw CallFailed{error};
    return {{QStringLiteral("Driver"), Driver}, {QStringLiteral("Database"), path}};
}

} // namespace sampler
