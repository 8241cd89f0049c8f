#pragma once

#include "platform/db/AdoType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

struct Field
{
    QString name;
    AdoType type = adEmpty;
};

// A client-side, static, read-only snapshot of rows: what a table, a query, a worksheet or a
// text file held when it was read. A null value is a null QVariant. The cursor starts on the
// first row and only moves forward or back to the start.
class RecordSet
{
public:
    // A record set that was never opened: no fields, no rows.
    RecordSet() = default;
    explicit RecordSet(QList<Field> fields);

    bool isOpen() const { return m_open; }
    const QList<Field> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // The first field of that name (exact), or -1.
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;

    void appendRow(std::vector<QVariant> values);
    qsizetype recordCount() const { return m_fieldsPerRow ? qsizetype(m_values.size()) / m_fieldsPerRow : m_rows; }

    bool isEOF() const { return m_position >= recordCount(); }
    void moveFirst() { m_position = 0; }
    void moveNext();
    qsizetype position() const { return m_position; }
    // A field of the current row; the cursor must not be at the end.
    const QVariant &value(int field) const;

    // Orders the rows ascending by these fields, the first deciding (a stable sort; nulls
    // first) and moves to the first row. An unknown field name raises.
    void sort(const QStringList &fieldNames);

private:
    QList<Field> m_fields;
    qsizetype m_fieldsPerRow = 0;
    qsizetype m_rows = 0; // rows of a record set without fields
    std::vector<QVariant> m_values;
    qsizetype m_position = 0;
    bool m_open = false;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

} // namespace db
