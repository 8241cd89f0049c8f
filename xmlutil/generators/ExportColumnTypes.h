#pragma once

#include "platform/db/Connection.h"
#include "platform/dom/Dom.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The SQL types of the columns an export into tables makes. A column takes the type that the
// document's schema declares for its field when every value the document gives the column is a
// value of that type; otherwise it is text: short (up to 255 characters) where every value fits,
// the database's long text where one is longer. So no value is cut short or refused, and the
// typed fields of an imported table come back typed.
namespace exportcolumns {

// Element name -> field name (an attribute or a child element) -> XML Schema type (local name).
using FieldTypes = QHash<QString, QHash<QString, QString>>;
// Table -> column name in lower case -> SQL type.
using ColumnTypes = QHash<QString, QHash<QString, QString>>;

// The types the schema at the path declares for its elements' fields; empty when there is no
// schema there or it cannot be read (every column is then text).
FieldTypes fieldTypesOf(const QString &schemaPath);

// The types of the columns (table -> columns) that are not short text, for the values the
// export writes from the document under root.
ColumnTypes columnTypes(const dom::ElementPtr &root, const QHash<QString, QStringList> &tables, bool fromElements,
                        bool fromAttributes, const FieldTypes &fields, const db::ConnectionPtr &connection);

} // namespace exportcolumns
