/*
 * Reads the small pieces that declarations are made of: names, tokens, quoted literals, single
 * characters and references. The reading methods peek at the next character, raise through
 * m_reader.fail() when it does not fit, and otherwise move past what they return; found() words
 * what stands there without moving. appendReference works on entity text from m_document instead,
 * and calls itself for entities inside entities, sharing one value and one list of open names.
 */
#include "platform/dtdparser/DeclarationParser.h"

#include "platform/dtdparser/Limits.h"
#include "platform/dtdparser/XmlChars.h"

using namespace Qt::StringLiterals;

namespace dtd {

namespace {

// Reads a name or name token from the innermost text, which it never leaves.
QString readNameChars(TextSource &source)
{
    QString name;
    for (;;) {
        // Fetched again in each round, because fill() may move the buffer and change both pointer
        // and position.
        const char16_t *chars = source.chars();
        const qsizetype start = source.pos();
        qsizetype pos = start;
        while (pos < source.end() && chars::isNameChar(chars[pos]))
            ++pos;
        name.append(QStringView(chars + start, pos - start));
        source.skipInLine(pos - start);
        // A stop before end() is a character outside the name. At end() the name may go on in the
        // next piece, so a name loaded as "ELE" and "MENT" still comes back whole.
        if (pos < source.end() || !source.fill(1))
            return name;
    }
}

// The character that "&#...;" in text names, with the length of the reference; nothing when
// the text holds no well-formed reference there.
std::optional<char32_t> characterReference(QStringView text, qsizetype &length)
{
    if (!text.startsWith(u"&#"))
        return std::nullopt;
    const bool hex = text.size() > 2 && text[2] == u'x';
    qsizetype at = hex ? 3 : 2;
    char32_t value = 0;
    const qsizetype digitsStart = at;
    for (; at < text.size() && text[at] != u';'; ++at) {
        const char16_t c = text[at].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        // Testing value before it is multiplied keeps it within 32 bits: 0x10FFFF, the largest
        // that passes, gives at most 0x10FFFFF with one more hex digit.
        if (digit < 0 || value > 0x10FFFF)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (at == digitsStart || at >= text.size())
        return std::nullopt;
    // The semicolon counts too: in "&#x41;" the loop stops at index 5 with value 4 * 16 + 1 = 65,
    // and length is 6.
    length = at + 1;
    return value;
}

} // namespace

QString DeclarationParser::readName(const What &what)
{
    if (!chars::isNameStart(m_reader.peek()))
        m_reader.fail(u"Expected %1, found %2"_s.arg(what.toString(), found()));
    return readNameChars(m_reader.top());
}

QString DeclarationParser::readNmtoken(const What &what)
{
    if (!chars::isNameChar(m_reader.peek()))
        m_reader.fail(u"Expected %1, found %2"_s.arg(what.toString(), found()));
    return readNameChars(m_reader.top());
}

// A quoted literal taken as written; it must end in the text it starts in.
QString DeclarationParser::readQuoted(const What &what)
{
    const char16_t quote = m_reader.peek();
    if (quote != u'"' && quote != u'\'')
        m_reader.fail(u"Expected %1 in quotes, found %2"_s.arg(what.toString(), found()));
    const int openedAt = m_reader.fileSource().line();
    m_reader.advance();
    QString text;
    for (char16_t c = m_reader.peek(); c != quote; c = m_reader.peek()) {
        // peek() gives 0 at the end of the innermost text, so a literal opened in an entity cannot
        // be closed by a quote in the text around it.
        if (c == 0)
            m_reader.fail(u"The %1 opened at line %2 is not closed"_s.arg(what.toString()).arg(openedAt));
        text += m_reader.top().takeWhile([quote](char16_t c) { return c != quote; });
    }
    m_reader.advance();
    return text;
}

void DeclarationParser::expect(char16_t c, const What &what)
{
    if (m_reader.peek() != c)
        m_reader.fail(u"Expected '%1' %2, found %3"_s.arg(QChar(c), what.toString(), found()));
    m_reader.advance();
}

// What stands at the current position, for error messages.
QString DeclarationParser::found()
{
    const char16_t c = m_reader.peek();
    if (c == 0)
        return m_reader.depth() > 1 ? u"the end of parameter entity %%1;"_s.arg(m_reader.top().entityName())
                                    : u"the end of the file"_s;
    if (chars::isSpace(c))
        return u"a blank"_s;
    QString shown(QChar{c});
    if (chars::isNameChar(c))
        for (qsizetype i = 1; i < 24 && chars::isNameChar(m_reader.peek(i)); ++i)
            shown += QChar(m_reader.peek(i));
    return u"\"%1\""_s.arg(shown);
}

char32_t DeclarationParser::readCharacterReference()
{
    QString text;
    // Only peeks, so a failure is reported where the reference starts. Twelve characters leave
    // room for "&#x10FFFF;", which takes ten.
    for (qsizetype i = 0; i < 12; ++i) {
        const char16_t c = m_reader.peek(i);
        if (c == 0)
            break;
        text += QChar(c);
        if (c == u';')
            break;
    }
    qsizetype length = 0;
    const std::optional<char32_t> c = characterReference(text, length);
    if (!c)
        m_reader.fail(u"Malformed character reference \"%1\""_s.arg(text));
    if (!chars::isXmlChar(*c))
        m_reader.fail(u"Character reference \"%1\" names a character XML does not allow"_s.arg(text.left(length)));
    m_reader.top().skipInLine(length);
    return *c;
}

// Appends what a reference in an attribute value stands for, normalised as XML prescribes:
// predefined and internal entities are replaced (recursively), undeclared ones are kept as
// written. open holds the entities being replaced, to refuse a loop.
void DeclarationParser::appendReference(QString &value, const QString &entity, QStringList &open)
{
    static const QHash<QString, QChar> predefined{
        {u"lt"_s, u'<'}, {u"gt"_s, u'>'}, {u"amp"_s, u'&'}, {u"apos"_s, u'\''}, {u"quot"_s, u'"'}};
    // Looked up before the document's own entities, so a DTD that declares lt itself changes
    // nothing here. The character is appended directly and never meets the '<' test below.
    if (const auto it = predefined.constFind(entity); it != predefined.cend()) {
        value += *it;
        return;
    }
    const DTDEntity *declared = m_document.getEntity(entity);
    if (!declared) {
        value += u'&' + entity + u';';
        return;
    }
    if (declared->isExternal())
        m_reader.fail(u"The external entity &%1; cannot stand in an attribute value"_s.arg(entity));
    // With a defined as "&b;" and b as "&a;", open holds both when a comes up again, and the
    // recursion ends here.
    if (open.contains(entity))
        m_reader.fail(u"Entity &%1; refers to itself"_s.arg(entity));
    // 40 entities may be open at once; the 41st is refused.
    if (open.size() >= limits::EntityDepth)
        m_reader.fail(u"Entities are nested more than %1 deep"_s.arg(limits::EntityDepth));
    open.append(entity);
    const QString &text = declared->value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<')
            m_reader.fail(u"'<' is not allowed in an attribute value (it comes from &%1;)"_s.arg(entity));
        if (c != u'&') {
            // A line break in the text becomes a blank, while one written as &#10; is appended
            // unchanged below.
            value += chars::isSpace(c.unicode()) ? QChar(u' ') : c;
            continue;
        }
        qsizetype length = 0;
        if (const std::optional<char32_t> character = characterReference(QStringView(text).sliced(i), length)) {
            chars::appendCodePoint(value, *character);
            // The loop's ++i takes the last character: "&#65;" at index 3 has length 5, so i
            // becomes 7 and the next round starts at 8.
            i += length - 1;
            continue;
        }
        const qsizetype semicolon = text.indexOf(u';', i);
        if (semicolon < 0)
            m_reader.fail(u"Malformed reference in the replacement text of &%1;"_s.arg(entity));
        appendReference(value, text.mid(i + 1, semicolon - i - 1), open);
        i = semicolon;
        // Tested after every nested entity because reuse multiplies: seven levels of ten
        // references each over ten characters would make 100 million.
        if (value.size() > limits::ValueLength)
            m_reader.fail(
                u"An attribute value grows beyond %1 characters through &%2;"_s.arg(limits::ValueLength).arg(entity));
    }
    // Removed once replaced, so the same entity may be used twice side by side.
    open.removeLast();
}

} // namespace dtd
