/*
 * Reads a DTD from start to end: parse() loops over separators and markup, and parseDeclaration()
 * hands each declaration to the method for its kind, which stores the result in the document.
 * Parameter entities are expanded by pushing their text on the reader, so the grammar methods read
 * on through it as if it stood in place; skipBlanks() enters references and leaves finished
 * entities. m_inside tells a reference within a declaration from one between declarations.
 * m_betweenDeclarations and m_openSections record which entities and INCLUDE sections are open, so
 * that sections and entities end properly nested.
 */
#include "platform/dtdparser/DeclarationParser.h"

#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Limits.h"
#include "platform/dtdparser/TextDeclaration.h"
#include "platform/dtdparser/XmlChars.h"

using namespace Qt::StringLiterals;

namespace dtd {

DeclarationParser::DeclarationParser(DTDDocument &document, const ExternalResolver &resolver, Subset subset)
    : m_document(document)
    , m_resolver(resolver)
    , m_subset(subset)
{}

void DeclarationParser::parse(std::unique_ptr<TextSource> dtd)
{
    // Worked out before the move below empties dtd. The allowance grows with the size of the DTD;
    // chargeExpansion() draws on it for every entity entered.
    m_expansionLeft = limits::ExpansionFloor + limits::ExpansionRatio * dtd->sizeHint();
    m_reader.push(std::move(dtd));
    readTextDeclaration();
    for (;;) {
        skipBlanks();
        // skipBlanks() has left any finished entity by now, so a 0 here ends the DTD itself.
        const char16_t c = m_reader.peek();
        if (c == u'<')
            parseMarkup();
        else if (c == u']' && m_reader.lookingAt("]]>"_L1))
            closeConditionalSection();
        else if (c == 0)
            break;
        else
            m_reader.fail(u"Expected a markup declaration, found "_s + found());
    }
    // Only a section opened in the outermost text can still be open here: leaveFinishedEntity()
    // has already refused one left open in an entity.
    if (!m_openSections.empty())
        m_reader.fail(u"The INCLUDE section opened at line %1 is not closed"_s.arg(m_openSections.back().line));
}

// Blanks, parameter-entity references (their replacement text is read in their place) and the
// ends of entities all separate tokens. True when anything was passed.
bool DeclarationParser::skipBlanks()
{
    bool skipped = false;
    for (;;) {
        // takeWhile() sees the innermost text only, so the loop goes round again after each entity
        // entered or left.
        if (!m_reader.top().takeWhile(chars::isSpace).isEmpty()) {
            skipped = true;
            continue;
        }
        const char16_t c = m_reader.peek();
        // peek() may have read more text in, so a blank can turn up after takeWhile() found none.
        if (chars::isSpace(c))
            continue;
        // A '%' with no name after it is left unread: parseEntityDeclaration() takes it as the
        // mark of a parameter entity.
        if (c == u'%' && chars::isNameStart(m_reader.peek(1)))
            expandReference();
        else if (!(c == 0 && leaveFinishedEntity()))
            return skipped;
        // Entering or leaving an entity counts as a blank even if its text is empty or it is
        // undeclared, so "<!ELEMENT%name;" satisfies requireBlanks().
        skipped = true;
    }
}

void DeclarationParser::requireBlanks(const What &where)
{
    if (!skipBlanks())
        m_reader.fail(u"Expected a blank %1, found %2"_s.arg(where.toString(), found()));
}

void DeclarationParser::expandReference()
{
    m_reader.advance();
    const QString name = readName(u"a parameter entity name");
    if (m_reader.peek() != u';')
        m_reader.fail(u"Expected ';' to end the reference %%1"_s.arg(name));
    // The ';' is passed before the entity is pushed, so that reading resumes right after the
    // reference once the entity ends.
    m_reader.advance();
    if (m_inside)
        refuseReferenceInInternalSubset(name);
    const DTDEntity *entity = m_document.getParameterEntity(name);
    // The name is kept only inside a declaration or section start, where the missing text may
    // cause a later error; parseMarkup() adds it to that error's message.
    if (!entity && undeclaredIsValidityMatter()) {
        if (m_inside)
            m_undeclaredInside = name;
        return;
    }
    if (!entity)
        m_reader.fail(u"Undefined parameter entity %%1;"_s.arg(name));
    pushEntity(*entity);
    // The id is taken after the push, when the entity's text is on top. Entities entered while
    // m_inside is set are not recorded, which is how leaveFinishedEntity() knows that they may end
    // anywhere.
    if (!m_inside)
        m_betweenDeclarations.push_back(m_reader.topId());
}

// Drops the innermost text when it is an entity read to its end; true when it did. An entity
// referenced between declarations must hold whole declarations and whole sections; one
// referenced inside a declaration may end anywhere (a validity matter only, outside the
// internal subset).
bool DeclarationParser::leaveFinishedEntity()
{
    // Both are fetched before the pop, which drops the text they belong to.
    const quint64 id = m_reader.topId();
    const QString entity = m_reader.top().entityName();
    if (!m_reader.popFinishedEntity())
        return false;
    if (m_betweenDeclarations.empty() || m_betweenDeclarations.back() != id)
        return true;
    if (m_inside)
        m_reader.fail(u"%1 does not start and end in the same entity (%%2; ends inside it)"_s.arg(
            QString::fromUtf16(m_inside), entity));
    // A section opened in this entity recorded the present count. If %a; is the only such entity,
    // a section opened in its text holds 1 and is refused here, while one opened before the
    // reference holds 0 and may stay open.
    if (!m_openSections.empty() && m_openSections.back().entities == m_betweenDeclarations.size())
        m_reader.fail(u"The conditional section does not start and end in the same entity (%%1; ends inside it)"_s.arg(
            entity));
    m_betweenDeclarations.pop_back();
    return true;
}

// A parameter entity that nothing declares breaks a validity constraint only, except in the text
// of a document's internal subset: elsewhere a non-validating reader reads it as nothing (as
// libxml2 does).
bool DeclarationParser::undeclaredIsValidityMatter() const
{
    // Depth 1 is the text given to parse(). Within an entity the depth is at least 2, so the
    // lenient rule holds there even for an internal subset.
    return !(m_subset == Subset::Internal && m_reader.depth() == 1);
}

// In a document's own internal subset, parameter-entity references may stand only where a
// declaration may.
void DeclarationParser::refuseReferenceInInternalSubset(const QString &name)
{
    if (m_subset == Subset::Internal && m_reader.depth() == 1)
        m_reader.fail(u"The parameter-entity reference %%1; stands inside a declaration: in the internal subset such "
                      u"references may only stand between declarations"_s.arg(name));
}

void DeclarationParser::pushEntity(const DTDEntity &entity)
{
    // Looks at every entity still being read, so a detour is caught too: %a; that leads to %b; and
    // back to %a; fails here instead of running on to the depth limit.
    if (m_reader.isExpanding(entity.name))
        m_reader.fail(u"Parameter entity %%1; refers to itself"_s.arg(entity.name));
    // The DTD's own text counts as one level, so EntityDepth entities fit. Were the limit 3, the
    // third would be entered at depth 3 and a fourth refused at depth 4.
    if (m_reader.depth() > limits::EntityDepth)
        m_reader.fail(u"Parameter entities are nested more than %1 deep"_s.arg(limits::EntityDepth));
    std::unique_ptr<TextSource> source =
        entity.isExternal() ? openExternal(entity) : TextSource::fromText(entity.value, entity.name);
    chargeExpansion(source->sizeHint());
    source->setEntityName(entity.name);
    m_reader.push(std::move(source));
    // Done straight after the push, while the reader stands on the first character of the external
    // text, the one place where such a line is allowed.
    if (entity.isExternal())
        readTextDeclaration();
}

std::unique_ptr<TextSource> DeclarationParser::openExternal(const DTDEntity &entity)
{
    // baseUri was stored when the entity was declared, so a relative system identifier is taken
    // from the declaring file, not from the one that holds the reference.
    const QString location = m_resolver.locate(entity.publicId, entity.systemId, entity.baseUri);
    QString error;
    std::unique_ptr<TextSource> source = m_resolver.open(location, error);
    if (!source)
        m_reader.fail(u"Cannot read parameter entity %%1;: %2"_s.arg(entity.name, error));
    return source;
}

// The <?xml ...?> line an external entity may start with.
void DeclarationParser::readTextDeclaration()
{
    // The blank after the five characters matters: "<?xml-stylesheet" must be left for
    // parseProcessingInstruction().
    if (!m_reader.lookingAt("<?xml"_L1) || !chars::isSpace(m_reader.peek(5)))
        return;
    m_reader.skip("<?xml"_L1);
    QString body;
    while (!m_reader.skip("?>"_L1)) {
        if (m_reader.peek() == 0)
            m_reader.fail(u"The text declaration is not closed"_s);
        // One character is taken by hand each round, so a '?' that does not start "?>" goes into
        // the body and the loop moves on.
        body += m_reader.peek();
        m_reader.advance();
        body += m_reader.top().takeWhile([](char16_t c) { return c != u'?'; });
    }
    const QString fault = textDeclarationFault(body);
    if (!fault.isEmpty())
        m_reader.fail(fault);
}

void DeclarationParser::chargeExpansion(qint64 characters)
{
    // Nothing is given back when an entity ends, so the total counts, not what is open at once: an
    // entity of 500 characters referenced four times costs 2000. This stops short entities that
    // refer to one another many times from growing without bound.
    m_expansionLeft -= characters;
    if (m_expansionLeft < 0)
        m_reader.fail(u"Parameter entities expand to far more text than the DTD holds (expansion limit reached)"_s);
}

// Comments, processing instructions and conditional sections are tried before m_inside is set: the
// first two expand no references, and the last sets m_inside for itself.
void DeclarationParser::parseMarkup()
{
    if (m_reader.skip("<!--"_L1)) {
        parseComment();
        return;
    }
    if (m_reader.skip("<?"_L1)) {
        parseProcessingInstruction();
        return;
    }
    if (m_reader.skip("<!["_L1)) {
        parseConditionalSection();
        return;
    }
    m_inside = u"The declaration";
    // Cleared for each declaration, so that an error is not put down to an entity missing from an
    // earlier one.
    m_undeclaredInside.clear();
    try {
        parseDeclaration();
    } catch (const DTDParseException &error) {
        // What the declaration lacks may be what the undeclared entity was meant to give.
        if (m_undeclaredInside.isEmpty())
            throw;
        // In "<!ELEMENT a %model;>" with %model; undeclared, the parser complains that no content
        // follows the name; the added words give the cause. The position stays that of the first
        // error.
        throw DTDParseException(
            error.getMessage()
                + u" (after the undefined parameter entity %%1;, read as nothing)"_s.arg(m_undeclaredInside),
            error.getLineNumber(), error.getColumn(), error.getFile());
    }
    m_inside = nullptr;
}

void DeclarationParser::parseDeclaration()
{
    // Only the letters are matched here. A longer word such as "<!ELEMENTS" is caught by the
    // requireBlanks() that opens each of the four methods.
    if (m_reader.skip("<!ELEMENT"_L1))
        parseElementDeclaration();
    else if (m_reader.skip("<!ATTLIST"_L1))
        parseAttributeListDeclaration();
    else if (m_reader.skip("<!ENTITY"_L1))
        parseEntityDeclaration();
    else if (m_reader.skip("<!NOTATION"_L1))
        parseNotationDeclaration();
    else
        m_reader.fail(u"Expected <!ELEMENT, <!ATTLIST, <!ENTITY, <!NOTATION, a comment, a processing instruction or a "
                      u"conditional section, found "_s
                      + found());
}

void DeclarationParser::parseComment()
{
    const int openedAt = m_reader.fileSource().line();
    for (;;) {
        m_reader.top().takeWhile([](char16_t c) { return c != u'-'; });
        const char16_t c = m_reader.peek();
        // A finished entity is not left here, so a comment has to close in the text that opened
        // it.
        if (c == 0)
            m_reader.fail(u"The comment opened at line %1 is not closed"_s.arg(openedAt));
        // "--" may only be part of "-->", so "--->" fails as well; a single '-' is stepped over.
        if (c == u'-' && m_reader.peek(1) == u'-') {
            if (m_reader.skip("-->"_L1))
                return;
            m_reader.fail(u"\"--\" is not allowed inside a comment"_s);
        }
        m_reader.advance();
    }
}

void DeclarationParser::parseProcessingInstruction()
{
    const int openedAt = m_reader.fileSource().line();
    const QString target = readName(u"a processing instruction target");
    // readTextDeclaration() has taken a proper one at the start of a file, so what arrives here is
    // out of place or malformed. The whole target is compared, and "xml-stylesheet" passes.
    if (target.compare("xml"_L1, Qt::CaseInsensitive) == 0)
        m_reader.fail(
            u"The processing instruction target \"%1\" is reserved; a text declaration may only open a file"_s.arg(
                target));
    if (m_reader.skip("?>"_L1))
        return;
    if (!chars::isSpace(m_reader.peek()))
        m_reader.fail(
            u"Expected a blank after the processing instruction target \"%1\", found %2"_s.arg(target, found()));
    while (!m_reader.skip("?>"_L1)) {
        if (m_reader.peek() == 0)
            m_reader.fail(u"The processing instruction opened at line %1 is not closed"_s.arg(openedAt));
        m_reader.advance();
        m_reader.top().takeWhile([](char16_t c) { return c != u'?'; });
    }
}

void DeclarationParser::parseConditionalSection()
{
    const int openedAt = m_reader.fileSource().line();
    if (m_subset == Subset::Internal && m_reader.depth() == 1)
        m_reader.fail(u"Conditional sections may not stand in the internal subset"_s);
    // The keyword often comes from an entity, as in "<![%draft;[". With m_inside set that entity
    // is not recorded as one between declarations, so it may end before the '['.
    m_inside = u"The start of the conditional section";
    skipBlanks();
    const QString keyword = readName(u"INCLUDE or IGNORE");
    if (keyword != "INCLUDE"_L1 && keyword != "IGNORE"_L1)
        m_reader.fail(u"Expected INCLUDE or IGNORE, found \"%1\""_s.arg(keyword));
    skipBlanks();
    expect(u'[', u"to open the conditional section");
    m_inside = nullptr;
    // The content of an INCLUDE section is not read here: parse() goes on with it as ordinary
    // declarations until closeConditionalSection(). An IGNORE section is consumed at once.
    if (keyword == "INCLUDE"_L1)
        m_openSections.push_back({openedAt, m_betweenDeclarations.size()});
    else
        skipIgnoredSection(openedAt);
}

// An ignored section is skipped as text; only the brackets of sections nested in it count. It
// may go on past the end of an entity that opened it inside the section's start.
void DeclarationParser::skipIgnoredSection(int openedAt)
{
    // With this set, leaveFinishedEntity() fails at the end of an entity referenced between
    // declarations, so the section cannot run out of the entity that holds it.
    m_inside = u"The conditional section";
    // Counts the opening already read. "a <![INCLUDE[ b ]]> c ]]>" takes it from 1 to 2, back to
    // 1, then to 0; the nested keyword is not looked at.
    int depth = 1;
    for (;;) {
        m_reader.top().takeWhile([](char16_t c) { return c != u'<' && c != u']'; });
        const char16_t c = m_reader.peek();
        if (c == 0 && leaveFinishedEntity())
            continue;
        if (c == 0)
            m_reader.fail(u"The IGNORE section opened at line %1 is not closed"_s.arg(openedAt));
        if (c == u'<' && m_reader.skip("<!["_L1)) {
            ++depth;
        } else if (c == u']' && m_reader.skip("]]>"_L1)) {
            if (--depth == 0) {
                m_inside = nullptr;
                return;
            }
        } else {
            m_reader.advance();
        }
    }
}

void DeclarationParser::closeConditionalSection()
{
    if (m_openSections.empty())
        m_reader.fail(u"\"]]>\" closes no conditional section"_s);
    // The counts differ when, say, a section opened in the DTD's own text (0) meets its "]]>"
    // inside an entity (1).
    if (m_openSections.back().entities != m_betweenDeclarations.size())
        m_reader.fail(u"The conditional section does not start and end in the same entity"_s);
    // Passed only after both checks, so that their errors are raised with the reader still on the
    // brackets.
    m_reader.skip("]]>"_L1);
    m_openSections.pop_back();
}

} // namespace dtd
