#include "editor/buffer/LongLines.h"

#include <algorithm>

namespace tc::longLines {

namespace {

// Where the line that starts at `from` ends (its line end, or the end of the text).
qsizetype lineEnd(QByteArrayView text, qsizetype from)
{
    qsizetype at = from;
    while (at < text.size() && text[at] != '\n' && text[at] != '\r')
        ++at;
    return at;
}

// Past the line end at `at` (CR LF counts as one).
qsizetype nextLine(QByteArrayView text, qsizetype at)
{
    if (at < text.size() && text[at] == '\r')
        ++at;
    else if (at < text.size())
        return at + 1;
    return at < text.size() && text[at] == '\n' ? at + 1 : at;
}

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

Longest longestLine(QByteArrayView text)
{
    Longest longest;
    qsizetype number = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = lineEnd(text, start);
        ++number;
        if (end - start > longest.length)
            longest = {number, end - start};
        start = nextLine(text, end);
    }
    return longest;
}

QByteArray cut(QByteArrayView text)
{
    QByteArray shown;
    shown.reserve(std::min<qsizetype>(text.size(), 64 << 20));
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = lineEnd(text, start);
        const qsizetype next = nextLine(text, end);
        if (end - start <= MaxLength) {
            shown.append(text.sliced(start, next - start));
        } else {
            qsizetype kept = MaxLength;
            while (kept > 0 && isContinuationByte(text[start + kept]))
                --kept;
            shown.append(text.sliced(start, kept));
            shown.append("[... " + QByteArray::number(end - start - kept) + " more bytes of this line not shown]");
            shown.append(text.sliced(end, next - end));
        }
        start = next;
    }
    return shown;
}

} // namespace tc::longLines
