#include "platform/db/Workbook.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/Failure.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <freexl.h>

namespace db {

namespace {

QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT: return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE: return QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
    default: return {};
    }
}

QString headerText(const QVariant &value, unsigned columnInRange)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("F%1").arg(columnInRange + 1) : value.toString();
}

} // namespace

bool parseCellReference(const QString &cell, unsigned &row, unsigned &column)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QRegularExpressionMatch match = pattern.match(cell.trimmed());
    if (!match.hasMatch())
        return false;
    unsigned letters = 0;
    for (QChar c : match.captured(1).toUpper())
        letters = letters * 26 + unsigned(c.unicode() - 'A' + 1);
    const unsigned number = match.captured(2).toUInt();
    if (number == 0)
        return false;
    row = number - 1;
    column = letters - 1;
    return true;
}

Workbook::Workbook(const QString &path) : m_path(path)
{
    if (!QFile::exists(path))
        fail(QStringLiteral("The workbook '%1' does not exist").arg(path));
    const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    if (rc != FREEXL_OK) {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        fail(QStringLiteral("'%1' is not an Excel 97-2003 workbook, or it is damaged (freexl error %2)")
                 .arg(path)
                 .arg(rc));
    }
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        count = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            m_sheets.append(QString::fromUtf8(name));
    }
}

Workbook::~Workbook()
{
    if (m_handle)
        freexl_close(m_handle);
}

RecordSetPtr Workbook::readSheet(const QString &sheet, const QString &firstCell, const QString &lastCell) const
{
    const qsizetype index = m_sheets.indexOf(sheet);
    if (index < 0)
        fail(QStringLiteral("The workbook has no worksheet named '%1'").arg(sheet));
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        fail(QStringLiteral("Cannot read the worksheet '%1'").arg(sheet));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        fail(QStringLiteral("Cannot read the worksheet '%1'").arg(sheet));
    unsigned top = 0, left = 0, bottom = rows ? rows - 1 : 0, right = columns ? columns - 1u : 0;
    if (!firstCell.isEmpty() && !lastCell.isEmpty()) {
        if (!parseCellReference(firstCell, top, left) || !parseCellReference(lastCell, bottom, right))
            fail(QStringLiteral("'%1:%2' is not a range of cells").arg(firstCell, lastCell));
        if (bottom < top)
            std::swap(top, bottom);
        if (right < left)
            std::swap(left, right);
    }
    auto cell = [&](unsigned r, unsigned c) -> QVariant {
        if (r >= rows || c >= columns)
            return {};
        FreeXL_CellValue value;
        if (freexl_get_cell_value(m_handle, r, static_cast<unsigned short>(c), &value) != FREEXL_OK)
            fail(QStringLiteral("Cannot read the cell in row %1, column %2 of '%3'").arg(r + 1).arg(c + 1).arg(sheet));
        return cellValue(value);
    };
    QStringList names;
    std::vector<std::vector<QVariant>> data;
    if (rows > 0 && columns > 0) {
        for (unsigned c = left; c <= right; ++c)
            names.append(headerText(cell(top, c), c - left));
        for (unsigned r = top + 1; r <= bottom; ++r) {
            std::vector<QVariant> values;
            for (unsigned c = left; c <= right; ++c)
                values.push_back(cell(r, c));
            data.push_back(std::move(values));
        }
    }
    return recordSetWithGuessedTypes(names, std::move(data));
}

} // namespace db
