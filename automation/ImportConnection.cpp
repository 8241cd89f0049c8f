/*
 * Turns a client's description map into an open database connection, or into null. The dispatch by
 * driver name may throw or find no match; the function around it folds both into the same null, so
 * a caller has one failure to test for.
 */
#include "automation/ImportConnection.h"

namespace {

QString text(const QVariantMap &description, const char *key)
{
    return description.value(QString::fromLatin1(key)).toString();
}

db::ConnectionPtr open(const QVariantMap &description)
{
    const QString driver = text(description, "Driver");
    if (driver == QLatin1String("QSQLITE"))
        return db::Connection::openSqlite(text(description, "Database"), false);
    if (driver == QLatin1String("QODBC"))
        return db::Connection::openOdbc(text(description, "Database"), text(description, "User"),
                                        text(description, "Password"));
    if (driver == QLatin1String("QPSQL")) {
        bool numeric = false;
        const int port = description.value(QStringLiteral("Port")).toInt(&numeric);
        // A port that is missing or not a number goes on as -1: toInt gives 0 on failure, which
        // could not be told from a 0 the client wrote.
        return db::Connection::openServer({driver, text(description, "Host"), numeric ? port : -1,
                                           text(description, "Database"), text(description, "User"),
                                           text(description, "Password"), text(description, "Options")});
    }
    return nullptr;
}

} // namespace

db::ConnectionPtr openImportConnection(const QVariantMap &description)
{
    try {
        return open(description);
    } catch (...) {
        // Whatever the failure, it only means there is no connection to hand on.
        return nullptr;
    }
}
