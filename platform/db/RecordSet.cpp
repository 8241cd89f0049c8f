#include "platform/db/RecordSet.h"

#include "platform/db/Failure.h"

#include <algorithm>
#include <numeric>

namespace db {

RecordSet::RecordSet(QList<Field> fields) : m_fields(std::move(fields)), m_fieldsPerRow(m_fields.size()), m_open(true)
{}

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
    values.resize(m_fieldsPerRow);
    if (m_fieldsPerRow == 0)
        ++m_rows;
    for (QVariant &value : values)
        m_values.push_back(std::move(value));
}

void RecordSet::moveNext()
{
    if (!isEOF())
        ++m_position;
}

const QVariant &RecordSet::value(int field) const
{
    if (isEOF() || field < 0 || field >= m_fieldsPerRow)
        fail(QStringLiteral("No current record or no such field"));
    return m_values[size_t(m_position * m_fieldsPerRow + field)];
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
