// The workbook reader: reads an Excel 97-2003 workbook with freexl and writes its sheets and
// cells to standard output (platform/db/WorkbookStream.h). It runs as a process of its own, so
// a file that makes freexl misbehave ends this program and is reported as damaged, while the
// editor carries on.
#include "platform/db/WorkbookStream.h"

#include <cstdio>
#include <cstring>
#include <freexl.h>
#include <string>
#include <vector>

namespace {

using namespace db::workbookstream;

// The stream is built in memory and written at the end: a reader that breaks half way leaves
// no stream that looks whole.
class Stream
{
public:
    void bytes(const void *data, size_t size) { m_out.append(static_cast<const char *>(data), size); }
    template <class T>
    void put(T value)
    {
        bytes(&value, sizeof value);
    }
    void text(const char *value)
    {
        const std::uint32_t length = value ? std::uint32_t(std::strlen(value)) : 0;
        put(length);
        bytes(value, length);
    }
    void append(const Stream &other) { m_out += other.m_out; }
    bool writeOut() const { return std::fwrite(m_out.data(), 1, m_out.size(), stdout) == m_out.size(); }

private:
    std::string m_out;
};

// One cell; false for an empty one.
bool putCell(Stream &cells, unsigned row, unsigned column, const FreeXL_CellValue &value)
{
    CellKind kind = End;
    switch (value.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE: kind = Number; break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: kind = Text; break;
    case FREEXL_CELL_DATE: kind = Date; break;
    case FREEXL_CELL_DATETIME: kind = DateTime; break;
    case FREEXL_CELL_TIME: kind = Time; break;
    default: return false;
    }
    cells.put(std::uint8_t(kind));
    cells.put(std::uint32_t(row));
    cells.put(std::uint32_t(column));
    if (kind != Number)
        cells.text(value.value.text_value);
    else if (value.type == FREEXL_CELL_INT)
        cells.put(double(value.value.int_value));
    else
        cells.put(value.value.double_value);
    return true;
}

// The sheet's dimensions and cells; false when freexl cannot read it.
bool readSheet(const void *handle, unsigned short index, Stream &sheet)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return false;
    sheet.put(std::uint32_t(rows));
    sheet.put(std::uint32_t(columns));
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                return false;
            putCell(sheet, row, column, value);
        }
    }
    sheet.put(std::uint8_t(End));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WORKBOOK.xls\n", argv[0]);
        return Usage;
    }
    const void *handle = nullptr;
    const int opened = freexl_open(argv[1], &handle);
    if (opened != FREEXL_OK) {
        std::fprintf(stderr, "%d\n", opened);
        return NotAWorkbook;
    }
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        count = 0;
    Stream stream;
    stream.bytes(magic, magicLength);
    stream.put(std::uint32_t(count));
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            name = nullptr;
        stream.text(name);
        Stream sheet;
        const bool readable = readSheet(handle, static_cast<unsigned short>(i), sheet);
        stream.put(std::uint8_t(readable));
        if (readable)
            stream.append(sheet);
    }
    freexl_close(handle);
    return stream.writeOut() ? Done : 1;
}
