/*
 * Turns a file's bytes into UTF-8 text plus a TextFormat, and turns that text back into bytes
 * under such a format. Reading runs through decode, which tries one encoding after another and
 * hands the first that fits to withLineEnds, where line ends and the XML declaration complete the
 * format. For saving, formatForSaving picks the format, convertLineEnds can unify line ends, and
 * encodeText produces the bytes or refuses when a character would be lost. The functions share
 * only constant tables, so what reading found travels in the TextFormat alone.
 */
#include "editor/buffer/TextFormat.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace tc {

namespace {

struct Bom
{
    QByteArrayView bytes;
    const char *encoding;
};

// Longest first: the UTF-32LE mark begins with the UTF-16LE one.
// clang-format off
const Bom kBoms[] = {
    {QByteArrayView("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
    {QByteArrayView("\xEF\xBB\xBF", 3), "UTF-8"},
    {QByteArrayView("\xFF\xFE", 2), "UTF-16LE"},
    {QByteArrayView("\xFE\xFF", 2), "UTF-16BE"},
};
// clang-format on

const Bom *bomOf(QByteArrayView bytes)
{
    for (const Bom &bom : kBoms)
        if (bytes.startsWith(bom.bytes))
            return &bom;
    return nullptr;
}

// Matches only the exact names in kBoms: a bare "UTF-16" names no byte order and yields an empty
// view.
QByteArrayView bomBytesFor(const QByteArray &encoding)
{
    for (const Bom &bom : kBoms)
        if (encoding.compare(bom.encoding, Qt::CaseInsensitive) == 0)
            return bom.bytes;
    return {};
}

bool isUtf8Name(QByteArrayView name)
{
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// The encoding named by an XML declaration at the start of an 8-bit text.
QByteArray declaredEncoding(QByteArrayView bytes)
{
    // A declaration has to be complete within the first 256 bytes to be found. Latin-1 gives each
    // byte one character, so this conversion cannot fail on any input.
    const QByteArray head = bytes.first(std::min<qsizetype>(bytes.size(), 256)).toByteArray();
    static const QRegularExpression decl(
        QStringLiteral(R"(^<\?xml\s[^>]*?encoding\s*=\s*["']([A-Za-z][A-Za-z0-9._:-]*)["'])"));
    const auto match = decl.match(QString::fromLatin1(head));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Decodes with a named encoding; empty when the bytes are not valid in it.
std::optional<QByteArray> decodeAs(QByteArrayView bytes, const QByteArray &encoding)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a next call.
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

// The text's line ends and declaration complete the format; the text is kept only when asked.
DecodedText withLineEnds(QByteArray utf8, TextFormat format, bool keepText)
{
    const EolCount count = countLineEnds(utf8);
    // Read from the decoded text, so a declaration inside a UTF-16 file is found too; its raw
    // bytes would not match the pattern.
    format.declared = declaredEncoding(utf8);
    format.eol = eolStyleOf(count);
    format.newLineEol = mostFrequentEol(count);
    return {keepText ? std::move(utf8) : QByteArray(), std::move(format)};
}

// Length of the sequence a lead byte opens, 0 for a byte that cannot open one: continuation bytes,
// C0 and C1 (overlong forms only) and F5 upwards (beyond U+10FFFF).
int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isValidUtf8Piece(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Most text is ASCII: skip it eight bytes at a time.
        if (end - p >= 8) {
            quint64 word;
            // Copied rather than read through a cast pointer, since p may stand at any alignment.
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = utf8SequenceLength(*p);
        // The length test also keeps the reads of p[i] below inside the view when a character is
        // cut off at its end.
        if (length == 0 || end - p < length)
            return false;
        for (int i = 1; i < length; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        // Overlong forms, surrogates and code points above U+10FFFF.
        if ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] > 0x9F) || (p[0] == 0xF0 && p[1] < 0x90)
            || (p[0] == 0xF4 && p[1] > 0x8F))
            return false;
        p += length;
    }
    return true;
}

// Where a piece of the text that starts at `from` may end: about `length` on, never inside a
// character (a run of more than three continuation bytes is no character either way).
qsizetype pieceEnd(QByteArrayView bytes, qsizetype from, qsizetype length)
{
    qsizetype end = std::min(bytes.size(), from + length);
    // With from 0 and length 8388608, a four-byte character starting at 8388606 moves the end back
    // two bytes to its lead, so the next piece begins with the whole character.
    for (int back = 0; back < 3 && end < bytes.size() && end > from && (uchar(bytes[end]) & 0xC0) == 0x80; ++back)
        --end;
    return end;
}

} // namespace

// Cutting at character boundaries gives the same verdict as one pass over the whole, with room for
// a report after each piece. Empty input is valid and reports nothing.
bool isValidUtf8(QByteArrayView bytes, const ScanProgress &progress)
{
    constexpr qsizetype PieceBytes = 8 << 20;
    for (qsizetype from = 0; from < bytes.size();) {
        const qsizetype end = pieceEnd(bytes, from, PieceBytes);
        if (!isValidUtf8Piece(bytes.sliced(from, end - from)))
            return false;
        from = end;
        if (progress)
            progress(from, bytes.size());
    }
    return true;
}

static TextFormat formatIn(const QByteArray &encoding, bool bom = false)
{
    TextFormat format;
    format.encoding = encoding;
    format.bom = bom;
    return format;
}

// UTF-8 bytes are looked at in place, never copied, when only the format is wanted.
static DecodedText decode(const QByteArray &bytes, bool keepText, const ScanProgress &progress)
{
    // A mark whose body does not decode is not believed: control falls through and the mark's
    // bytes count as text. EF BB BF followed by invalid UTF-8 thus ends up as ISO-8859-1 without a
    // mark.
    if (const Bom *bom = bomOf(bytes)) {
        const qsizetype skipped = bom->bytes.size();
        const QByteArrayView body = QByteArrayView(bytes).sliced(skipped);
        if (isUtf8Name(bom->encoding) && isValidUtf8(body, progress)) {
            // The raw-data array borrows the caller's bytes. That holds because withLineEnds
            // returns an empty text when keepText is false, so no reference to them leaves this
            // call.
            const QByteArray utf8 = keepText ? body.toByteArray() : QByteArray::fromRawData(body.data(), body.size());
            return withLineEnds(utf8, formatIn(bom->encoding, true), keepText);
        }
        if (auto utf8 = decodeAs(body, bom->encoding))
            return withLineEnds(std::move(*utf8), formatIn(bom->encoding, true), keepText);
    }
    const QByteArray declared = declaredEncoding(bytes);
    // A declared UTF-8 goes to the validity check below, which spares the detour through QString.
    // An unknown name, or one the bytes do not fit, ends there as well.
    if (!declared.isEmpty() && !isUtf8Name(declared))
        if (auto utf8 = decodeAs(bytes, declared))
            return withLineEnds(std::move(*utf8), formatIn(declared), keepText);
    if (isValidUtf8(bytes, progress))
        return withLineEnds(bytes, formatIn("UTF-8"), keepText);
    // The last resort accepts any bytes, and encoding as ISO-8859-1 gives the same ones back.
    return withLineEnds(QString::fromLatin1(bytes).toUtf8(), formatIn("ISO-8859-1"), keepText);
}

DecodedText decodeText(const QByteArray &bytes, const ScanProgress &progress)
{
    return decode(bytes, true, progress);
}

TextFormat formatOf(const QByteArray &bytes, const ScanProgress &progress)
{
    return decode(bytes, false, progress).format;
}

bool isUtf8(const TextFormat &format)
{
    return isUtf8Name(format.encoding);
}

QByteArrayView byteOrderMark(const TextFormat &format)
{
    return format.bom ? bomBytesFor(format.encoding) : QByteArrayView();
}

// UTF-8 passes through unchecked behind its mark. Other encodings are encoded and decoded again: a
// euro sign has no place in ISO-8859-1, so the comparison fails and nothing is returned.
std::optional<QByteArray> encodeText(const QByteArray &utf8, const TextFormat &format)
{
    if (isUtf8(format))
        return format.bom ? byteOrderMark(format).toByteArray() + utf8 : utf8;
    QByteArray out = byteOrderMark(format).toByteArray();
    QStringEncoder encoder(format.encoding.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    const QString text = QString::fromUtf8(utf8);
    const QByteArray encoded = encoder.encode(text);
    // Encoders replace what they cannot map; a round trip shows the loss.
    QStringDecoder decoder(format.encoding.constData(), QStringConverter::Flag::Stateless);
    if (encoder.hasError() || decoder.decode(encoded) != text)
        return std::nullopt;
    return out + encoded;
}

TextFormat formatForSaving(QByteArrayView utf8, const TextFormat &format)
{
    const QByteArray declared = declaredEncoding(utf8);
    // Compared with the name declared at reading, not with the encoding in use: a file that
    // declared UTF-8 but was read as ISO-8859-1 stays ISO-8859-1 until its declaration is edited.
    if (declared.isEmpty() || declared.compare(format.declared, Qt::CaseInsensitive) == 0
        || !QStringEncoder(declared.constData()).isValid())
        return format;
    TextFormat changed = format;
    changed.declared = declared;
    const QByteArray upper = declared.toUpper();
    // Sixteen- and thirty-two-bit text needs its byte-order mark to be read back.
    if (upper.startsWith("UTF-16") || upper.startsWith("UTF-32")) {
        // A name with a byte order is needed here, because byteOrderMark finds no mark for plain
        // "UTF-16".
        changed.encoding = upper.startsWith("UTF-16") ? "UTF-16LE" : "UTF-32LE";
        changed.bom = true;
    } else {
        changed.encoding = declared;
        // A mark survives only from UTF-8 to UTF-8; going from marked UTF-16 to UTF-8 drops it.
        changed.bom = changed.bom && isUtf8Name(declared) && isUtf8Name(format.encoding);
    }
    return changed;
}

EolCount countLineEnds(QByteArrayView text)
{
    EolCount count;
    if (text.isEmpty())
        return count;
    const char *begin = text.data();
    const char *end = begin + text.size();
    qsizetype newlines = 0;
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
        ++newlines;
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, '\r', end - p))); ++p) {
        if (p + 1 < end && p[1] == '\n')
            ++count.crlf;
        else
            ++count.cr;
    }
    // Each CR LF was also met in the newline pass, so it is taken off again: "a\r\nb\nc\r" has 2
    // newlines and 1 pair, giving lf 1, crlf 1, cr 1.
    count.lf = newlines - count.crlf;
    return count;
}

