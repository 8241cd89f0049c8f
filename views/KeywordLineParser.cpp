/*
 * Splits a line into colour blocks, each a start position and a colour. ParseLine takes the state
 * returned for the line before and returns the one for the next, so a comment is followed
 * correctly only when lines are parsed in order. With null blocks it works out the state alone.
 */
#include "views/KeywordLineParser.h"

namespace {

constexpr QByteArrayView kCommentStart("<!--");
constexpr QByteArrayView kCommentEnd("-->");

// A block never starts before the one in front of it.
void addBlock(QList<tc::ColourBlock> *blocks, int position, int colour)
{
    // Equal positions are allowed: a line that begins with a keyword has a Normal and a Keyword
    // block at 0.
    if (blocks && (blocks->isEmpty() || blocks->constLast().position <= position))
        blocks->append({position, colour});
}

bool startsAt(QByteArrayView line, qsizetype position, QByteArrayView text)
{
    return line.sliced(position).startsWith(text);
}

} // namespace

KeywordLineParser::KeywordLineParser(const Syntax &syntax)
    : m_wordPunctuation(syntax.wordPunctuation)
    , m_comments(syntax.comments)
{
    // The set holds views and not copies, so the keyword strings must outlive the parser.
    for (const char *const *keyword = syntax.keywords; *keyword; ++keyword)
        m_keywords.insert(*keyword);
}

bool KeywordLineParser::isKeyword(QByteArrayView word) const
{
    return m_keywords.contains(std::string_view(word.data(), size_t(word.size())));
}

bool KeywordLineParser::isWordCharacter(char c) const
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || m_wordPunctuation.find(c) != std::string_view::npos;
}

int KeywordLineParser::ParseLine(int state, QByteArrayView line, QList<tc::ColourBlock> *blocks) const
{
    bool inComment = m_comments && (state & InComment);
    if (line.isEmpty())
        return inComment ? InComment : 0;
    addBlock(blocks, 0, inComment ? tc::Colour::Comment : tc::Colour::Normal);

    qsizetype wordStart = -1;
    // For "color: red" with "color" as the only keyword the blocks are Normal at 0, Keyword at 0
    // and Normal at 5; "red" runs to the end and adds none.
    const auto endWord = [&](qsizetype end) {
        if (wordStart < 0)
            return;
        if (isKeyword(line.sliced(wordStart, end - wordStart)))
            addBlock(blocks, int(wordStart), tc::Colour::Keyword);
        if (end < line.size())
            addBlock(blocks, int(end), tc::Colour::Normal);
        wordStart = -1;
    };

    for (qsizetype i = 0; i < line.size(); ++i) {
        if (inComment) {
            if (startsAt(line, i, kCommentEnd)) {
                // Stops on the marker's last character because the loop still adds one: for "-->"
                // at 5, i becomes 7 and normal text starts at 8.
                i += kCommentEnd.size() - 1;
                inComment = false;
                addBlock(blocks, int(i + 1), tc::Colour::Normal);
            }
            continue;
        }
        if (isWordCharacter(line[i])) {
            if (wordStart < 0 && blocks)
                wordStart = i;
            continue;
        }
        // The word is closed before the comment test, so a keyword directly in front of "<!--"
        // still gets its colour.
        endWord(i);
        if (m_comments && startsAt(line, i, kCommentStart)) {
            addBlock(blocks, int(i), tc::Colour::Comment);
            inComment = true;
            i += kCommentStart.size() - 1;
        }
    }
    endWord(line.size());
    return inComment ? InComment : 0;
}
