/*
 * Guesses column types from the values and fits the rows to them. ColumnTypeGuess::add gathers the
 * kinds seen in each column, fields boils them down to one type, and convertRow applies the
 * result. Every row has to be added before fields is called, since a late one can still turn a
 * number column into text.
 */
#include "platform/db/ColumnTypes.h"

#include "platform/db/ValueText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <limits>

namespace db {

namespace {

// Powers of two, so that a column's kinds combine with OR.
enum Kind : unsigned {
    Int32 = 1,
    Int64 = 2,
    Real = 4,
    Date = 8,
    Stamp = 16,
    Time = 32,
    Text = 64,
};

bool hasDigit(const QString &text)
{
    for (QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

unsigned kindOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double: return Real;
    case QMetaType::Int: return Int32;
    case QMetaType::LongLong: return Int64;
    case QMetaType::QDate: return Date;
    case QMetaType::QDateTime: return Stamp;
    case QMetaType::QTime: return Time;
    default: break;
    }
    const QString text = value.toString();
    if (!hasDigit(text) || text.front().isSpace() || text.back().isSpace())
        return Text;
    bool ok = false;
    const qlonglong number = QLocale::c().toLongLong(text, &ok);
    // 2147483647 is Int32, 2147483648 is Int64, and "3.5" fails here and becomes Real below.
    if (ok)
        return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max() ? Int32 : Int64;
    QLocale::c().toDouble(text, &ok);
    return ok ? Real : Text;
}

AdoType typeOfKinds(unsigned kinds)
{
    if (kinds == 0 || (kinds & Text))
        return adVarWChar;
    // Among numbers the widest kind wins: Int32 | Int64 = 3 gives adBigInt, Int32 | Real = 5 gives
    // adDouble.
    if ((kinds & ~(Int32 | Int64 | Real)) == 0)
        return (kinds & Real) ? adDouble : (kinds & Int64) ? adBigInt : adInteger;
    // Dates and times must stand alone: Date | Stamp = 24 equals none of these and ends as text.
    if (kinds == Date)
        return adDate;
    if (kinds == Stamp)
        return adDBTimeStamp;
    if (kinds == Time)
        return adDBTime;
    return adVarWChar;
}

// A value as its field holds it. Text stays the text it is, whatever type its column has
// ("3.50" is not "3.5"); only a non-text value in a text column becomes its lexical form.
QVariant convert(const QVariant &value, AdoType type)
{
    if (type != adVarWChar || value.isNull() || value.metaType().id() == QMetaType::QString)
        return value;
    return lexicalText(value);
}

} // namespace

void ColumnTypeGuess::add(const std::vector<QVariant> &row)
{
    // New entries start at 0, no kind seen, which also stands for a column of nulls.
    if (m_kinds.size() < row.size())
        m_kinds.resize(row.size());
    for (size_t column = 0; column < row.size(); ++column) {
        if (!row[column].isNull())
            m_kinds[column] |= kindOf(row[column]);
    }
}

QList<Field> ColumnTypeGuess::fields(const QStringList &names) const
{
    QList<Field> fields;
    // A name past the widest row gets kinds 0 and so becomes text.
    for (qsizetype column = 0; column < names.size(); ++column)
        fields.append({names[column], typeOfKinds(size_t(column) < m_kinds.size() ? m_kinds[size_t(column)] : 0)});
    return fields;
}

void convertRow(std::vector<QVariant> &row, const QList<Field> &fields)
{
    // Short rows are filled with nulls and surplus values dropped, so the loop can index by field.
    row.resize(size_t(fields.size()));
    for (qsizetype column = 0; column < fields.size(); ++column)
        row[size_t(column)] = convert(row[size_t(column)], fields[column].type);
}

RecordSetPtr recordSetWithGuessedTypes(const QStringList &names, std::vector<std::vector<QVariant>> rows)
{
    ColumnTypeGuess guess;
    for (const auto &row : rows)
        guess.add(row);
    auto records = std::make_shared<RecordSet>(guess.fields(names));
    for (auto &row : rows) {
        convertRow(row, records->fields());
        records->appendRow(std::move(row));
    }
    return records;
}

} // namespace db
