#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

struct _xmlCharEncodingHandler;

namespace dtd {

// Turns the bytes of a DTD or an external entity into text, piece by piece. The encoding comes
// from a byte-order mark, else from the encoding declaration at the start, else UTF-8.
class TextDecoder
{
public:
    TextDecoder() = default;
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    // Chooses the encoding from the first bytes; false with a reason when it is not supported.
    bool start(QByteArrayView head, QString &error);
    // Bytes of the byte-order mark, which decode() must not be given.
    qsizetype markLength() const { return m_markLength; }
    // The next piece; a character cut at the end of the piece waits for the next one.
    QString decode(QByteArrayView bytes);
    // An invalid byte sequence was met (it decodes as U+FFFD).
    bool hasError() const { return m_error; }

private:
    QStringDecoder m_qt;
    _xmlCharEncodingHandler *m_libxml = nullptr;
    QByteArray m_pending;
    qsizetype m_markLength = 0;
    bool m_error = false;
};

} // namespace dtd
