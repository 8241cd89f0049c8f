#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// One value of a connection string: in braces, a "}" inside doubled, so ";" or "=" in a name
// or password adds no attribute.
QString odbcQuoted(const QString &value);
// The text QODBC is given as database name for a data source: QODBC prefixes "DSN=", so
// the result reads DSN={name};UID={user};PWD={password}, each part quoted.
QString odbcDataSourceText(const QString &dataSource, const QString &user, const QString &password);

using ConnectionAttributes = QList<QPair<QString, QString>>;
// "Key={value};Key={value}" and back; a value may also stand unquoted up to the next ";".
QString joinConnectionString(const ConnectionAttributes &attributes);
ConnectionAttributes splitConnectionString(const QString &text);

} // namespace db
