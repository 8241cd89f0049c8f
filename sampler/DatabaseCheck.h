#pragma once

#include <QString>
#include <QVariantMap>

namespace sampler {

// The connection the editor is to import from: an SQLite database file, which the sample opens
// itself first (read-only, so a wrong name creates no file). CallFailed with the database's
// description when it cannot be opened and read.
QVariantMap openDatabaseConnection(const QString &path);

} // namespace sampler
