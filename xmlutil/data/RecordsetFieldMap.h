#pragma once

#include "platform/dom/Dom.h"

#include <QHash>
#include <QList>
#include <QString>

// One "FieldMap" entry of a field map document ("RecordsetToXMLMap"): how one record set
// field becomes XML.
struct FieldMapEntry
{
    QString fieldName;
    QString xmlName;
    bool asElement = false; // NodeType is exactly "Element"
    bool asText = false;    // ValueType is exactly "Text"
    long level = 0;
};

// The entries of a field map document, read once in document order; a field's entry is the
// first one naming it.
class RecordsetFieldMap
{
public:
    explicit RecordsetFieldMap(const dom::DocumentPtr &map);

    const QList<FieldMapEntry> &entries() const { return m_entries; }
    // Null when the field has no entry.
    const FieldMapEntry *find(const QString &fieldName) const;
    // The largest level of all entries.
    long lastLevel() const { return m_lastLevel; }

private:
    QList<FieldMapEntry> m_entries;
    QHash<QString, qsizetype> m_byField;
    long m_lastLevel = 0;
};
