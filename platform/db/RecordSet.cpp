#include "platform/db/RecordSet.h"

#include "platform/db/Failure.h"

#include <algorithm>
#include <numeric>

namespace db {

RecordSet::RecordSet(QList<Field> fields) : m_fields(std::move(fields)), m_fieldsPerRow(m_fields.size()), m_open(true)
{}

RecordSet::RecordSet(QList<Field> fields, qsizetype rows, std::unique_ptr<RowSource> source)
    : m_fields(std::move(fields))
    , m_fieldsPerRow(m_fields.size())
    , m_rows(rows)
    , m_source(std::move(source))
    , m_open(true)
{
    moveFirst();
}

int RecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == name)
            return i;
    }
    return -1;
}

QStringList RecordSet::fieldNames() const
{
    QStringList names;
    names.reserve(m_fields.size());
    for (const Field &field : m_fields)
        names.append(field.name);
    return names;
}

void RecordSet::appendRow(std::vector<QVariant> values)
{
    if (m_source)
        fail(QStringLiteral("Rows cannot be added to a record set that reads them from its source"));
    values.resize(m_fieldsPerRow);
    if (m_fieldsPerRow == 0)
        ++m_rows;
    for (QVariant &value : values)
        m_values.push_back(std::move(value));
}

void RecordSet::moveFirst()
{
    m_position = 0;
    if (m_source) {
        m_source->rewind();
        if (!isEOF())
            readCurrent();
    }
}

void RecordSet::moveNext()
{
    if (isEOF())
        return;
    ++m_position;
    if (m_source && !isEOF())
        readCurrent();
}

void RecordSet::readCurrent()
{
    // The source was counted when the record set was made: fewer rows now means it changed.
    if (!m_source->next(m_current))
        fail(QStringLiteral("The source of the record set changed while it was read"));
    m_current.resize(size_t(m_fieldsPerRow));
}

const QVariant &RecordSet::value(int field) const
{
    if (isEOF() || field < 0 || field >= m_fieldsPerRow)
        fail(QStringLiteral("No current record or no such field"));
    return m_source ? m_current[size_t(field)] : m_values[size_t(m_position * m_fieldsPerRow + field)];
}

const QVariant &RecordSet::value(qsizetype row, int field) const
{
    if (m_source || row < 0 || row >= recordCount() || field < 0 || field >= m_fieldsPerRow)
        fail(QStringLiteral("No such record or field"));
    return m_values[size_t(row * m_fieldsPerRow + field)];
}

void RecordSet::readAllRows()
{
    std::vector<QVariant> values;
    values.reserve(size_t(m_rows * m_fieldsPerRow));
    for (moveFirst(); !isEOF(); moveNext()) {
        for (QVariant &value : m_current)
            values.push_back(std::move(value));
    }
    m_values = std::move(values);
    m_source.reset();
    m_current.clear();
    m_position = 0;
}

void RecordSet::sort(const QStringList &fieldNames)
{
    std::vector<int> keys;
    for (const QString &name : fieldNames) {
        const int index = fieldIndex(name);
        if (index < 0)
            fail(QStringLiteral("The record set has no field named '%1'").arg(name));
        keys.push_back(index);
    }
    if (m_source)
        readAllRows();
    const qsizetype rows = recordCount();
    std::vector<qsizetype> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    auto cell = [this](qsizetype row, int field) -> const QVariant & {
        return m_values[size_t(row * m_fieldsPerRow + field)];
    };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (int key : keys) {
            const QVariant &x = cell(a, key);
            const QVariant &y = cell(b, key);
            if (x.isNull() != y.isNull())
                return x.isNull();
            const QPartialOrdering c = QVariant::compare(x, y);
            if (c == QPartialOrdering::Less)
                return true;
            if (c == QPartialOrdering::Greater)
                return false;
        }
        return false;
    });
    std::vector<QVariant> sorted;
    sorted.reserve(m_values.size());
    for (qsizetype row : order) {
        for (int f = 0; f < m_fieldsPerRow; ++f)
            sorted.push_back(cell(row, f));
    }
    m_values = std::move(sorted);
    m_position = 0;
}

} // namespace db
