/*
 * Turns a syntax index into a new lexer that the caller owns. lexerOf() picks one of three kinds:
 * a QScintilla lexer with replaced keyword sets, a line lexer over a word list, or the markup
 * lexer. createLexer() then sees to the keyword list's colours, which reach the line-based kinds
 * through their constructors and the QScintilla ones through setColor().
 */
#include "editor/syntax/LexerFactory.h"

#include "editor/syntax/LineLexer.h"
#include "editor/syntax/MarkupLexer.h"
#include "editor/syntax/WordListParser.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerfortran.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexertex.h>

namespace tc {

namespace {

// A QScintilla lexer whose keyword sets come from the keyword-list file where it has them.
template <class Base>
class KeywordedLexer final : public Base
{
public:
    explicit KeywordedLexer(QHash<int, QByteArray> groups) : m_groups(std::move(groups)) {}

    const char *keywords(int set) const override
    {
        const auto found = m_groups.constFind(set);
        // A set from the file replaces the base lexer's set whole; the two are not merged. The
        // pointer returned points into m_groups, so it holds only while this lexer lives and the
        // groups stay unchanged.
        return found != m_groups.cend() ? found->constData() : Base::keywords(set);
    }

private:
    QHash<int, QByteArray> m_groups;
};

template <class Base>
std::unique_ptr<QsciLexer> keyworded(const KeywordList &keywords)
{
    return std::make_unique<KeywordedLexer<Base>>(keywords.groups);
}

std::unique_ptr<QsciLexer> wordList(const KeywordList &keywords, Qt::CaseSensitivity sensitivity)
{
    // The parser is shared with the lexer alone here; case sensitivity is all that separates index
    // 3 from index 7.
    return std::make_unique<LineLexer>(std::make_shared<WordListParser>(keywords.groups, sensitivity),
                                       keywords.colours);
}

// Markup is coloured by our own scanner (MarkupLexer.h says why); the keyword lists' groups
// serve completion only.
std::unique_ptr<QsciLexer> markup(MarkupLineParser::Dialect dialect, const KeywordList &keywords)
{
    return std::make_unique<MarkupLexer>(dialect, keywords.colours);
}

std::unique_ptr<QsciLexer> lexerOf(int index, const KeywordList &keywords)
{
    switch (index) {
    case 1: return keyworded<QsciLexerCPP>(keywords);
    case 2: return keyworded<QsciLexerPascal>(keywords);
    case 3: return wordList(keywords, Qt::CaseInsensitive);
    case 4: return keyworded<QsciLexerFortran>(keywords);
    case 5: return markup(MarkupLineParser::Dialect::Html, keywords);
    case 6: return keyworded<QsciLexerTeX>(keywords);
    case 7: return wordList(keywords, Qt::CaseSensitive);
    case 8: return markup(MarkupLineParser::Dialect::Xml, keywords);
    case 10: return keyworded<QsciLexerCSS>(keywords);
    default: return nullptr;
    }
}

} // namespace

std::unique_ptr<QsciLexer> createLexer(int index, const KeywordList &keywords)
{
    std::unique_ptr<QsciLexer> lexer = lexerOf(index, keywords);
    // MarkupLexer derives from LineLexer, so the cast leaves it out as well: both already answer
    // with these colours in defaultColor().
    if (lexer && !qobject_cast<LineLexer *>(lexer.get()))
        for (auto colour = keywords.colours.cbegin(); colour != keywords.colours.cend(); ++colour)
            lexer->setColor(colour.value(), colour.key());
    return lexer;
}

} // namespace tc
