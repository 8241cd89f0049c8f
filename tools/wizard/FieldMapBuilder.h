#pragma once

#include "platform/dom/Dom.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the import map grid.
struct FieldMapRow
{
    QString fieldName;
    QString xmlName;
    QString nodeType;  // "Element" or "Attribute"
    QString valueType; // "Text" or "CDATA"
    QString level;     // "1 Level", "2 Level", ... or "Last Level"
};

inline const QString LastLevelText = QStringLiteral("Last Level");

// The whole number a Level text starts with; 0 for "Last Level" or a text without one.
int leadingLevel(const QString &levelText);

// Builds the field map document ("RecordsetToXMLMap", one "FieldMap" per row in row order)
// into map, replacing what it held, and answers the fields of the numbered levels in row order:
// the order the record set is sorted by. Entries written before a failure stay in map.
QStringList buildFieldMap(const QList<FieldMapRow> &rows, dom::DocumentPtr &map);
