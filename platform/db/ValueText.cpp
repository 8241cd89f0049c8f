/*
 * Writes a variant as locale-independent text, picking the form by the type it holds and leaving
 * types without a rule here to Qt's own conversion.
 */
#include "platform/db/ValueText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace db {

namespace {

QString doubleText(double value)
{
    // QString::number would give "nan" and "inf", which are not the XML Schema spellings.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // The fewest digits that read back as the same double: 0.1 stays "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString timeText(const QTime &time)
{
    // Milliseconds appear only when there are any: "13:05:00", but "13:05:00.250".
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

} // namespace

QString lexicalText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: return doubleText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        // Takes the stamp's own date and clock time; no offset or zone is written.
        return stamp.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + timeText(stamp.time());
    }
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default: return value.toString();
    }
}

} // namespace db
