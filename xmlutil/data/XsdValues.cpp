/*
 * Maps XML Schema built-in type names to SQL column types and turns the text of a value into a
 * typed QVariant. sqlTypeOf names the column type, for SQLite or in PostgreSQL style, while kindOf
 * sorts the same names into the Kind by which typedValue parses. Both consult integerTypes, so an
 * integer type has to be listed there to be known to either. Type names are expected without a
 * prefix and in exact case; both functions treat an unknown one as text.
 */
#include "xmlutil/data/XsdValues.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <limits>

namespace xsdvalues {

namespace {

const QStringList integerTypes{QStringLiteral("int"),
                               QStringLiteral("integer"),
                               QStringLiteral("long"),
                               QStringLiteral("short"),
                               QStringLiteral("byte"),
                               QStringLiteral("unsignedInt"),
                               QStringLiteral("unsignedLong"),
                               QStringLiteral("unsignedShort"),
                               QStringLiteral("unsignedByte"),
                               QStringLiteral("nonNegativeInteger"),
                               QStringLiteral("positiveInteger"),
                               QStringLiteral("negativeInteger"),
                               QStringLiteral("nonPositiveInteger")};

// An xsd:double: digits with "." and an exponent, or INF, -INF, NaN as spelt there.
double doubleOf(const QString &text, bool &ok)
{
    const bool word = text.contains(u'I') || text.contains(u'N') || text.contains(u'i') || text.contains(u'n');
    if (!word)
        return text.toDouble(&ok);
    ok = text == QLatin1String("INF") || text == QLatin1String("-INF") || text == QLatin1String("NaN");
    if (text == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    // Refused text such as "inf" also ends up here, but ok is already false, so typedValue drops
    // the result.
    return text.startsWith(u'-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

} // namespace

QString sqlTypeOf(const QString &xsdType, bool sqlite)
{
    // SQLite's INTEGER holds 64 bits, so one type serves there. Elsewhere INTEGER has 32 bits:
    // unsignedShort ends at 65535 and fits, while unsignedInt reaches 4294967295, beyond
    // 2147483647, and needs BIGINT.
    if (integerTypes.contains(xsdType))
        return sqlite || xsdType == QLatin1String("int") || xsdType == QLatin1String("short")
                       || xsdType == QLatin1String("byte") || xsdType == QLatin1String("unsignedShort")
                       || xsdType == QLatin1String("unsignedByte")
                   ? QStringLiteral("INTEGER")
                   : QStringLiteral("BIGINT");
    if (xsdType == QLatin1String("decimal"))
        return QStringLiteral("NUMERIC");
    if (xsdType == QLatin1String("double") || xsdType == QLatin1String("float"))
        return sqlite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
    if (xsdType == QLatin1String("boolean"))
        return QStringLiteral("BOOLEAN");
    if (xsdType == QLatin1String("date"))
        return QStringLiteral("DATE");
    if (xsdType == QLatin1String("time"))
        return QStringLiteral("TIME");
    if (xsdType == QLatin1String("dateTime"))
        return QStringLiteral("TIMESTAMP");
    if (xsdType == QLatin1String("hexBinary") || xsdType == QLatin1String("base64Binary"))
        return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    return QStringLiteral("TEXT");
}

Kind kindOf(const QString &type)
{
    if (integerTypes.contains(type))
        return Kind::Integer;
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("double"), Kind::Double},      {QStringLiteral("float"), Kind::Double},
        {QStringLiteral("decimal"), Kind::Decimal},    {QStringLiteral("boolean"), Kind::Boolean},
        {QStringLiteral("date"), Kind::Date},          {QStringLiteral("time"), Kind::Time},
        {QStringLiteral("dateTime"), Kind::DateTime},  {QStringLiteral("hexBinary"), Kind::HexBinary},
        {QStringLiteral("base64Binary"), Kind::Base64}};
    return kinds.value(type, Kind::Text);
}

// Text that does not suit the kind gives an invalid QVariant, so callers can tell a failed
// conversion from a real value with isValid.
QVariant typedValue(const QString &text, Kind kind)
{
    bool ok = true;
    QVariant value;
    switch (kind) {
    // Parsed as a signed 64-bit number; 9223372036854775808 is one too large and comes out
    // invalid.
    case Kind::Integer: value = text.toLongLong(&ok); break;
    case Kind::Double: value = doubleOf(text, ok); break;
    case Kind::Decimal: {
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        // Only the form is checked, and the value stays text because a double could lose digits.
        // "-3.14", "12." and ".5" match; "." and "1e3" do not.
        ok = decimal.match(text).hasMatch();
        value = text;
        break;
    }
    case Kind::Boolean:
        ok = text == QLatin1String("true") || text == QLatin1String("false") || text == QLatin1String("1")
             || text == QLatin1String("0");
        // Other text gives false here as well, but ok is then false too, so the result is invalid
        // and not a plain false.
        value = text == QLatin1String("true") || text == QLatin1String("1");
        break;
    case Kind::Date: {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        ok = date.isValid();
        value = date;
        break;
    }
    case Kind::Time: {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        ok = time.isValid();
        value = time;
        break;
    }
    case Kind::DateTime: {
        const QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
        ok = stamp.isValid();
        value = stamp;
        break;
    }
    case Kind::HexBinary: {
        static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        // fromHex skips characters that are not hex digits, so the pattern has to catch them.
        // "0AF" fails for its odd length; empty text matches and gives an empty array.
        ok = hex.match(text).hasMatch();
        value = QByteArray::fromHex(text.toLatin1());
        break;
    }
    case Kind::Base64: {
        // The abort option makes a bad character fail the decoding; by default it would be skipped
        // and the remaining bytes returned.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = bool(decoded);
        value = decoded.decoded;
        break;
    }
    case Kind::Text: value = text; break;
    }
    return ok ? value : QVariant();
}

} // namespace xsdvalues
