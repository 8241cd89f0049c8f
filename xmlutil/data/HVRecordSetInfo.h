#pragma once

#include "platform/db/TableWriter.h"

#include <QStringList>
#include <map>

// The export state of one table: its writer, the rows it received, and one counter per
// ancestor-key column (each starting at 1).
class HVRecordSetInfo
{
public:
    // A repeated ancestor-key name keeps its first counter.
    HVRecordSetInfo(const db::TableWriterPtr &recordset, const QStringList &ancestorKeys);
    HVRecordSetInfo(const HVRecordSetInfo &other) = default;
    HVRecordSetInfo &operator=(const HVRecordSetInfo &other) = default;
    virtual ~HVRecordSetInfo();

    int getRecordCount() const { return m_recordCount; }
    int incrementRecordCount() { return ++m_recordCount; }
    db::TableWriterPtr getRecordSet() const { return m_recordset; }
    QStringList ancestorKeys() const;

    // The new value of that counter, or -1 (nothing changes) when there is no such counter.
    int incrementAncestorKeyValue(const QString &column);
    // Sets a counter; -1 when there is no such counter.
    int setAncestorKeyValue(const QString &column, int value);
    // Writes every counter into the writer's new row, in name order.
    void SetAllAncestorKeyValues();

private:
    int getAncestorKeyValue(const QString &column) const;
    void addAncestorKey(const QString &column, int value);

    int m_recordCount = 0;
    db::TableWriterPtr m_recordset;
    std::map<QString, int> m_ancestorKeys;
};
