#pragma once

#include <QByteArray>
#include <QString>

namespace dom::detail {

// Text in a named encoding, to and from UTF-8. Characters the encoding lacks are written as
// character references. Unknown encodings raise ComError.
QString decode(const QByteArray &bytes, const QString &encoding);
QByteArray encode(const QByteArray &utf8, const QString &encoding);
// The value of a pseudo-attribute in declaration text: encoding="..." -> the name.
QString pseudoAttribute(const QString &declaration, const QString &name);

} // namespace dom::detail
