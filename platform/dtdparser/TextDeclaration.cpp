/*
 * Checks a text declaration in two steps: readPseudoAttributes tests the form and collects the
 * names, then textDeclarationFault judges which names occur and in what order. The values are not
 * examined.
 */
#include "platform/dtdparser/TextDeclaration.h"

#include "platform/dtdparser/XmlChars.h"

#include <QStringList>

namespace dtd {

namespace {

// Reads the pseudo-attributes name="value" of the declaration; false when the text is not a
// list of them.
bool readPseudoAttributes(QStringView body, QStringList &names)
{
    qsizetype pos = 0;
    const auto skipSpace = [&] {
        const qsizetype start = pos;
        while (pos < body.size() && chars::isSpace(body[pos].unicode()))
            ++pos;
        return pos > start;
    };
    for (;;) {
        const bool spaced = skipSpace();
        // Tested before spaced, so the list may end with or without a blank. An empty body passes
        // as an empty list and is refused later for lacking an encoding.
        if (pos == body.size())
            return true;
        // A blank must stand before each name, the first included, so
        // version="1.0"encoding="UTF-8" is refused at the e.
        if (!spaced)
            return false;
        const qsizetype nameStart = pos;
        while (pos < body.size() && body[pos].isLetter())
            ++pos;
        if (pos == nameStart)
            return false;
        names << body.sliced(nameStart, pos - nameStart).toString();
        skipSpace();
        if (pos == body.size() || body[pos] != u'=')
            return false;
        ++pos;
        skipSpace();
        if (pos == body.size() || (body[pos] != u'"' && body[pos] != u'\''))
            return false;
        // Only the same kind of quote closes the value, so the other kind may stand inside it.
        const qsizetype close = body.indexOf(body[pos], pos + 1);
        if (close < 0)
            return false;
        pos = close + 1;
    }
}

} // namespace

QString textDeclarationFault(QStringView body)
{
    QStringList names;
    if (!readPseudoAttributes(body, names))
        return QStringLiteral("The text declaration is malformed");
    if (names.contains(QStringLiteral("standalone")))
        return QStringLiteral("A text declaration may not carry standalone (only a document's XML declaration may)");
    if (!names.contains(QStringLiteral("encoding")))
        return QStringLiteral("The text declaration must name the encoding");
    // Comparing whole lists refuses a wrong order, a repeated name and an unknown one in one test.
    if (names != QStringList{QStringLiteral("encoding")}
        && names != QStringList{QStringLiteral("version"), QStringLiteral("encoding")})
        return QStringLiteral("A text declaration holds only version and encoding, in that order");
    return QString();
}

} // namespace dtd
