/*
 * Turns Qt's type ids into ADO codes through one table shared by columns and single values; a type
 * the table lacks becomes adEmpty.
 */
#include "platform/db/AdoType.h"

#include <QSqlField>
#include <QVariant>

namespace db {

namespace {

constexpr int postgresNumericOid = 1700;

AdoType adoTypeOfMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool: return adBoolean;
    // Narrow signed types widen to adInteger, so a Short does not become adSmallInt.
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char: return adInteger;
    case QMetaType::UChar:
    case QMetaType::UShort: return adUnsignedSmallInt;
    case QMetaType::LongLong:
    case QMetaType::Long: return adBigInt;
    case QMetaType::UInt: return adUnsignedInt;
    case QMetaType::ULongLong:
    case QMetaType::ULong: return adUnsignedBigInt;
    case QMetaType::Float: return adSingle;
    case QMetaType::Double: return adDouble;
    case QMetaType::QDate: return adDBDate;
    case QMetaType::QTime: return adDBTime;
    case QMetaType::QDateTime: return adDBTimeStamp;
    case QMetaType::QByteArray: return adLongVarBinary;
    case QMetaType::QString: return adVarWChar;
    default: return adEmpty;
    }
}

} // namespace

AdoType adoTypeOf(const QSqlField &field)
{
    // Both tests are needed: type ids are each driver's own numbering, so the number alone proves
    // little. A numeric delivered as text fails the second test and becomes adVarWChar.
    if (field.typeID() == postgresNumericOid && field.metaType().id() == QMetaType::Double)
        return adNumeric;
    return adoTypeOfMeta(field.metaType().id());
}

AdoType adoTypeOf(const QVariant &value)
{
    return adoTypeOfMeta(value.metaType().id());
}

} // namespace db
