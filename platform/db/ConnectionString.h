#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// One value of a connection string: a value holding any character the syntax gives a meaning
// (";", "=", braces, blanks ...) goes in braces with a "}" inside doubled, so it adds no
// attribute; any other value stands bare.
QString odbcQuoted(const QString &value);
// The text QODBC is given as database name for a data source: QODBC prefixes "DSN=", so
// the result reads DSN=name;UID=user;PWD=password, each part quoted as needed.
QString odbcDataSourceText(const QString &dataSource, const QString &user, const QString &password);

using ConnectionAttributes = QList<QPair<QString, QString>>;
// "Key={value};Key={value}" and back; a value may also stand unquoted up to the next ";".
QString joinConnectionString(const ConnectionAttributes &attributes);
ConnectionAttributes splitConnectionString(const QString &text);

} // namespace db
