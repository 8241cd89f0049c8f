#pragma once

#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>

namespace db {

// An Excel 97-2003 (.xls) workbook, read through freexl. Its worksheets are its tables.
class Workbook
{
public:
    // Opens the file; a file that is not such a workbook (or is damaged) raises.
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    QStringList sheetNames() const { return m_sheets; }
    // The rows of a worksheet, or of the cells from firstCell to lastCell ("B2", "D10") when
    // both are given. The first row gives the field names (a blank one becomes "F" + its
    // column number in the range); each column gets the type its cells share.
    RecordSetPtr readSheet(const QString &sheet, const QString &firstCell, const QString &lastCell) const;

private:
    QString m_path;
    const void *m_handle = nullptr;
    QStringList m_sheets;
};

// "C10" as a zero-based row and column; false for anything else.
bool parseCellReference(const QString &cell, unsigned &row, unsigned &column);

} // namespace db
