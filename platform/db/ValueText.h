#pragma once

#include <QString>
#include <QVariant>

namespace db {

// A value in the lexical form of its XML Schema type, independent of the user's locale:
// numbers with "." in their shortest exact form, dates and times as ISO 8601 ("2024-03-01",
// "13:05:00", "2024-03-01T13:05:00"), binary as upper-case hex, booleans "true"/"false".
// A null value gives an empty text.
QString lexicalText(const QVariant &value);

} // namespace db
