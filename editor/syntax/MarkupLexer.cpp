/*
 * Joins the markup scanner to the look of a QScintilla lexer. Styling is inherited from LineLexer;
 * questions about names, colours and fonts go to m_look, which serves only to answer them and
 * styles no text. This works because the scanner colours with QsciLexerHTML's style numbers, which
 * QsciLexerXML shares.
 */
#include "editor/syntax/MarkupLexer.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerxml.h>

namespace tc {

namespace {

std::unique_ptr<QsciLexer> lookOf(MarkupLineParser::Dialect dialect)
{
    if (dialect == MarkupLineParser::Dialect::Html)
        return std::make_unique<QsciLexerHTML>();
    return std::make_unique<QsciLexerXML>();
}

} // namespace

// LineLexer gets no colours, since defaultColor() is overridden here and does not consult the
// base's map.
MarkupLexer::MarkupLexer(MarkupLineParser::Dialect dialect, const QHash<int, QColor> &colours, QObject *parent)
    : LineLexer(std::make_shared<MarkupLineParser>(dialect), {}, parent)
    , m_look(lookOf(dialect))
    , m_colours(colours)
{}

MarkupLexer::~MarkupLexer() = default;

const char *MarkupLexer::language() const
{
    // The pointer comes from m_look, which lives as long as this lexer.
    return m_look->language();
}

QString MarkupLexer::description(int style) const
{
    return m_look->description(style);
}

QColor MarkupLexer::defaultColor(int style) const
{
    return m_colours.value(style, m_look->defaultColor(style));
}

QColor MarkupLexer::defaultPaper(int style) const
{
    return m_look->defaultPaper(style);
}

QFont MarkupLexer::defaultFont(int style) const
{
    return m_look->defaultFont(style);
}

bool MarkupLexer::defaultEolFill(int style) const
{
    return m_look->defaultEolFill(style);
}

const char *MarkupLexer::wordCharacters() const
{
    return m_look->wordCharacters();
}

bool MarkupLexer::caseSensitive() const
{
    return m_look->caseSensitive();
}

const char *MarkupLexer::autoCompletionFillups() const
{
    return m_look->autoCompletionFillups();
}

} // namespace tc
