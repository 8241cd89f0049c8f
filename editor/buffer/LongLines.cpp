#include "editor/buffer/LongLines.h"

#include <algorithm>
#include <cstring>

namespace tc::longLines {

namespace {

// Where the line that starts at `from` ends (its line end, or the end of the text): eight bytes
// at a time, since one line may be hundreds of megabytes long.
qsizetype lineEnd(QByteArrayView text, qsizetype from)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    const auto holds = [](quint64 word, unsigned char byte) {
        const quint64 x = word ^ (Ones * byte);
        return ((x - Ones) & ~x & Highs) != 0;
    };
    qsizetype at = from;
    for (quint64 word = 0; at + 8 <= text.size(); at += 8) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if (holds(word, '\n') || holds(word, '\r'))
            break;
    }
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
