#pragma once

#include "platform/dtdparser/TextDecoder.h"

#include <QFile>
#include <QString>
#include <memory>

namespace dtd {

// One text the parser reads: a DTD file (read in pieces, so a large file never sits in memory
// whole), a downloaded entity, or the replacement text of an internal parameter entity. Line
// ends are normalised to "\n" and characters XML forbids stop the text where they stand: the
// characters before them can be read, and badCharacter() says what was found.
class TextSource
{
public:
    // Null, with a reason, when the file cannot be opened or its encoding is not supported.
    static std::unique_ptr<TextSource> openFile(const QString &path, QString &error);
    static std::unique_ptr<TextSource> fromBytes(const QByteArray &bytes, const QString &systemId, QString &error);
    static std::unique_ptr<TextSource> fromText(QString text, const QString &entityName);
    // A whole DTD given as text, standing for the file or URL systemId.
    static std::unique_ptr<TextSource> fromDocumentText(const QString &text, const QString &systemId);

    // The file path or URL; empty for the text of an internal entity.
    const QString &systemId() const { return m_systemId; }
    // The parameter entity this text is the replacement of; empty for the DTD itself.
    const QString &entityName() const { return m_entityName; }
    void setEntityName(const QString &name) { m_entityName = name; }
    // Characters this text will have produced when read to the end, as far as known.
    qint64 sizeHint() const { return m_sizeHint; }

    // Characters [pos, end) are ready to read.
    const char16_t *chars() const { return reinterpret_cast<const char16_t *>(m_buffer.constData()); }
    qsizetype pos() const { return m_pos; }
    qsizetype end() const { return m_end; }
    // Makes at least count characters ready; false when the text ends (or stops) before.
    bool fill(qsizetype count);
    // What stops the text at end(), if anything ("Character U+0000 ...").
    const QString &badCharacter() const { return m_bad; }

    void advance()
    {
        if (chars()[m_pos++] == u'\n') {
            ++m_line;
            m_lineStart = m_base + m_pos;
        }
    }
    // Moves over the ready characters for which keep holds, counting line ends, and returns
    // them (valid until the next fill).
    template <typename Keep>
    QStringView takeWhile(Keep keep)
    {
        const char16_t *text = chars();
        const qsizetype start = m_pos;
        qsizetype pos = start;
        for (; pos < m_end && keep(text[pos]); ++pos) {
            if (text[pos] == u'\n') {
                ++m_line;
                m_lineStart = m_base + pos + 1;
            }
        }
        m_pos = pos;
        return QStringView(text + start, pos - start);
    }
    // Moves over count characters known to hold no line end.
    void skipInLine(qsizetype count) { m_pos += count; }

    int line() const { return m_line; }
    int column() const { return int(m_base + m_pos - m_lineStart + 1); }

private:
    TextSource() = default;
    bool readMore();
    void append(QString text, bool last);

    QString m_systemId;
    QString m_entityName;
    QString m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qint64 m_base = 0;
    qint64 m_lineStart = 0;
    int m_line = 1;
    qint64 m_sizeHint = 0;
    QString m_bad;
    std::unique_ptr<QFile> m_file;
    TextDecoder m_decoder;
    bool m_afterCarriageReturn = false;
    char16_t m_heldSurrogate = 0;
};

} // namespace dtd
