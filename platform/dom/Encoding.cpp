/*
 * Converts text between UTF-8 and a named encoding, whole or in pieces. UTF-8 passes through, Qt
 * does what it is asked for by name, and libxml2's handlers do the rest. For an Encoder, feed is
 * called as often as needed and then finish once, with no feed after it. On the libxml2 route the
 * output buffer writes into a member array, which feed and finish empty into their results.
 */
#include "platform/dom/Encoding.h"

#include "platform/dom/Internal.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <libxml/encoding.h>
#include <libxml/xmlIO.h>

namespace dom::detail {

namespace {

// A missing encoding name counts as UTF-8.
bool isUtf8(const QString &encoding)
{
    return encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0
           || encoding.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

xmlCharEncodingHandler *handlerFor(const QString &encoding)
{
    xmlCharEncodingHandler *handler = xmlFindCharEncodingHandler(encoding.toLatin1().constData());
    if (!handler)
        fail(E_FAIL, QStringLiteral("The encoding \"%1\" is not supported.").arg(encoding));
    return handler;
}

// Returning the full length tells libxml2 that all bytes were taken.
int appendOutput(void *context, const char *buffer, int length)
{
    static_cast<QByteArray *>(context)->append(buffer, length);
    return length;
}

} // namespace

QString decode(const QByteArray &bytes, const QString &encoding)
{
    if (isUtf8(encoding))
        return QString::fromUtf8(bytes);
    // Qt's decoders are tried first; libxml2 is asked only for names Qt does not know, and raises
    // the error if it has no handler either.
    if (auto known = QStringConverter::encodingForName(encoding.toLatin1().constData())) {
        QStringDecoder decoder(*known);
        return decoder.decode(bytes);
    }
    xmlCharEncodingHandler *handler = handlerFor(encoding);
    xmlBuffer *in = xmlBufferCreateStatic(const_cast<char *>(bytes.constData()), bytes.size());
    xmlBuffer *out = xmlBufferCreate();
    xmlCharEncInFunc(handler, out, in);
    // libxml2 handlers decode into UTF-8, whatever the source encoding.
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(out)), xmlBufferLength(out));
    xmlBufferFree(out);
    xmlBufferFree(in);
    xmlCharEncCloseFunc(handler);
    return text;
}

QByteArray encode(const QByteArray &utf8, const QString &encoding)
{
    Encoder encoder(encoding);
    QByteArray bytes = encoder.feed(utf8); // before finish(): the operands of + are unsequenced
    return bytes + encoder.finish();
}

// "UTF-16" is written little-endian with a byte order mark. The libxml2 buffer keeps the address
// of m_encoded, so an Encoder must stay where it was built.
Encoder::Encoder(const QString &encoding)
    : m_kind(isUtf8(encoding)                                        ? Kind::Utf8
             : encoding.compare(u"UTF-16", Qt::CaseInsensitive) == 0 ? Kind::Utf16
                                                                     : Kind::Libxml2)
    , m_encoding(encoding)
    , m_fromUtf8(QStringConverter::Utf8)
    , m_toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
{
    if (m_kind == Kind::Libxml2)
        m_output = xmlOutputBufferCreateIO(appendOutput, nullptr, &m_encoded, handlerFor(encoding));
}

// Closes the buffer only if finish did not, since finish clears the pointer.
Encoder::~Encoder()
{
    if (m_output)
        xmlOutputBufferClose(m_output);
}

QByteArray Encoder::feed(QByteArrayView utf8)
{
    switch (m_kind) {
    case Kind::Utf8: return utf8.toByteArray();
    // Both converters keep state between calls. If a piece ends after the first byte of a two-byte
    // character, that byte is held back until the next piece completes it.
    case Kind::Utf16: return m_toUtf16.encode(m_fromUtf8.decode(utf8));
    case Kind::Libxml2:
        xmlOutputBufferWrite(m_output, static_cast<int>(utf8.size()), utf8.data());
        // Without the flush the bytes could stay in libxml2's buffer instead of reaching m_encoded
        // for this call's result.
        xmlOutputBufferFlush(m_output);
        break;
    }
    if (m_output->error)
        fail(E_FAIL, QStringLiteral("The document cannot be written in the encoding \"%1\".").arg(m_encoding));
    return std::exchange(m_encoded, QByteArray());
}

QByteArray Encoder::finish()
{
    if (m_kind != Kind::Libxml2)
        return QByteArray();
    // Closing writes out what is still held. The pointer is cleared before the result is tested,
    // so that the destructor does not close the buffer again when fail throws.
    const int closed = xmlOutputBufferClose(m_output);
    m_output = nullptr;
    if (closed < 0)
        fail(E_FAIL, QStringLiteral("The document cannot be written in the encoding \"%1\".").arg(m_encoding));
    return std::exchange(m_encoded, QByteArray());
}

QString pseudoAttribute(const QString &declaration, const QString &name)
{
    // The name must follow white space or the start, so "encoding" is not found inside a longer
    // word, and the closing quote must match the opening one. The name goes into the pattern as it
    // is, so it must hold no pattern characters. No match gives a null string.
    const QRegularExpression pattern(QStringLiteral("(?:^|\\s)%1\\s*=\\s*([\"'])(.*?)\\1").arg(name));
    const QRegularExpressionMatch match = pattern.match(declaration);
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace dom::detail