Eol eolStyleOf(const EolCount &count)
{
    const int styles = (count.lf > 0) + (count.crlf > 0) + (count.cr > 0);
    if (styles > 1)
        return Eol::Mixed;
    return mostFrequentEol(count);
}

Eol mostFrequentEol(const EolCount &count)
{
    // Ties go to LF first, then to CR LF: lf 2 and crlf 2 give Lf, while crlf 1 and cr 1 without
    // any LF give CrLf.
    if (count.crlf > count.lf && count.crlf >= count.cr)
        return Eol::CrLf;
    if (count.cr > count.lf && count.cr > count.crlf)
        return Eol::Cr;
    return Eol::Lf;
}

QByteArray convertLineEnds(const QByteArray &utf8, Eol eol)
{
    if (eol == Eol::Mixed)
        return utf8;
    const QByteArrayView lineEnd = eol == Eol::CrLf ? "\r\n" : eol == Eol::Cr ? "\r" : "\n";
    QByteArray out;
    // The spare sixteenth covers LF growing to CR LF without reallocation when lines average 16
    // bytes or more.
    out.reserve(utf8.size() + utf8.size() / 16);
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') {
            // Steps over the LF of a pair so that it yields one line end, not two.
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            out.append(lineEnd);
        } else {
            out.append(*p);
        }
    }
    return out;
}

} // namespace tc
