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

// Where a record set that does not hold its rows reads them, one at a time from the first.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // Back before the first row.
    virtual void rewind() = 0;
    // The next row; false after the last.
    virtual bool next(std::vector<QVariant> &row) = 0;
};

// A client-side, static, read-only snapshot of rows: what a table, a query, a worksheet or a
// text file held when it was read. A null value is a null QVariant. The cursor starts on the
// first row and only moves forward or back to the start.
//
// A streamed record set holds only the row under its cursor and reads the others from its
// source as the cursor moves, so a large file is read in constant memory; sorting it reads all
// its rows in.
class RecordSet
{
public:
    // A record set that was never opened: no fields, no rows.
    RecordSet() = default;
    explicit RecordSet(QList<Field> fields);
    // A streamed record set over the given number of rows of the source.
    RecordSet(QList<Field> fields, qsizetype rows, std::unique_ptr<RowSource> source);

    bool isOpen() const { return m_open; }
    const QList<Field> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // The first field of that name (exact), or -1.
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;

    bool isStreamed() const { return m_source != nullptr; }
    // Only on a record set that holds its rows.
    void appendRow(std::vector<QVariant> values);
    qsizetype recordCount() const
    {
        return m_fieldsPerRow && !m_source ? qsizetype(m_values.size()) / m_fieldsPerRow : m_rows;
    }

    bool isEOF() const { return m_position >= recordCount(); }
    void moveFirst();
    void moveNext();
    qsizetype position() const { return m_position; }
    // A field of the current row; the cursor must not be at the end.
    const QVariant &value(int field) const;
    // A field of any row, without moving the cursor; only on a record set that holds its rows.
    const QVariant &value(qsizetype row, int field) const;

    // Orders the rows ascending by these fields, the first deciding (a stable sort; nulls
    // first) and moves to the first row. An unknown field name raises.
    void sort(const QStringList &fieldNames);

private:
    void readCurrent();
    void readAllRows();

    QList<Field> m_fields;
    qsizetype m_fieldsPerRow = 0;
    qsizetype m_rows = 0; // rows of a streamed record set, or of one without fields
    std::vector<QVariant> m_values;
    std::unique_ptr<RowSource> m_source;
    std::vector<QVariant> m_current; // the streamed row under the cursor
    qsizetype m_position = 0;
    bool m_open = false;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

} // namespace db
