/*
 * Picks a decoder from the first bytes and then converts piece by piece. start() has to succeed
 * before decode() is called: it sets up either Qt's decoder or, for encodings Qt does not know, a
 * libxml2 handler, and decode() tells the two apart by m_libxml. Both keep an unfinished character
 * for the next call.
 */
#include "platform/dtdparser/TextDecoder.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

namespace dtd {

namespace {

// The encoding named by a declaration such as <?xml version="1.0" encoding="ISO-8859-1"?>.
QByteArray declaredEncoding(QByteArrayView head)
{
    if (!head.startsWith("<?xml"))
        return QByteArray();
    const qsizetype end = head.indexOf("?>");
    const QByteArrayView declaration = head.first(end < 0 ? head.size() : end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    // Steps over the eight letters of "encoding".
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '=' || declaration[at] == '\t'))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return QByteArray();
    const char quote = declaration[at];
    const qsizetype close = declaration.indexOf(quote, at + 1);
    return close < 0 ? QByteArray() : declaration.sliced(at + 1, close - at - 1).toByteArray();
}

// Names for which start() decodes as UTF-8; ASCII is a subset of it.
bool isAsciiCompatibleUnicode(const QByteArray &name)
{
    const QByteArray upper = name.toUpper();
    return upper == "UTF-8" || upper == "UTF8" || upper == "US-ASCII" || upper == "ASCII" || upper == "UTF-16";
}

} // namespace

TextDecoder::~TextDecoder()
{
    if (m_libxml)
        xmlCharEncCloseFunc(m_libxml);
}

bool TextDecoder::start(QByteArrayView head, QString &error)
{
    std::optional<QStringConverter::Encoding> encoding;
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_markLength = 3;
        encoding = QStringConverter::Utf8;
    } else if (head.startsWith("\xFF\xFE")) {
        m_markLength = 2;
        encoding = QStringConverter::Utf16LE;
    } else if (head.startsWith("\xFE\xFF")) {
        m_markLength = 2;
        encoding = QStringConverter::Utf16BE;
    } else if (head.startsWith(QByteArrayView("<\0?\0", 4))) {
        // No mark here, but "<?" in UTF-16 shows by its zero bytes. The explicit length 4 is
        // needed because a plain literal would end at the first zero. m_markLength stays 0, so
        // these bytes are decoded as text.
        encoding = QStringConverter::Utf16LE;
    } else if (head.startsWith(QByteArrayView("\0<\0?", 4))) {
        encoding = QStringConverter::Utf16BE;
    } else {
        // A declaration naming UTF-16 in single bytes is wrong about itself: the bytes decide.
        const QByteArray name = declaredEncoding(head);
        if (name.isEmpty() || isAsciiCompatibleUnicode(name)) {
            encoding = QStringConverter::Utf8;
        } else if (auto known = QStringConverter::encodingForName(name.constData())) {
            encoding = known;
        } else {
            m_libxml = xmlFindCharEncodingHandler(name.constData());
            if (!m_libxml) {
                error = QStringLiteral("The encoding \"%1\" is not supported").arg(QString::fromLatin1(name));
                return false;
            }
            return true;
        }
    }
    m_qt = QStringDecoder(*encoding);
    return true;
}

QString TextDecoder::decode(QByteArrayView bytes)
{
    if (!m_libxml) {
        QString text = m_qt.decode(bytes);
        m_error = m_error || m_qt.hasError();
        return text;
    }
    // Bytes left from the last call go in front, so a character cut between two pieces is whole
    // again.
    m_pending.append(bytes.data(), bytes.size());
    xmlBuffer *in = xmlBufferCreateStatic(m_pending.data(), size_t(m_pending.size()));
    xmlBuffer *out = xmlBufferCreate();
    const int result = xmlCharEncInFunc(m_libxml, out, in);
    // The input buffer now holds only what was not converted: with 10 bytes pending and 1 left
    // over, the first 9 are removed.
    m_pending.remove(0, m_pending.size() - qsizetype(xmlBufferLength(in)));
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(out)), xmlBufferLength(out));
    xmlBufferFree(out);
    xmlBufferFree(in);
    // libxml2 reports bytes it cannot convert as -2. The pending bytes are dropped so that they
    // are not tried again, and the replacement character with m_error makes the failure visible to
    // the caller.
    if (result == -2) {
        m_error = true;
        text += QChar::ReplacementCharacter;
        m_pending.clear();
    }
    return text;
}

} // namespace dtd
