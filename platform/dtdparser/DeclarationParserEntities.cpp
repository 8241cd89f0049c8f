/*
 * Reads entity and notation declarations and adds them to the document once their '>' is reached.
 * An entity gets either a replacement text from readEntityValue() or an external identifier from
 * readExternalId(), which notations use too. While a value is read, parameter entities in it are
 * pushed on the reader and popped here, without going through skipBlanks(). The stored entities
 * are what later references to parameter entities look up and expand.
 */
#include "platform/dtdparser/DeclarationParser.h"

#include "platform/dtdparser/Limits.h"
#include "platform/dtdparser/XmlChars.h"

using namespace Qt::StringLiterals;

namespace dtd {

void DeclarationParser::parseEntityDeclaration()
{
    requireBlanks(u"after <!ENTITY");
    DTDEntity entity;
    // A reference was expanded by the blanks; a lone '%' declares a parameter entity.
    if (m_reader.peek() == u'%') {
        m_reader.advance();
        requireBlanks(u"after '%' in an entity declaration");
        entity.parameter = true;
    }
    entity.name = readName(u"an entity name");
    requireBlanks(What(u"after the entity name \"%1\"", entity.name));
    // Kept for openExternal(), which runs at the reference, when a different file may be the one
    // being read.
    entity.baseUri = m_reader.fileSource().systemId();
    const char16_t c = m_reader.peek();
    if (c == u'"' || c == u'\'') {
        // The name and the parameter flag are set by now; readEntityValue() needs both to spot an
        // entity that refers to itself.
        entity.value = readEntityValue(entity);
    } else {
        readExternalId(entity.publicId, entity.systemId, false);
        entity.external = true;
        // Only general entities may name a notation. The blank is needed too: in 'SYSTEM "x"NDATA
        // gif' the test fails and the missing '>' is reported.
        if (!entity.parameter && skipBlanks() && m_reader.lookingAt("NDATA"_L1)) {
            readName(u"NDATA");
            requireBlanks(u"after NDATA");
            entity.notation = readName(u"a notation name");
        }
    }
    skipBlanks();
    expect(u'>', What(u"to end the declaration of entity \"%1\"", entity.name));
    m_document.addEntity(std::move(entity));
}

void DeclarationParser::parseNotationDeclaration()
{
    requireBlanks(u"after <!NOTATION");
    DTDNotation notation;
    notation.name = readName(u"a notation name");
    requireBlanks(What(u"after the notation name \"%1\"", notation.name));
    // A notation may have a public identifier alone, so the system identifier is optional here.
    readExternalId(notation.publicId, notation.systemId, true);
    skipBlanks();
    expect(u'>', What(u"to end the declaration of notation \"%1\"", notation.name));
    m_document.addNotation(std::move(notation));
}

// The replacement text of an internal entity: parameter-entity and character references are
// replaced now, references to general entities are kept as written. The text a parameter
// entity brings is read as if it stood in the literal, so its own character and parameter
// references are replaced too (one level per indirection, which DTDs such as SMIL's rely on),
// and quotes in it are data.
QString DeclarationParser::readEntityValue(const DTDEntity &declaring)
{
    const char16_t quote = m_reader.peek();
    const int openedAt = m_reader.fileSource().line();
    m_reader.advance();
    // Only a quote at this depth ends the value. With %q; standing for "x" in its quotes, the
    // literal "a%q;b" gives a"x"b: the inner quotes are met one level deeper and taken as data.
    const int literalDepth = m_reader.depth();
    QString value;
    for (;;) {
        const bool inLiteral = m_reader.depth() == literalDepth;
        value += m_reader.top().takeWhile(
            [quote, inLiteral](char16_t c) { return (c != quote || !inLiteral) && c != u'%' && c != u'&'; });
        const char16_t c = m_reader.peek();
        if (c == quote && inLiteral) {
            m_reader.advance();
            return value;
        }
        // Popped directly because pushEntity() below does not record the entity in
        // m_betweenDeclarations. The depth test keeps the value from running past the end of the
        // text it opened in.
        if (c == 0 && !inLiteral && m_reader.popFinishedEntity())
            continue;
        if (c == 0)
            m_reader.fail(
                u"The value of entity \"%1\" opened at line %2 is not closed"_s.arg(declaring.name).arg(openedAt));
        if (c == u'%') {
            m_reader.advance();
            const QString name = readName(u"a parameter entity name after '%'");
            expect(u';', What(u"to end the reference %%1", name));
            refuseReferenceInInternalSubset(name);
            const DTDEntity *entity = m_document.getParameterEntity(name);
            // The entity being declared is not in the document yet, so without this test a
            // self-reference would pass for an undeclared entity. If the name was declared
            // earlier, that declaration is found and used instead.
            if (!entity && declaring.parameter && name == declaring.name)
                m_reader.fail(u"Parameter entity %%1; refers to itself"_s.arg(name));
            if (!entity && undeclaredIsValidityMatter())
                continue;
            if (!entity)
                m_reader.fail(u"Undefined parameter entity %%1;"_s.arg(name));
            pushEntity(*entity);
        } else if (c == u'&' && m_reader.peek(1) == u'#') {
            // The character goes into the value and is not examined again here: "&#37;b;" stores
            // "%b;", which becomes a reference only when this entity is itself expanded.
            chars::appendCodePoint(value, readCharacterReference());
        } else if (c == u'&') {
            m_reader.advance();
            const QString name = readName(u"an entity name after '&'");
            expect(u';', What(u"to end the reference &%1", name));
            // Only the form is checked; the general entity may be declared later or not at all.
            value += u'&' + name + u';';
        } else {
            continue; // more text was read in
        }
        if (value.size() > limits::ValueLength)
            m_reader.fail(u"The value of entity \"%1\" is longer than %2 characters"_s.arg(declaring.name)
                              .arg(limits::ValueLength));
    }
}

void DeclarationParser::readExternalId(QString &publicId, QString &systemId, bool systemOptional)
{
    const QString keyword = readName(u"SYSTEM or PUBLIC");
    if (keyword == "SYSTEM"_L1) {
        requireBlanks(u"after SYSTEM");
        systemId = readQuoted(u"system identifier");
        return;
    }
    if (keyword != "PUBLIC"_L1)
        m_reader.fail(u"Expected SYSTEM or PUBLIC, found \"%1\""_s.arg(keyword));
    requireBlanks(u"after PUBLIC");
    const QString text = readQuoted(u"public identifier");
    // Checked before the spaces are tidied, so the message shows the identifier as written.
    for (const QChar c : text)
        if (!chars::isPubidChar(c.unicode()))
            m_reader.fail(
                u"The public identifier \"%1\" holds the character '%2', which is not allowed there"_s.arg(text, c));
    // Trims the ends and reduces each run of blanks to one space, so "a  b " is stored as "a b",
    // the form in which XML compares public identifiers.
    publicId = text.simplified();
    // requireBlanks() raises when there is no blank, so the comma expression gives true. When the
    // system identifier is optional, a missing blank only means that none is read: a quote
    // straight after is left for the caller, which expects '>'.
    const bool blank = systemOptional ? skipBlanks() : (requireBlanks(u"after the public identifier"), true);
    const char16_t c = m_reader.peek();
    if (blank && (c == u'"' || c == u'\''))
        systemId = readQuoted(u"system identifier");
    else if (!systemOptional)
        m_reader.fail(u"Expected the system identifier in quotes after the public identifier, found "_s + found());
}

} // namespace dtd
