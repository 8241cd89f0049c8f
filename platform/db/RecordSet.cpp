/*
 * Keeps rows of variants under a cursor in one of two forms: every value in one flat array, row
 * after row, or just the current row, pulled from a source as the cursor advances. Reading by
 * cursor works alike in both, because moveFirst and moveNext load the streamed row before value()
 * is asked for it. Sorting needs all rows at hand, so it first turns a streamed set into a held
 * one for good. The number of fields per row is fixed at construction, and all index arithmetic
 * rests on it.
 */
#include "platform/db/RecordSet.h"

#include "platform/db/Failure.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace db {

namespace {

bool isNumber(AdoType type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
    case adNumeric:
    case adVarNumeric: return true;
    default: return false;
    }
}

// A number field may hold its values as the source wrote them ("3.50", a numeric's exact text):
// they are ordered by what they say, not by their letters.
QPartialOrdering compareValues(const QVariant &x, const QVariant &y, AdoType type)
{
    // One side held as text is enough to compare both as doubles: "10" then follows "9", where as
    // strings it would come first. "3.5" and "3.50" tie, so the next sort key decides.
    if (isNumber(type) && (x.metaType().id() == QMetaType::QString || y.metaType().id() == QMetaType::QString)) {
        const auto number = [](const QVariant &v) {
            return v.metaType().id() == QMetaType::QString ? QLocale::c().toDouble(v.toString().trimmed())
                                                           : v.toDouble();
        };
        const double a = number(x);
        const double b = number(y);
        return a < b ? QPartialOrdering::Less : b < a ? QPartialOrdering::Greater : QPartialOrdering::Equivalent;
    }
    return QVariant::compare(x, y);
}

} // namespace

RecordSet::RecordSet(QList<Field> fields) : m_fields(std::move(fields)), m_fieldsPerRow(m_fields.size()), m_open(true)
{}

RecordSet::RecordSet(QList<Field> fields, qsizetype rows, std::unique_ptr<RowSource> source)
    : m_fields(std::move(fields))
    , m_fieldsPerRow(m_fields.size())
    , m_rows(rows)
    , m_source(std::move(source))
    , m_open(true)
{
    // Loads the first row, so that value() works at once; with no rows this is just the rewind.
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
    // Short rows are filled up with nulls and long ones cut. Each row must take exactly
    // m_fieldsPerRow slots, or the rows after it would be read shifted.
    values.resize(m_fieldsPerRow);
    // Rows without fields add nothing to m_values, so they are counted here, where recordCount
    // looks for them.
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
        // An empty source is not asked for a row: readCurrent would take the missing row for a
        // changed source.
        if (!isEOF())
            readCurrent();
    }
}

void RecordSet::moveNext()
{
    // A move at the end does nothing, so the position never passes the record count.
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
    // value() checks a field against m_fieldsPerRow alone, so the row must hold that many values
    // whatever the source delivered.
    m_current.resize(size_t(m_fieldsPerRow));
}

const QVariant &RecordSet::value(int field) const
{
    if (isEOF() || field < 0 || field >= m_fieldsPerRow)
        fail(QStringLiteral("No current record or no such field"));
    // With 3 fields per row, field 1 of row 2 is at 2 * 3 + 1 = 7.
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
    // The loop still counts by m_rows and reads through m_source, so the source is released after
    // it. From then on recordCount goes by m_values.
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
    // Names are resolved before any row is read or moved, so an unknown one leaves the set and its
    // cursor as they were.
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
    // Row numbers are sorted instead of the rows: an order of 2, 0, 1 puts the old row 2 first.
    // The values are rearranged once, at the end.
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
            const QPartialOrdering c = compareValues(x, y, m_fields[key].type);
            if (c == QPartialOrdering::Less)
                return true;
            if (c == QPartialOrdering::Greater)
                return false;
        }
        // Rows that tie on every key are not less either way round, which makes the stable sort
        // keep their earlier order.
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
