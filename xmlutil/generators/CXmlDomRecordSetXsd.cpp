// The XML Schema of record set XML: root, records, one declaration per field.
#include "xmlutil/CXmlDom.h"

#include "platform/db/AdoType.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/RecordSetColumns.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

namespace {

// An empty type name would not compile; such a declaration gets no type at all.
void dropEmptyType(const dom::ElementPtr &declaration, const QString &type)
{
    // MapDataTypeFromADOToXSD gives an empty name for an ADO type it has no case for. The
    // declaration itself stays, so the field is still allowed by name.
    if (type.isEmpty())
        declaration->removeAttribute(QStringLiteral("type"));
}

// Three parts go under the schema root: the root element, its complex type and the record's
// complex type. With root Orders and record Order, element Orders refers to OrdersType, whose
// sequence holds Order elements that refer to OrderType.
long createSchema(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                  const QList<OutputColumn> &columns)
{
    // Corrected once, so that the element, the reference to its type and the type itself are built
    // from one spelling. The stylesheet generator corrects these names with the same call, which
    // keeps its record path in step with this schema.
    const QString root = CXmlDom::correctIfInvalidName(rootName);
    const QString record = CXmlDom::correctIfInvalidName(recordName);
    dom::ElementPtr schema;
    CXmlDom::CreateXSDDocumentRoot(doc, root, schema, true);
    schema->appendChild(
        CXMLNameUtil::CreateXSDelement(doc, root, root + QStringLiteral("Type"), QString(), QString(), QString()));

    const dom::ElementPtr rootType = CXMLNameUtil::CreateXSDcomplexType(doc, root);
    const dom::ElementPtr rootSequence = CXMLNameUtil::CreateXSDsequence(doc);
    // A minimum of 0 keeps the XML of an empty record set valid, and unbounded puts no limit on
    // the number of records.
    rootSequence->appendChild(CXMLNameUtil::CreateXSDelement(
        doc, record, record + QStringLiteral("Type"), QStringLiteral("0"), QStringLiteral("unbounded"), QString()));
    rootType->appendChild(rootSequence);
    schema->appendChild(rootType);

    const dom::ElementPtr recordType = CXMLNameUtil::CreateXSDcomplexType(doc, record);
    const dom::ElementPtr sequence = CXMLNameUtil::CreateXSDsequence(doc);
    // XSD wants the content model before the attribute declarations, so the sequence goes in ahead
    // of the loop. It stays empty, which is valid, when no column is an element.
    recordType->appendChild(sequence);
    // Elements in an XSD sequence must appear in the declared order, so the order of the columns
    // here becomes the order the data has to follow.
    for (const OutputColumn &column : columns) {
        const QString type = CXmlDom::MapDataTypeFromADOToXSD(column.adoType);
        dom::ElementPtr declaration;
        if (column.asElement) {
            // A null field has no element in the data, so every field element may be missing.
            declaration =
                CXMLNameUtil::CreateXSDelement(doc, column.xmlName, type, QStringLiteral("0"), QString(), QString());
            sequence->appendChild(declaration);
        } else {
            // Attributes hang on the type, not on the sequence, so they end up after it however
            // attribute and element columns are mixed.
            declaration = CXMLNameUtil::CreateXSDattribute(doc, column.xmlName, type, QString());
            recordType->appendChild(declaration);
        }
        dropEmptyType(declaration, type);
    }
    schema->appendChild(recordType);
    return 0;
}

} // namespace

// The switch picks an XSD type wide enough for the ADO type, so several ADO types share one name
// and the mapping can't be reversed.
QString CXmlDom::MapDataTypeFromADOToXSD(int adoType)
{
    switch (adoType) {
    case db::adSmallInt:
    case db::adInteger:
    case db::adTinyInt: return QStringLiteral("int");
    case db::adBigInt: return QStringLiteral("long");
    case db::adUnsignedTinyInt:
    // unsignedShort runs from 0 to 65535, which also covers the one-byte range of 0 to 255.
    case db::adUnsignedSmallInt: return QStringLiteral("unsignedShort");
    case db::adUnsignedInt: return QStringLiteral("unsignedInt");
    case db::adUnsignedBigInt: return QStringLiteral("unsignedLong");
    case db::adSingle: return QStringLiteral("float");
    case db::adDouble: return QStringLiteral("double");
    case db::adDecimal:
    case db::adNumeric:
    case db::adVarNumeric:
    // decimal is exact, unlike float and double, but no precision or scale is carried over from
    // the field.
    case db::adCurrency: return QStringLiteral("decimal");
    case db::adBoolean: return QStringLiteral("boolean");
    case db::adBSTR:
    case db::adChar:
    case db::adWChar:
    case db::adVarChar:
    case db::adLongVarChar:
    case db::adVarWChar:
    case db::adLongVarWChar:
    case db::adGUID: return QStringLiteral("string");
    case db::adDate:
    case db::adDBDate: return QStringLiteral("date");
    case db::adDBTime: return QStringLiteral("time");
    case db::adDBTimeStamp: return QStringLiteral("dateTime");
    case db::adBinary:
    case db::adVarBinary:
    // Values must be written as two hex digits per byte, for example 0AFF for the bytes 10 and
    // 255; Base64 text would not validate.
    case db::adLongVarBinary: return QStringLiteral("hexBinary");
    default: return {};
    }
}

long CXmlDom::CreateXSDFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                     const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap)
{
    try {
        // The columns are worked out inside the try block, so errors from reading the record set
        // or the map take the same way out as those from building the schema.
        return createSchema(doc, rootName, recordName, outputColumns(records, fieldMap));
    }
    LEXARA_CATCH_AND_RETHROW
}

// Differs from the overload above just in how the columns are chosen: by a number instead of a
// field map document.
long CXmlDom::CreateXSDFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                     const db::RecordSetPtr &records, int fieldsAsElements)
{
    try {
        return createSchema(doc, rootName, recordName, outputColumns(records, fieldsAsElements));
    }
    LEXARA_CATCH_AND_RETHROW
}
