#pragma once

#include <QString>

class QSqlError;

namespace db {

// Every failure of the database layer leaves it as dom::ComError (E_FAIL) whose source names the
// layer and whose description says what went wrong. Connection strings and passwords never
// appear in a description.
[[noreturn]] void fail(const QString &description);
// The driver's own text (database and driver parts), prefixed by what was being done.
[[noreturn]] void fail(const QString &action, const QSqlError &error);

} // namespace db
