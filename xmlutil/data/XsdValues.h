#pragma once

#include <QString>
#include <QVariant>

// The values of XML Schema's built-in simple types as database columns take them.
namespace xsdvalues {

// The kinds of value a column's XML Schema type asks for.
enum class Kind { Text, Integer, Double, Decimal, Boolean, Date, Time, DateTime, HexBinary, Base64 };

// The column type of an XML Schema type (its local name), in the spelling each database (and
// Qt's driver, which reads types back by name) understands; "TEXT" for the string types and
// those it does not know.
QString sqlTypeOf(const QString &xsdType, bool sqlite);
Kind kindOf(const QString &xsdType);
// The text as a value of that kind; an invalid value when the text is no value of that kind.
QVariant typedValue(const QString &text, Kind kind);

} // namespace xsdvalues
