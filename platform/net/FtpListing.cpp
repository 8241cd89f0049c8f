/*
 * Turns the text of an FTP LIST reply into entries. The listing is cut at line feeds, and a line's
 * first character picks the parser: a digit means the DOS form, anything else is tried as the Unix
 * form. Both parsers find where the name starts and pass its bytes to decodedName(), which checks
 * the encoding and the characters. A line that does not fit gives nullopt and is skipped without
 * ending the rest.
 */
#include "platform/net/FtpListing.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace net {

namespace {

// Byte offsets of one word, with end one past its last byte. Offsets rather than copies let
// parseUnixLine() take everything from a word's start to the end of the line.
struct Token
{
    qsizetype start;
    qsizetype end;
};

QList<Token> tokens(QByteArrayView line)
{
    QList<Token> found;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            found.append({start, i});
    }
    return found;
}

bool allDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Accepts any three ASCII letters, so "Okt" passes like "Oct"; the number fields around it in
// parseUnixLine() make the match firm.
bool isMonth(QByteArrayView text)
{
    if (text.size() != 3)
        return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// "12:30" or "2023".
bool isTimeOrYear(QByteArrayView text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return text.size() == 4 && allDigits(text);
    return allDigits(text.first(colon)) && allDigits(text.sliced(colon + 1));
}

std::optional<QString> decodedName(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of something to be continued.
    // The conversion to QString on the next line does the decoding, so it has to come before
    // hasError() is asked.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder(bytes);
    if (decoder.hasError() || !isUsableRemoteName(name))
        return std::nullopt;
    return name;
}

// drwxr-xr-x 2 owner group 4096 Jan 01 12:00 name; the group may be missing, the name may
// hold spaces, and a link's name is followed by " -> target".
std::optional<FtpEntry> parseUnixLine(QByteArrayView line)
{
    const char type = line.front();
    if (line.size() < 10 || QByteArrayView("-dl").indexOf(type) < 0)
        return std::nullopt;
    const QList<Token> parts = tokens(line);
    auto text = [&](qsizetype i) { return line.sliced(parts[i].start, parts[i].end - parts[i].start); };
    // The date is the landmark, because the number of columns before it varies. In the line above,
    // the words are numbered from 0, "Jan" is 5, the size is 4 and the name starts at 8; without a
    // group each is one less. The bound ensures that a word follows the time or year.
    for (qsizetype i = 3; i + 3 < parts.size(); ++i) {
        if (!isMonth(text(i)) || !allDigits(text(i + 1)) || !isTimeOrYear(text(i + 2)) || !allDigits(text(i - 1)))
            continue;
        QByteArrayView name = line.sliced(parts[i + 3].start);
        if (type == 'l') {
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow >= 0)
                name = name.first(arrow);
        }
        const std::optional<QString> decoded = decodedName(name);
        if (!decoded)
            return std::nullopt;
        // A link is reported as no folder, whatever its target is. A size too large for qint64
        // becomes 0.
        return FtpEntry{*decoded, type == 'd', text(i - 1).toLongLong()};
    }
    return std::nullopt;
}

// 01-31-24  09:15AM       <DIR>          name
// 01-31-24  09:15AM                 1234 name
std::optional<FtpEntry> parseDosLine(QByteArrayView line)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{2}-\\d{2}-\\d{2}(?:\\d{2})?\\s+\\d{1,2}:\\d{2}\\s*(?:[AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+"));
    // Latin-1 makes one character of each byte, so the match's end in head is also a byte offset
    // in line. The name is then taken from the raw bytes and decoded as UTF-8, and it may run past
    // these 64 bytes.
    const QString head = QString::fromLatin1(line.first(std::min<qsizetype>(line.size(), 64)));
    const QRegularExpressionMatch match = form.match(head);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<QString> name = decodedName(line.sliced(match.capturedEnd(0)));
    if (!name)
        return std::nullopt;
    const bool folder = match.captured(1) == QLatin1String("<DIR>");
    return FtpEntry{*name, folder, folder ? -1 : match.captured(1).toLongLong()};
}

} // namespace

bool isUsableRemoteName(const QString &name)
{
    // These two would mean the folder itself and its parent, not an entry in it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // U+FFFD: the server could not name the file in UTF-8 either.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == u'/' || u == 0xFFFD)
            return false;
    }
    return true;
}

std::optional<FtpEntry> parseFtpListLine(QByteArrayView line)
{
    // One line end only: a carriage return before it belongs to the name, which then is
    // left out with the other control characters.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return std::nullopt;
    if (line.front() >= '0' && line.front() <= '9')
        return parseDosLine(line);
    return parseUnixLine(line);
}

QList<FtpEntry> parseFtpListing(const QByteArray &listing)
{
    QList<FtpEntry> entries;
    qsizetype start = 0;
    while (start < listing.size()) {
        // A last line without a line feed runs to the end of the listing; start then becomes size
        // + 1 and the loop stops.
        qsizetype end = listing.indexOf('\n', start);
        if (end < 0)
            end = listing.size();
        if (std::optional<FtpEntry> entry = parseFtpListLine(QByteArrayView(listing).sliced(start, end - start)))
            entries.append(std::move(*entry));
        start = end + 1;
    }
    return entries;
}

} // namespace net
