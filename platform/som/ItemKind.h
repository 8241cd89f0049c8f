#pragma once

#include <QString>

namespace som {

// The kind codes of schema items, as the walks compare them: the built-in data types one code
// each, user simple types, complex types, and the particle and model-group kinds.
enum class ItemKind : int {
    DataType = 0x2100,
    AnyType = 0x2101,
    AnyUri = 0x2102,
    Base64Binary = 0x2103,
    Boolean = 0x2104,
    Byte = 0x2105,
    Date = 0x2106,
    DateTime = 0x2107,
    Day = 0x2108,
    Decimal = 0x2109,
    Double = 0x210A,
    Duration = 0x210B,
    Entities = 0x210C,
    Entity = 0x210D,
    Float = 0x210E,
    HexBinary = 0x210F,
    Id = 0x2110,
    IdRef = 0x2111,
    IdRefs = 0x2112,
    Int = 0x2113,
    Integer = 0x2114,
    Language = 0x2115,
    Long = 0x2116,
    Month = 0x2117,
    MonthDay = 0x2118,
    Name = 0x2119,
    NCName = 0x211A,
    NegativeInteger = 0x211B,
    NmToken = 0x211C,
    NmTokens = 0x211D,
    NonNegativeInteger = 0x211E,
    NonPositiveInteger = 0x211F,
    NormalizedString = 0x2120,
    Notation = 0x2121,
    PositiveInteger = 0x2122,
    QName = 0x2123,
    Short = 0x2124,
    String = 0x2125,
    Time = 0x2126,
    Token = 0x2127,
    UnsignedByte = 0x2128,
    UnsignedInt = 0x2129,
    UnsignedLong = 0x212A,
    UnsignedShort = 0x212B,
    Year = 0x212C,
    YearMonth = 0x212D,
    AnySimpleType = 0x21FF,
    SimpleType = 0x2200,
    ComplexType = 0x2400,
    Attribute = 0x1001,
    Any = 0x4001,
    Element = 0x4003,
    All = 0x4101,
    Choice = 0x4102,
    Sequence = 0x4103,
};

// The code of a built-in XML Schema type by its local name; DataType for a name that is not
// one (built-ins the table lacks, such as the XSD 1.1 additions).
ItemKind builtinKind(const QString &localName);

inline bool isModelGroup(ItemKind kind)
{
    return kind == ItemKind::All || kind == ItemKind::Choice || kind == ItemKind::Sequence;
}

} // namespace som
