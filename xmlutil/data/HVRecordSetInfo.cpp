/*
 * Keeps one integer counter per ancestor-key column beside a table writer. Increment and set
 * change the counters in memory only; the writer sees them when SetAllAncestorKeyValues runs, so
 * that call must come after the changes meant for a row.
 */
#include "xmlutil/data/HVRecordSetInfo.h"

HVRecordSetInfo::HVRecordSetInfo(const db::TableWriterPtr &recordset, const QStringList &ancestorKeys)
    : m_recordset(recordset)
{
    for (const QString &column : ancestorKeys)
        addAncestorKey(column, 1);
}

HVRecordSetInfo::~HVRecordSetInfo() = default;

QStringList HVRecordSetInfo::ancestorKeys() const
{
    QStringList names;
    for (const auto &[name, value] : m_ancestorKeys)
        names.append(name);
    return names;
}

int HVRecordSetInfo::incrementAncestorKeyValue(const QString &column)
{
    // Uses find because operator[] would add a counter for an unknown column.
    const auto it = m_ancestorKeys.find(column);
    // Pre-increment returns the changed value: a fresh counter at 1 gives 2.
    return it == m_ancestorKeys.end() ? -1 : ++it->second;
}

int HVRecordSetInfo::setAncestorKeyValue(const QString &column, int value)
{
    const auto it = m_ancestorKeys.find(column);
    if (it == m_ancestorKeys.end())
        return -1;
    it->second = value;
    return value;
}

void HVRecordSetInfo::SetAllAncestorKeyValues()
{
    for (const auto &[name, value] : m_ancestorKeys)
        m_recordset->setValue(name, value);
}

int HVRecordSetInfo::getAncestorKeyValue(const QString &column) const
{
    const auto it = m_ancestorKeys.find(column);
    return it == m_ancestorKeys.end() ? -1 : it->second;
}

void HVRecordSetInfo::addAncestorKey(const QString &column, int value)
{
    m_ancestorKeys.emplace(column, value);
}
