#pragma once

class QSqlField;
class QVariant;

namespace db {

// ADO's DataTypeEnum codes: record set fields carry them so the generators' type tables read
// as the record set layer reports them.
enum AdoType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarNumeric = 139,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// The code of a column as the driver describes it (PostgreSQL's numeric is told apart by its
// type id, since Qt reports it as a double).
AdoType adoTypeOf(const QSqlField &field);
// The code for a value's own type.
AdoType adoTypeOf(const QVariant &value);

} // namespace db
