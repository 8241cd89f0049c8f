#pragma once

#include "platform/db/RecordSet.h"

#include <vector>

namespace db {

// Types for the columns of a source without declared ones (a worksheet, a text file), guessed
// one row at a time: each column gets the one type that all its non-null values share (texts
// that read as numbers count as numbers); columns that mix kinds become text.
class ColumnTypeGuess
{
public:
    void add(const std::vector<QVariant> &row);
    // One field per name, typed by what its column held.
    QList<Field> fields(const QStringList &names) const;

private:
    std::vector<unsigned> m_kinds; // per column, the kinds seen
};

// Gives the row one value per field. Texts stay as read (a number column keeps "3.50"); a value
// of another kind in a text column becomes its lexical form.
void convertRow(std::vector<QVariant> &row, const QList<Field> &fields);

// Rows of such a source as a record set of the guessed types.
RecordSetPtr recordSetWithGuessedTypes(const QStringList &names, std::vector<std::vector<QVariant>> rows);

} // namespace db
