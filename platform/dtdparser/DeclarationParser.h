#pragma once

#include "platform/dtdparser/DTDDocument.h"
#include "platform/dtdparser/ExternalResolver.h"
#include "platform/dtdparser/Reader.h"
#include "platform/dtdparser/Subset.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace dtd {

// A description for an error message, put together only when an error is raised.
class What
{
public:
    What(const char16_t *text) : m_text(text) {}
    What(const char16_t *text, const QString &argument) : m_text(text), m_argument(&argument) {}
    QString toString() const
    {
        const QString text = QString::fromUtf16(m_text);
        return m_argument ? text.arg(*m_argument) : text;
    }

private:
    const char16_t *m_text;
    const QString *m_argument = nullptr;
};

// The grammar of a DTD (an XML external subset): markup declarations, INCLUDE and IGNORE
// sections, comments, processing instructions and parameter-entity references, which are
// expanded where they stand. It fills a DTDDocument and raises DTDParseException at the first
// error. Members live in one source file per kind of declaration.
class DeclarationParser
{
public:
    DeclarationParser(DTDDocument &document, const ExternalResolver &resolver, Subset subset = Subset::External);
    void parse(std::unique_ptr<TextSource> dtd);

private:
    // Separators and parameter entities (DeclarationParser.cpp).
    bool skipBlanks();
    void requireBlanks(const What &where);
    void expandReference();
    bool leaveFinishedEntity();
    bool undeclaredIsValidityMatter() const;
    void refuseReferenceInInternalSubset(const QString &name);
    void pushEntity(const DTDEntity &entity);
    std::unique_ptr<TextSource> openExternal(const DTDEntity &entity);
    void readTextDeclaration();
    void chargeExpansion(qint64 characters);

    // Comments, processing instructions, conditional sections (DeclarationParser.cpp).
    void parseMarkup();
    void parseDeclaration();
    void parseComment();
    void parseProcessingInstruction();
    void parseConditionalSection();
    void skipIgnoredSection(int openedAt);
    void closeConditionalSection();

    // Tokens (DeclarationParserTokens.cpp).
    QString readName(const What &what);
    QString readNmtoken(const What &what);
    QString readQuoted(const What &what);
    void expect(char16_t c, const What &what);
    QString found();
    char32_t readCharacterReference();
    void appendReference(QString &value, const QString &entity, QStringList &open);

    // Element declarations (DeclarationParserElements.cpp).
    void parseElementDeclaration();
    DTDItem parseContentSpec(const QString &element);
    DTDItem parseMixed(const QString &element);
    DTDItem parseGroup(const QString &element, int depth);
    DTDItem parseParticle(const QString &element, int depth);
    DTDCardinal readCardinal();

    // Attribute-list declarations (DeclarationParserAttributes.cpp).
    void parseAttributeListDeclaration();
    DTDAttribute::Type readAttributeType(const QString &attribute, QStringList &values);
    void readEnumeration(const QString &attribute, bool names, QStringList &values);
    QString readAttributeValue(DTDAttribute::Type type);

    // Entity and notation declarations (DeclarationParserEntities.cpp).
    void parseEntityDeclaration();
    void parseNotationDeclaration();
    QString readEntityValue(const DTDEntity &declaring);
    void readExternalId(QString &publicId, QString &systemId, bool systemOptional);

    DTDDocument &m_document;
    const ExternalResolver &m_resolver;
    const Subset m_subset;
    Reader m_reader;
    // What is being read when it is not the space between declarations: "The declaration", "The
    // start of the conditional section"...; null between declarations.
    const char16_t *m_inside = nullptr;
    QString m_undeclaredInside; // a parameter entity read as nothing in the current declaration
    // The parameter entities referenced between declarations that are still being read: their
    // text must hold whole declarations and whole sections.
    std::vector<quint64> m_betweenDeclarations;
    // Each open INCLUDE section: the line it started on, and how many of those entities were
    // open when it started.
    struct OpenSection
    {
        int line;
        size_t entities;
    };
    std::vector<OpenSection> m_openSections;
    qint64 m_expansionLeft = 0;
};

} // namespace dtd
