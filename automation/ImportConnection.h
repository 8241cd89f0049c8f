#pragma once

#include "platform/db/Connection.h"

#include <QVariantMap>

// The database a client describes for the import wizard ("Driver" QSQLITE, QPSQL or QODBC;
// "Database", "Host", "Port", "User", "Password", "Options"), opened by us. Null when the
// description names no usable driver or the database does not open: the wizard then says
// the connection is invalid. The password is used for the open only, never logged.
db::ConnectionPtr openImportConnection(const QVariantMap &description);
