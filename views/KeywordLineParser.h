#pragma once

#include "editor/syntax/LineParser.h"

#include <string_view>
#include <unordered_set>

// Colours the words of a fixed keyword table, one line at a time; optionally also
// "<!--" ... "-->" comments, which may run over several lines (state bit InComment).
class KeywordLineParser : public tc::LineParser
{
public:
    static constexpr int InComment = 4;

    struct Syntax
    {
        const char *const *keywords;      // ended by a null entry
        std::string_view wordPunctuation; // besides ASCII letters and digits
        bool comments = false;
    };

    explicit KeywordLineParser(const Syntax &syntax);

    int ParseLine(int state, QByteArrayView line, QList<tc::ColourBlock> *blocks) const override;

private:
    // Case-sensitive, whole word.
    bool isKeyword(QByteArrayView word) const;
    // Bytes above 127 never are.
    bool isWordCharacter(char c) const;

    std::unordered_set<std::string_view> m_keywords;
    std::string_view m_wordPunctuation;
    bool m_comments;
};
