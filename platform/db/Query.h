#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace db {

// Reads every row of a table (or at most maxRecords of them; 0 reads all) into a snapshot.
RecordSetPtr readTable(const ConnectionPtr &connection, const QString &table, qsizetype maxRecords);
// Runs the user's own query; it must return rows.
RecordSetPtr readQuery(const ConnectionPtr &connection, const QString &sql, qsizetype maxRecords);

} // namespace db
