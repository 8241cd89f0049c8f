/*
 * Translates the local name of a built-in XML Schema type into its kind code through one lookup
 * table, which is built on the first call and only read afterwards.
 */
#include "platform/som/ItemKind.h"

#include <QHash>

namespace som {

// The namespace is not seen here, so the caller must have checked it: a user type called "date"
// would also get ItemKind::Date. ModelBuilder::type asks only for names in the XML Schema
// namespace.
ItemKind builtinKind(const QString &localName)
{
    // Keys are matched exactly and by case, so "ID" is found and "id" is not. The enumerators drop
    // the g of the calendar types: "gDay" is Day, "gYearMonth" is YearMonth.
    static const QHash<QString, ItemKind> kinds = {
        {"anyType", ItemKind::AnyType},
        {"anyURI", ItemKind::AnyUri},
        {"base64Binary", ItemKind::Base64Binary},
        {"boolean", ItemKind::Boolean},
        {"byte", ItemKind::Byte},
        {"date", ItemKind::Date},
        {"dateTime", ItemKind::DateTime},
        {"gDay", ItemKind::Day},
        {"decimal", ItemKind::Decimal},
        {"double", ItemKind::Double},
        {"duration", ItemKind::Duration},
        {"ENTITIES", ItemKind::Entities},
        {"ENTITY", ItemKind::Entity},
        {"float", ItemKind::Float},
        {"hexBinary", ItemKind::HexBinary},
        {"ID", ItemKind::Id},
        {"IDREF", ItemKind::IdRef},
        {"IDREFS", ItemKind::IdRefs},
        {"int", ItemKind::Int},
        {"integer", ItemKind::Integer},
        {"language", ItemKind::Language},
        {"long", ItemKind::Long},
        {"gMonth", ItemKind::Month},
        {"gMonthDay", ItemKind::MonthDay},
        {"Name", ItemKind::Name},
        {"NCName", ItemKind::NCName},
        {"negativeInteger", ItemKind::NegativeInteger},
        {"NMTOKEN", ItemKind::NmToken},
        {"NMTOKENS", ItemKind::NmTokens},
        {"nonNegativeInteger", ItemKind::NonNegativeInteger},
        {"nonPositiveInteger", ItemKind::NonPositiveInteger},
        {"normalizedString", ItemKind::NormalizedString},
        {"NOTATION", ItemKind::Notation},
        {"positiveInteger", ItemKind::PositiveInteger},
        {"QName", ItemKind::QName},
        {"short", ItemKind::Short},
        {"string", ItemKind::String},
        {"time", ItemKind::Time},
        {"token", ItemKind::Token},
        {"unsignedByte", ItemKind::UnsignedByte},
        {"unsignedInt", ItemKind::UnsignedInt},
        {"unsignedLong", ItemKind::UnsignedLong},
        {"unsignedShort", ItemKind::UnsignedShort},
        {"gYear", ItemKind::Year},
        {"gYearMonth", ItemKind::YearMonth},
        {"anySimpleType", ItemKind::AnySimpleType},
    };
    // No table entry maps to DataType, so that answer tells an unknown name from a listed one.
    return kinds.value(localName, ItemKind::DataType);
}

} // namespace som
