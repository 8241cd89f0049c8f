#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tc {

// Lines too long for the text component: it lays a whole line out to paint any part of it, so
// one line of many megabytes stops the window for minutes. Such a text is shown with its long
// lines cut, read-only, and is never saved (TextBuffer).
namespace longLines {

// The longest line the component is given whole, in bytes of UTF-8: laid out within a tenth of
// a second or so.
constexpr qsizetype MaxLength = 50000;

struct Longest
{
    qsizetype line = 0; // counted from 1; 0 for an empty text
    qsizetype length = 0;
};

// The longest line of the text, without its line end (LF, CR LF or CR).
Longest longestLine(QByteArrayView text);

// The text with every line longer than MaxLength cut there (between two characters) and marked:
// "[... 199950000 more bytes of this line not shown]".
QByteArray cut(QByteArrayView text);

} // namespace longLines

} // namespace tc
