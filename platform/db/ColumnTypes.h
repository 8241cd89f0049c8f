#pragma once

#include "platform/db/RecordSet.h"

#include <vector>

namespace db {

// Rows read from a source without declared types (a worksheet, a text file): each column gets
// the one type that all its non-null values share (texts that read as numbers count as
// numbers), and every value is converted to it; columns that mix kinds become text.
RecordSetPtr recordSetWithGuessedTypes(const QStringList &names, std::vector<std::vector<QVariant>> rows);

} // namespace db
