/*
 * Reads element declarations into a tree of DTDItem. parseContentSpec() chooses between EMPTY,
 * ANY, mixed content and a group, and parseGroup() and parseParticle() call each other for nested
 * groups. The opening parenthesis is consumed by the caller, the closing one and its occurrence
 * mark by the method that reads the content. The element is declared in the document only after
 * its final '>', so a failed declaration adds nothing.
 */
#include "platform/dtdparser/DeclarationParser.h"

#include "platform/dtdparser/Limits.h"
#include "platform/dtdparser/XmlChars.h"

using namespace Qt::StringLiterals;

namespace dtd {

using Kind = DTDItem::Kind;

void DeclarationParser::parseElementDeclaration()
{
    requireBlanks(u"after <!ELEMENT");
    const QString name = readName(u"an element name");
    requireBlanks(What(u"after the element name \"%1\"", name));
    DTDItem content = parseContentSpec(name);
    skipBlanks();
    expect(u'>', What(u"to end the declaration of element \"%1\"", name));
    m_document.declareElement(name, std::move(content));
}

DTDItem DeclarationParser::parseContentSpec(const QString &element)
{
    const char16_t c = m_reader.peek();
    if (c == u'(') {
        m_reader.advance();
        skipBlanks();
        // Blanks are skipped before this look, so "#PCDATA" may follow a space or come from a
        // parameter entity. The outermost group has depth 1.
        return m_reader.lookingAt("#PCDATA"_L1) ? parseMixed(element) : parseGroup(element, 1);
    }
    const What expected(u"EMPTY, ANY or '(' in the declaration of element \"%1\"", element);
    // A wrong word is read whole, so that the message can quote it; anything else is left to
    // found().
    if (chars::isNameStart(c)) {
        const QString keyword = readName(expected);
        if (keyword == "EMPTY"_L1)
            return DTDItem(Kind::Empty);
        if (keyword == "ANY"_L1)
            return DTDItem(Kind::Any);
        m_reader.fail(u"Expected %1, found \"%2\""_s.arg(expected.toString(), keyword));
    }
    m_reader.fail(u"Expected %1, found %2"_s.arg(expected.toString(), found()));
}

// (#PCDATA) or (#PCDATA|a|b)*, after the opening parenthesis.
DTDItem DeclarationParser::parseMixed(const QString &element)
{
    m_reader.skip("#PCDATA"_L1);
    DTDItem mixed(Kind::Mixed);
    // The text item comes first among the children, ahead of the element names.
    mixed.addItem(DTDItem(Kind::PCData));
    skipBlanks();
    bool namesElements = false;
    while (m_reader.peek() == u'|') {
        m_reader.advance();
        skipBlanks();
        mixed.addItem(DTDItem(Kind::Name, readName(What(u"an element name in the mixed content of \"%1\"", element))));
        namesElements = true;
        skipBlanks();
    }
    expect(u')', What(u"to close the mixed content of element \"%1\"", element));
    // No blanks are skipped here, so the '*' must touch the ')'. "(#PCDATA)" and "(#PCDATA)*" both
    // pass, "(#PCDATA|a)" does not.
    if (m_reader.peek() == u'*') {
        m_reader.advance();
        mixed.setCardinal(DTDCardinal::ZeroOrMore);
    } else if (namesElements) {
        m_reader.fail(u"Mixed content that names elements must end with \")*\" (element \"%1\")"_s.arg(element));
    }
    return mixed;
}

// A sequence or a choice, after its opening parenthesis.
DTDItem DeclarationParser::parseGroup(const QString &element, int depth)
{
    // Bounds the recursion through parseParticle(), so that a deeply nested model ends in an error
    // rather than exhausting the call stack.
    if (depth > limits::GroupDepth)
        m_reader.fail(
            u"The content model of element \"%1\" is nested more than %2 deep"_s.arg(element).arg(limits::GroupDepth));
    // Held back because the kind of the group is known only once a separator has been seen.
    std::vector<DTDItem> items;
    char16_t separator = 0;
    for (;;) {
        items.push_back(parseParticle(element, depth));
        skipBlanks();
        const char16_t c = m_reader.peek();
        if (c == u')') {
            m_reader.advance();
            break;
        }
        if (c != u',' && c != u'|')
            m_reader.fail(
                u"Expected ',', '|' or ')' in the content model of element \"%1\", found %2"_s.arg(element, found()));
        // separator is 0 until the first one is met. In "(a,b|c)" it is ',' when the '|' arrives,
        // hence the error; "(a,(b|c))" passes because the inner group has a separator of its own.
        if (separator && c != separator)
            m_reader.fail(u"A group in the content model of element \"%1\" mixes ',' and '|'"_s.arg(element));
        separator = c;
        m_reader.advance();
        skipBlanks();
    }
    // A group of one item, such as "(a)", has no separator and counts as a sequence.
    DTDItem group(separator == u'|' ? Kind::Choice : Kind::Sequence);
    for (DTDItem &item : items)
        group.addItem(std::move(item));
    group.setCardinal(readCardinal());
    return group;
}

DTDItem DeclarationParser::parseParticle(const QString &element, int depth)
{
    if (m_reader.peek() == u'(') {
        m_reader.advance();
        skipBlanks();
        // Checked after the blanks, as in parseContentSpec(), so that the error names the real
        // trouble instead of a missing element name.
        if (m_reader.lookingAt("#PCDATA"_L1))
            m_reader.fail(u"#PCDATA may only open the outermost group (element \"%1\")"_s.arg(element));
        return parseGroup(element, depth + 1);
    }
    QString name = readName(What(u"an element name or '(' in the content model of element \"%1\"", element));
    return DTDItem(Kind::Name, std::move(name), readCardinal());
}

// The occurrence mark right after an item, in the same text.
DTDCardinal DeclarationParser::readCardinal()
{
    DTDCardinal cardinal;
    // Blanks are not skipped: in "(a *)" the space gives None, and parseGroup() then fails on the
    // '*', where it wants a separator or ')'.
    switch (m_reader.peek()) {
    case u'?': cardinal = DTDCardinal::Optional; break;
    case u'*': cardinal = DTDCardinal::ZeroOrMore; break;
    case u'+': cardinal = DTDCardinal::OneOrMore; break;
    default: return DTDCardinal::None;
    }
    m_reader.advance();
    return cardinal;
}

} // namespace dtd
