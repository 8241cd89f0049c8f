#pragma once

#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// An Excel 97-2003 (.xls) workbook; its worksheets are its tables. The file is read once, by
// the workbook reader: freexl runs in that program of its own, so a damaged file that breaks
// it is reported as damaged and never reaches this process.
class Workbook
{
public:
    // Reads the file; a file that is not such a workbook, or is damaged, raises.
    explicit Workbook(const QString &path);

    QStringList sheetNames() const;
    // The rows of a worksheet, or of the cells from firstCell to lastCell ("B2", "D10") when
    // both are given; a range is cut to the cells the sheet has. The first row gives the field
    // names (a blank one becomes "F" + its column number in the range); each column gets the
    // type its cells share.
    RecordSetPtr readSheet(const QString &sheet, const QString &firstCell, const QString &lastCell) const;

private:
    struct Cell
    {
        quint32 row = 0;
        quint32 column = 0;
        QVariant value;
    };
    struct Sheet
    {
        QString name;
        bool readable = false;
        quint32 rows = 0; // the extent that holds values, within the declared dimensions
        quint32 columns = 0;
        std::vector<Cell> cells; // row by row
    };

    void parse(const QByteArray &stream);

    std::vector<Sheet> m_sheets;
};

// "C10" as a zero-based row and column; false for anything else.
bool parseCellReference(const QString &cell, unsigned &row, unsigned &column);

// The workbook reader program: beside the running program (where it is installed), else in
// the build tree, else in the installed program folder.
QString workbookReaderPath();

} // namespace db
