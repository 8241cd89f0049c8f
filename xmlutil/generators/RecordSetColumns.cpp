/*
 * Lists the output columns of a record set in field order, pairing each field with its XML name
 * and form. One overload corrects the field names and gives all columns the same form; the other
 * takes both from a field map. A null argument throws E_POINTER.
 */
#include "xmlutil/generators/RecordSetColumns.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/RecordsetFieldMap.h"

#include "platform/dom/ComError.h"

QList<OutputColumn> outputColumns(const db::RecordSetPtr &records, int fieldsAsElements)
{
    if (!records)
        throw dom::ComError(E_POINTER);
    QList<OutputColumn> columns;
    for (const db::Field &field : records->fields())
        columns.append({field.name, CXmlDom::correctIfInvalidName(field.name), fieldsAsElements != 0, field.type});
    return columns;
}

QList<OutputColumn> outputColumns(const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap)
{
    if (!records || !fieldMap)
        throw dom::ComError(E_POINTER);
    const RecordsetFieldMap map(fieldMap);
    QList<OutputColumn> columns;
    for (const db::Field &field : records->fields()) {
        // A field without an entry in the map is left out of the output.
        if (const FieldMapEntry *entry = map.find(field.name))
            columns.append({field.name, entry->xmlName, entry->asElement, field.type});
    }
    return columns;
}
