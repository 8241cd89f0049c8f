#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

namespace tc {

// Line-end style of a text; Mixed keeps whatever the text holds when written back.
enum class Eol { Lf, CrLf, Cr, Mixed };

// How a file's bytes became text, so that saving writes the same bytes back.
struct TextFormat
{
    QByteArray encoding = "UTF-8"; // a name QStringConverter (or ICU through it) knows
    bool bom = false;
    Eol eol = Eol::Lf;        // the file's line ends as found
    Eol newLineEol = Eol::Lf; // the style new lines get while editing (the most frequent one)
    QByteArray declared;      // the encoding the text's XML declaration named when it was read

    bool operator==(const TextFormat &) const = default;
};

// The editor holds UTF-8; these convert between a file's bytes and that form.
struct DecodedText
{
    QByteArray utf8;
    TextFormat format;
};

// Bytes looked at of the whole, from time to time while a long text is checked, so that the
// windows stay painted.
using ScanProgress = std::function<void(qint64 done, qint64 total)>;

// Byte-order mark, then the XML declaration's encoding, then UTF-8 when valid, else Latin-1.
DecodedText decodeText(const QByteArray &bytes, const ScanProgress &progress = {});
// The format decodeText finds, without the text.
TextFormat formatOf(const QByteArray &bytes, const ScanProgress &progress = {});

// Empty when the text cannot be written in the format's encoding without loss.
std::optional<QByteArray> encodeText(const QByteArray &utf8, const TextFormat &format);
// True when the format's bytes are the UTF-8 text itself, after the byte-order mark if any.
bool isUtf8(const TextFormat &format);
// The mark a file in this format begins with; empty when it has none.
QByteArrayView byteOrderMark(const TextFormat &format);

// The format to write the text in: the one it was read in, unless the user changed the
// encoding its XML declaration names (to one that exists) since then.
TextFormat formatForSaving(QByteArrayView utf8, const TextFormat &format);

// Rewrites every line end to the given style; Mixed leaves the text alone.
QByteArray convertLineEnds(const QByteArray &utf8, Eol eol);

struct EolCount
{
    qsizetype lf = 0, crlf = 0, cr = 0;
};
EolCount countLineEnds(QByteArrayView text);
Eol eolStyleOf(const EolCount &count);      // Mixed when more than one style occurs
Eol mostFrequentEol(const EolCount &count); // Lf for a text without line ends

bool isValidUtf8(QByteArrayView bytes, const ScanProgress &progress = {});

} // namespace tc
