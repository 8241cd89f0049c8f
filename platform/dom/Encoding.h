#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

struct _xmlOutputBuffer;

namespace dom::detail {

// Text in a named encoding, to and from UTF-8. Characters the encoding lacks are written as
// character references. Unknown encodings raise ComError.
QString decode(const QByteArray &bytes, const QString &encoding);
QByteArray encode(const QByteArray &utf8, const QString &encoding);

// Encodes UTF-8 text that arrives in pieces (a piece may end inside a character).
class Encoder
{
public:
    explicit Encoder(const QString &encoding);
    ~Encoder();
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;

    QByteArray feed(QByteArrayView utf8);
    QByteArray finish();
    bool writesUtf8() const { return m_kind == Kind::Utf8; }

private:
    enum class Kind { Utf8, Utf16, Libxml2 } m_kind;
    QString m_encoding;
    QStringDecoder m_fromUtf8;
    QStringEncoder m_toUtf16;
    _xmlOutputBuffer *m_output = nullptr;
    QByteArray m_encoded;
};
// The value of a pseudo-attribute in declaration text: encoding="..." -> the name.
QString pseudoAttribute(const QString &declaration, const QString &name);

} // namespace dom::detail
