/*
 * Runs a parse from a path or from text given in memory. Both ways build an ExternalResolver and a
 * TextSource, then meet in parseSource, which lets a DeclarationParser fill a new document and
 * hands it to the caller.
 */
#include "platform/dtdparser/Parser.h"

#include "platform/dtdparser/DeclarationParser.h"
#include "platform/dtdparser/ExternalResolver.h"

#include <QFileInfo>

namespace dtd {

namespace {

std::unique_ptr<DTDDocument> parseSource(std::unique_ptr<TextSource> source, const ExternalResolver &resolver,
                                         bool guessRoot, Subset subset = Subset::External)
{
    auto document = std::make_unique<DTDDocument>();
    DeclarationParser(*document, resolver, subset).parse(std::move(source));
    // Comes after the parse because the guess needs the finished document. If the parse throws,
    // the unique_ptr frees the half-filled one.
    if (guessRoot)
        document->guessRootElement();
    return document;
}

} // namespace

Parser::Parser(const QString &path, bool allowNetwork) : m_path(path), m_allowNetwork(allowNetwork) {}

Parser::~Parser() = default;

std::unique_ptr<DTDDocument> Parser::parse(bool guessRoot)
{
    const ExternalResolver resolver(m_allowNetwork);
    // The location becomes the source's systemId, so a relative path is made absolute first.
    const QString location = net::isHttpUrl(m_path) ? m_path : QFileInfo(m_path).absoluteFilePath();
    QString error;
    std::unique_ptr<TextSource> source = resolver.open(location, error);
    if (!source)
        return nullptr;
    return parseSource(std::move(source), resolver, guessRoot);
}

std::unique_ptr<DTDDocument> Parser::parseText(const QString &text, const QString &baseUri, bool allowNetwork,
                                               bool guessRoot, Subset subset)
{
    const ExternalResolver resolver(allowNetwork);
    return parseSource(TextSource::fromDocumentText(text, baseUri), resolver, guessRoot, subset);
}

} // namespace dtd
