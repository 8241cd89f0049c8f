/*
 * Checks names and values before they reach the DOM and answers with a message for the user. A
 * value first passes a character test that applies to every kind, then the test of its own kind:
 * namespace rules for attributes, forbidden closing sequences for the others. The first problem
 * found is the one reported.
 */
#include "views/tree/NodeValueRules.h"

#include "platform/dom/NodeType.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QUrl>

namespace {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool holdsOnlyXmlChars(const QString &text)
{
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t c = it->unicode();
        // A pair counts as one character: D83D DE00 becomes 1F600, which is allowed. The end test
        // must come before the next unit is read.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        } else if (it->isSurrogate()) {
            return false;
        }
        if (!isXmlChar(c))
            return false;
    }
    return true;
}

QString namespaceProblem(const QString &name, const QString &value)
{
    // The colon matters: "xmlnsfoo" is an ordinary attribute and passes without a namespace check.
    const bool prefixed = name.startsWith(QLatin1String("xmlns:"));
    if (!prefixed && name != QLatin1String("xmlns"))
        return {};
    // mid(6) drops "xmlns:", so "xmlns:a" is reported as "a".
    if (prefixed && value.isEmpty())
        return QStringLiteral("The namespace prefix \"%1\" must be bound to a URI.").arg(name.mid(6));
    // An empty QUrl is not valid, so the empty value is let through first; it can only be the
    // default declaration here.
    if (!value.isEmpty() && !QUrl(value, QUrl::StrictMode).isValid())
        return QStringLiteral("\"%1\" is not a valid namespace URI.").arg(value);
    return {};
}

} // namespace

QString NodeNameProblem(const QString &name)
{
    if (HVXmlDom::IsNameValid(name))
        return {};
    return QStringLiteral("\"%1\" is not a valid XML name.").arg(name);
}

QString NodeValueProblem(int type, const QString &name, const QString &value)
{
    if (!holdsOnlyXmlChars(value))
        return QStringLiteral("The value holds a control character, which XML does not allow.");
    switch (type) {
    case dom::NODE_ATTRIBUTE: return namespaceProblem(name, value);
    case dom::NODE_COMMENT:
        // A final "-" would meet the closing "-->" and form "--" inside the comment.
        if (value.contains(QLatin1String("--")) || value.endsWith(QLatin1Char('-')))
            return QStringLiteral("A comment may not hold \"--\" or end with \"-\".");
        break;
    case dom::NODE_CDATA_SECTION:
        // The first "]]>" ends a section, so the rest of the value would be read as markup.
        if (value.contains(QLatin1String("]]>")))
            return QStringLiteral("A CDATA section may not hold \"]]>\".");
        break;
    case dom::NODE_PROCESSING_INSTRUCTION:
        if (value.contains(QLatin1String("?>")))
            return QStringLiteral("A processing instruction may not hold \"?>\".");
        break;
    default: break;
    }
    return {};
}
