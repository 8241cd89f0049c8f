#pragma once

#include <cstdint>

// What the workbook reader (a program of its own, so that a damaged file can end it but never
// the editor) writes on its standard output, in the machine's byte order:
//
//   magic                       "LXWB1\n"
//   u32 sheet count
//   per sheet, in order:
//     u32 name length, name     (UTF-8)
//     u8  readable              (0: freexl could not read the sheet; nothing more follows for it)
//     u32 rows, u32 columns     (the sheet's declared dimensions)
//     cells, row by row         (u8 kind, u32 row, u32 column, value), ended by kind End
//   values: Number  f64
//           others  u32 length, UTF-8 text (dates, times and stamps in ISO form)
//
// Exit status: 0 after a whole stream; NotAWorkbook when freexl refused the file (its error
// code on standard error); any other status, or a signal, means the reader broke on the file.
namespace db::workbookstream {

inline constexpr char magic[] = "LXWB1\n";
inline constexpr int magicLength = 6;

enum CellKind : std::uint8_t { End = 0, Number = 1, Text = 2, Date = 3, DateTime = 4, Time = 5 };

enum ExitStatus : int { Done = 0, NotAWorkbook = 3, Usage = 4 };

} // namespace db::workbookstream
