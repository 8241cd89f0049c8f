// The placeholder values of a sample document, by the kind of a schema type.
#include "xmlutil/CXmlDom.h"

#include "platform/som/ItemKind.h"

#include <QDateTime>
#include <QLocale>

QString CXmlDom::GetDefValueForXSDDataType(int kind)
{
    using som::ItemKind;
    const QLocale locale;
    switch (ItemKind(kind)) {
    case ItemKind::ComplexType: return QString();
    case ItemKind::Boolean: return QStringLiteral("True");
    case ItemKind::Date: return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    case ItemKind::DateTime:
        return locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ')
               + locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    case ItemKind::Time: return locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    case ItemKind::Decimal:
    case ItemKind::Double:
    case ItemKind::Float: return QStringLiteral("0.0");
    case ItemKind::Int:
    case ItemKind::Integer:
    case ItemKind::Long:
    case ItemKind::Short:
    case ItemKind::UnsignedByte:
    case ItemKind::UnsignedInt:
    case ItemKind::UnsignedLong:
    case ItemKind::UnsignedShort: return QStringLiteral("0");
    case ItemKind::NonNegativeInteger:
    case ItemKind::PositiveInteger: return QStringLiteral("enter positive number here");
    case ItemKind::NegativeInteger:
    case ItemKind::NonPositiveInteger: return QStringLiteral("enter negative number here");
    case ItemKind::Id:
    case ItemKind::IdRef:
    case ItemKind::IdRefs: return QStringLiteral("enter ID here");
    case ItemKind::NmToken:
    case ItemKind::NmTokens:
    case ItemKind::Token: return QStringLiteral("enter data here");
    default: return QStringLiteral("enter text here");
    }
}
