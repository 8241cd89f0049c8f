#pragma once

#include "platform/db/RecordSet.h"
#include "platform/dom/Dom.h"

#include <QList>
#include <QString>

// A record set field as its stylesheet and schema show it.
struct OutputColumn
{
    QString fieldName;
    QString xmlName;
    bool asElement = false;
    int adoType = 0;
};

// Plain form: repaired field names; any non-zero flag writes elements.
QList<OutputColumn> outputColumns(const db::RecordSetPtr &records, int fieldsAsElements);
// Field-map form: the entry's XML name and node type. A field without an entry is left out,
// as the XML data leaves it out.
QList<OutputColumn> outputColumns(const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap);
// Both raise dom::ComError(E_POINTER) for a missing record set or map.
