/*
 * Turns failures into one exception type, merging the driver's and the database's texts into a
 * single description.
 */
#include "platform/db/Failure.h"

#include "platform/dom/ComError.h"

#include <QSqlError>

namespace db {

void fail(const QString &description)
{
    throw dom::ComError(E_FAIL, QStringLiteral("Lexara database layer"), description);
}

void fail(const QString &action, const QSqlError &error)
{
    QString detail = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // Driver text D and database text E give "action: D: E"; when E already contains D, it stands
    // alone.
    if (detail.isEmpty())
        detail = driver;
    else if (!driver.isEmpty() && !detail.contains(driver))
        detail = driver + QStringLiteral(": ") + detail;
    fail(detail.isEmpty() ? action : action + QStringLiteral(": ") + detail);
}

} // namespace db
