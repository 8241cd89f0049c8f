/*
 * Reads attribute-list declarations: an element name, then any number of attributes, each with a
 * name, a type and a default. The type is read before the default because readAttributeValue()
 * normalises the value according to it. Enumerated values are gathered on the way by
 * readAttributeType() and readEnumeration(). Each attribute is added to its element as soon as it
 * is complete, before the closing '>' is reached.
 */
#include "platform/dtdparser/DeclarationParser.h"

#include "platform/dtdparser/Limits.h"
#include "platform/dtdparser/XmlChars.h"

using namespace Qt::StringLiterals;

namespace dtd {

namespace {

using Type = DTDAttribute::Type;

// Gives nothing for an unknown word and leaves the error to readAttributeType(), which can name
// the attribute. Case counts, so "cdata" is not found. Enumeration is absent because it has no
// keyword; its '(' gives it away.
std::optional<Type> typeNamed(const QString &keyword)
{
    static const QHash<QString, Type> types{
        {u"CDATA"_s, Type::CDATA},       {u"ID"_s, Type::ID},
        {u"IDREF"_s, Type::IDREF},       {u"IDREFS"_s, Type::IDREFS},
        {u"ENTITY"_s, Type::ENTITY},     {u"ENTITIES"_s, Type::ENTITIES},
        {u"NMTOKEN"_s, Type::NMTOKEN},   {u"NMTOKENS"_s, Type::NMTOKENS},
        {u"NOTATION"_s, Type::NOTATION},
    };
    const auto found = types.constFind(keyword);
    return found == types.cend() ? std::nullopt : std::optional<Type>(*found);
}

// Tokenised types drop leading and trailing spaces and keep one space between tokens.
QString collapseSpaces(const QString &value)
{
    QString collapsed;
    collapsed.reserve(value.size());
    for (const QChar c : value) {
        // Only ' ' is tested because readAttributeValue() has already turned typed tabs and line
        // ends into spaces. "  a   b " becomes "a b " here, and the last space goes below.
        if (c == u' ' && (collapsed.isEmpty() || collapsed.back() == u' '))
            continue;
        collapsed += c;
    }
    // The loop leaves no two spaces side by side, so dropping one is enough.
    if (collapsed.endsWith(u' '))
        collapsed.chop(1);
    return collapsed;
}

} // namespace

void DeclarationParser::parseAttributeListDeclaration()
{
    requireBlanks(u"after <!ATTLIST");
    const QString elementName = readName(u"an element name");
    // No earlier <!ELEMENT is asked for: XML lets an attribute list come before the element's
    // declaration.
    DTDElement &element = m_document.elementNamed(elementName);
    for (;;) {
        // Remembered rather than required, since '>' may follow directly, while another attribute
        // must be set apart from the one before. An empty list, "<!ATTLIST e>", ends in the first
        // round.
        const bool blank = skipBlanks();
        if (m_reader.peek() == u'>') {
            m_reader.advance();
            return;
        }
        if (!blank)
            m_reader.fail(u"Expected a blank or '>' in the attribute list of element \"%1\", found %2"_s.arg(
                elementName, found()));
        const QString name = readName(u"an attribute name or '>'");
        requireBlanks(What(u"after the attribute name \"%1\"", name));
        QStringList values;
        const Type type = readAttributeType(name, values);
        requireBlanks(What(u"after the type of attribute \"%1\"", name));
        // Stands when a quoted default comes without a keyword. For #REQUIRED and #IMPLIED
        // defaultValue stays empty.
        DTDAttribute::Decl decl = DTDAttribute::Decl::Value;
        QString defaultValue;
        if (m_reader.peek() == u'#') {
            m_reader.advance();
            const QString keyword = readName(u"REQUIRED, IMPLIED or FIXED after '#'");
            if (keyword == "REQUIRED"_L1) {
                decl = DTDAttribute::Decl::Required;
            } else if (keyword == "IMPLIED"_L1) {
                decl = DTDAttribute::Decl::Implied;
            } else if (keyword == "FIXED"_L1) {
                decl = DTDAttribute::Decl::Fixed;
                requireBlanks(u"after #FIXED");
                defaultValue = readAttributeValue(type);
            } else {
                m_reader.fail(u"Expected #REQUIRED, #IMPLIED or #FIXED, found \"#%1\""_s.arg(keyword));
            }
        } else {
            defaultValue = readAttributeValue(type);
        }
        element.attributes().add(DTDAttribute(name, type, std::move(values), decl, std::move(defaultValue)));
    }
}

DTDAttribute::Type DeclarationParser::readAttributeType(const QString &attribute, QStringList &values)
{
    if (m_reader.peek() == u'(') {
        readEnumeration(attribute, false, values);
        return Type::Enumeration;
    }
    const QString keyword = readName(What(u"the type of attribute \"%1\"", attribute));
    const std::optional<Type> type = typeNamed(keyword);
    if (!type)
        m_reader.fail(u"Unknown attribute type \"%1\" (attribute \"%2\")"_s.arg(keyword, attribute));
    // The keyword is followed by its own list, as in "NOTATION (gif|png)", so values is filled for
    // this type as well as for an enumeration.
    if (*type == Type::NOTATION) {
        requireBlanks(u"after NOTATION");
        readEnumeration(attribute, true, values);
    }
    return *type;
}

// (a|b|c): names for a NOTATION type, name tokens for an enumeration.
void DeclarationParser::readEnumeration(const QString &attribute, bool names, QStringList &values)
{
    expect(u'(', What(u"to open the values of attribute \"%1\"", attribute));
    for (;;) {
        // Blanks, and so parameter entities, may stand on both sides of a value; an entity can
        // supply part of the list, such as "b|c".
        skipBlanks();
        const What what(u"a value of attribute \"%1\"", attribute);
        // A name token may start with a digit and a name may not, so "(1|2)" suits an enumeration
        // but not a NOTATION type. A value is read before ')' is looked for, so the list cannot be
        // empty.
        values.append(names ? readName(what) : readNmtoken(what));
        skipBlanks();
        if (m_reader.peek() == u')') {
            m_reader.advance();
            return;
        }
        expect(u'|', What(u"or ')' between the values of attribute \"%1\"", attribute));
    }
}

// A default value, normalised as XML prescribes for an attribute of that type.
QString DeclarationParser::readAttributeValue(DTDAttribute::Type type)
{
    // Whichever quote opens the value must close it; the other kind is plain text within it.
    const char16_t quote = m_reader.peek();
    if (quote != u'"' && quote != u'\'')
        m_reader.fail(u"Expected #REQUIRED, #IMPLIED, #FIXED or a default value in quotes, found "_s + found());
    const int openedAt = m_reader.fileSource().line();
    m_reader.advance();
    QString value;
    QStringList open;
    for (char16_t c = m_reader.peek(); c != quote; c = m_reader.peek()) {
        // A finished entity is not left here, so the closing quote must stand in the same text as
        // the opening one. '%' has no case of its own: parameter entities are not expanded in
        // attribute values.
        if (c == 0)
            m_reader.fail(u"The default value opened at line %1 is not closed"_s.arg(openedAt));
        if (c == u'<')
            m_reader.fail(u"'<' is not allowed in an attribute value"_s);
        if (c == u'&' && m_reader.peek(1) == u'#') {
            // Added as it is, past the '<' check and the replacement of blanks: "&#10;" stays a
            // line end where a typed one becomes a space, and "&#60;" gives a '<'.
            chars::appendCodePoint(value, readCharacterReference());
            continue;
        }
        if (c == u'&') {
            m_reader.advance();
            const QString entity = readName(u"an entity name after '&'");
            expect(u';', What(u"to end the reference &%1", entity));
            appendReference(value, entity, open);
            continue;
        }
        // Marks where the newly read text begins, so that blanks from earlier character references
        // are not replaced. Every blank becomes one space: a tab and a line end give two.
        const qsizetype start = value.size();
        value += m_reader.top().takeWhile([quote](char16_t c) { return c != quote && c != u'&' && c != u'<'; });
        for (qsizetype i = start; i < value.size(); ++i)
            if (chars::isSpace(value[i].unicode()))
                value[i] = u' ';
        if (value.size() > limits::ValueLength)
            m_reader.fail(u"An attribute value is longer than %1 characters"_s.arg(limits::ValueLength));
    }
    m_reader.advance();
    // CDATA keeps its runs of spaces and those at its ends; any other type is a list of tokens, in
    // which they mean nothing.
    return type == Type::CDATA ? value : collapseSpaces(value);
}

} // namespace dtd
