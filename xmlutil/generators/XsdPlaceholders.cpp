// The placeholder values of a sample document, by the kind of a schema type.
#include "xmlutil/CXmlDom.h"

#include "platform/som/ItemKind.h"

#include <QDateTime>

// Gives the starting text for a built-in kind, which placeholderOf then fits to a type's facets.
// The number is cast to ItemKind unchecked, so a value without a case of its own gets the default
// text.
QString CXmlDom::GetDefValueForXSDDataType(int kind)
{
    using som::ItemKind;
    switch (ItemKind(kind)) {
    case ItemKind::ComplexType: return QString();
    case ItemKind::Boolean: return QStringLiteral("true");
    // Date and time kinds read the clock on each call, so samples made at different times can
    // differ.
    case ItemKind::Date: return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    case ItemKind::DateTime: return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case ItemKind::Time: return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    case ItemKind::Duration: return QStringLiteral("P1D");
    // The leading hyphens hold the place of the year and month that this kind leaves out.
    case ItemKind::Day: return QStringLiteral("---01");
    case ItemKind::Month: return QStringLiteral("--01");
    case ItemKind::MonthDay: return QStringLiteral("--01-01");
    case ItemKind::Year: return QDate::currentDate().toString(QStringLiteral("yyyy"));
    case ItemKind::YearMonth: return QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    case ItemKind::Base64Binary: return QStringLiteral("AAAA");
    case ItemKind::HexBinary: return QStringLiteral("00");
    case ItemKind::Language: return QStringLiteral("en");
    case ItemKind::AnyUri: return QStringLiteral("http://example.com/");
    // Names cannot contain spaces, hence the underscores.
    case ItemKind::Name:
    case ItemKind::NCName:
    case ItemKind::QName:
    case ItemKind::Entity:
    case ItemKind::Entities:
    case ItemKind::Notation: return QStringLiteral("enter_text_here");
    case ItemKind::NmToken: return QStringLiteral("enter-data-here");
    case ItemKind::Decimal:
    case ItemKind::Double:
    case ItemKind::Float: return QStringLiteral("0.0");
    // Integer kinds do not allow a decimal point, so they cannot share "0.0" with the kinds above.
    case ItemKind::Byte:
    case ItemKind::Int:
    case ItemKind::Integer:
    case ItemKind::Long:
    case ItemKind::Short:
    case ItemKind::UnsignedByte:
    case ItemKind::UnsignedInt:
    case ItemKind::UnsignedLong:
    case ItemKind::UnsignedShort:
    case ItemKind::NonNegativeInteger:
    case ItemKind::NonPositiveInteger: return QStringLiteral("0");
    // Zero is outside this kind and the negative one, so each takes its value nearest to zero.
    case ItemKind::PositiveInteger: return QStringLiteral("1");
    case ItemKind::NegativeInteger: return QStringLiteral("-1");
    // An ID must be unique in a document, so XsdSampleHandlers::value asks for a new one instead
    // of using this text for types without an enumeration.
    case ItemKind::Id:
    case ItemKind::IdRef:
    case ItemKind::IdRefs: return QStringLiteral("id1");
    case ItemKind::NmTokens:
    case ItemKind::Token: return QStringLiteral("enter data here");
    default: return QStringLiteral("enter text here");
    }
}
