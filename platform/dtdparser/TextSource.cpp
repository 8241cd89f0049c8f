/*
 * Holds a window of decoded text that the reader moves through. When it runs short, fill() calls
 * readMore(), which reads bytes from the file, decodes them and passes them to append(); text from
 * memory is loaded at once and has no file. append() drops what was read and may move the buffer,
 * so pointers from chars() do not outlast a fill(). A forbidden character or read error is kept in
 * m_bad, and the text before it stays readable.
 */
#include "platform/dtdparser/TextSource.h"

#include "platform/dtdparser/XmlChars.h"

namespace dtd {

namespace {

constexpr qint64 PieceBytes = 256 * 1024;

QString describeBadCharacter(char32_t c)
{
    return QStringLiteral("Character U+%1 is not allowed in a DTD (is this a binary file?)")
        .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
}

} // namespace

std::unique_ptr<TextSource> TextSource::openFile(const QString &path, QString &error)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read \"%1\": %2").arg(path, file->errorString());
        return nullptr;
    }
    std::unique_ptr<TextSource> source(new TextSource);
    source->m_systemId = path;
    source->m_sizeHint = file->size();
    // peek() leaves the file at its start, so only the byte-order mark is skipped below and the
    // rest of the head is decoded as text.
    const QByteArray head = file->peek(1024);
    if (!source->m_decoder.start(head, error))
        return nullptr;
    file->skip(source->m_decoder.markLength());
    source->m_file = std::move(file);
    return source;
}

std::unique_ptr<TextSource> TextSource::fromBytes(const QByteArray &bytes, const QString &systemId, QString &error)
{
    std::unique_ptr<TextSource> source(new TextSource);
    source->m_systemId = systemId;
    source->m_sizeHint = bytes.size();
    if (!source->m_decoder.start(QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), 1024)), error))
        return nullptr;
    source->append(source->m_decoder.decode(QByteArrayView(bytes).sliced(source->m_decoder.markLength())), true);
    return source;
}

std::unique_ptr<TextSource> TextSource::fromText(QString text, const QString &entityName)
{
    std::unique_ptr<TextSource> source(new TextSource);
    source->m_entityName = entityName;
    source->m_sizeHint = text.size();
    // Replacement text goes in as it is, without the line-end and character handling of append().
    source->m_buffer = std::move(text);
    source->m_end = source->m_buffer.size();
    return source;
}

std::unique_ptr<TextSource> TextSource::fromDocumentText(const QString &text, const QString &systemId)
{
    std::unique_ptr<TextSource> source(new TextSource);
    source->m_systemId = systemId;
    source->m_sizeHint = text.size();
    source->append(text, true);
    return source;
}

bool TextSource::fill(qsizetype count)
{
    // One piece may add nothing, for instance when it holds only part of a character, so this
    // repeats until there is enough or the text ends.
    while (m_end - m_pos < count) {
        if (!readMore())
            return false;
    }
    return true;
}

bool TextSource::readMore()
{
    if (!m_file || !m_bad.isEmpty())
        return false;
    const QByteArray bytes = m_file->read(PieceBytes);
    const bool last = bytes.isEmpty();
    // An empty read means either the end or a failure; the file's error tells which.
    if (last && m_file->error() != QFileDevice::NoError) {
        m_bad = QStringLiteral("Reading \"%1\" failed: %2").arg(m_systemId, m_file->errorString());
        return false;
    }
    const qsizetype before = m_end;
    append(m_decoder.decode(bytes), last);
    if (last)
        m_file.reset();
    // True also when nothing was added but the file is still open, so that fill() tries again.
    return m_end > before || m_file;
}

// Adds decoded text behind what is still unread, normalising line ends and stopping at the
// first character XML forbids.
void TextSource::append(QString text, bool last)
{
    // m_base grows by what is dropped, so m_base + m_pos stays the same: at position 290 of 300,
    // m_base gains 290, m_pos becomes 0 and m_end 10.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_base += m_pos;
        m_end -= m_pos;
        m_pos = 0;
    }
    // A surrogate pair can be split between pieces: D83D waits here until DE00 arrives. If the
    // text ends first, the last call puts it in front of an empty piece and the loop reports it as
    // unpaired.
    if (m_heldSurrogate) {
        text.prepend(QChar(m_heldSurrogate));
        m_heldSurrogate = 0;
    }
    if (!last && !text.isEmpty() && QChar::isHighSurrogate(text.back().unicode())) {
        m_heldSurrogate = text.back().unicode();
        text.chop(1);
    }
    const bool decodeError = m_decoder.hasError();
    qsizetype write = 0;
    qsizetype bad = -1;
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    // Rewrites the text in place, which works because write never passes read.
    for (qsizetype read = 0; read < size; ++read) {
        char16_t c = out[read];
        // The carriage return has already given a line feed. The flag is a member so that a pair
        // split between two pieces still counts once: "a\r\n\rb" becomes "a\n\nb".
        if (c == u'\n' && m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            continue;
        }
        m_afterCarriageReturn = c == u'\r';
        if (c == u'\r')
            c = u'\n';
        if (c < 0x20 && c != u'\n' && c != u'\t') {
            bad = write;
            m_bad = describeBadCharacter(c);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            const bool paired = QChar::isHighSurrogate(c) && read + 1 < size && QChar::isLowSurrogate(out[read + 1]);
            if (!paired) {
                bad = write;
                m_bad = describeBadCharacter(c);
            } else {
                out[write++] = c;
                c = out[++read];
            }
        } else if (c == 0xFFFE || c == 0xFFFF || (c == 0xFFFD && decodeError)) {
            bad = write;
            m_bad = c == 0xFFFD ? QStringLiteral("The text is not valid in its encoding (is this a binary file?)")
                                : describeBadCharacter(c);
        }
        if (bad >= 0)
            break;
        out[write++] = c;
    }
    // Keeps what came before the bad character, so the error is raised when reading reaches that
    // place.
    text.truncate(bad >= 0 ? bad : write);
    if (bad < 0 && last && m_heldSurrogate) {
        m_bad = describeBadCharacter(m_heldSurrogate);
        m_heldSurrogate = 0;
    }
    m_buffer.append(text);
    m_end = m_buffer.size();
    if (bad >= 0 || !m_bad.isEmpty())
        m_file.reset();
}

} // namespace dtd
