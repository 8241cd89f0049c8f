#pragma once

#include <QStringList>

namespace db {

// Appends the names of the ODBC data sources the driver manager knows (user and system).
// False when the driver manager could not be asked or failed part way.
bool appendOdbcDataSources(QStringList &names);

} // namespace db
