#include "xmlutil/generators/RecordSetColumns.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/RecordsetFieldMap.h"

QList<OutputColumn> outputColumns(const db::RecordSet &records, int fieldsAsElements)
{
    QList<OutputColumn> columns;
    for (const db::Field &field : records.fields())
        columns.append({field.name, CXmlDom::correctIfInvalidName(field.name), fieldsAsElements != 0, field.type});
    return columns;
}

QList<OutputColumn> outputColumns(const db::RecordSet &records, const dom::DocumentPtr &fieldMap)
{
    const RecordsetFieldMap map(fieldMap);
    QList<OutputColumn> columns;
    for (const db::Field &field : records.fields()) {
        if (const FieldMapEntry *entry = map.find(field.name))
            columns.append({field.name, entry->xmlName, entry->asElement, field.type});
    }
    return columns;
}
