/*
 * Splits one line of script into comment, string, number, keyword and constant tokens for
 * colouring. The word lists are kept twice, as given and as a search copy, and a position found in
 * the copy is used to read the listed spelling from the original. Scanning goes left to right
 * without state from earlier lines, so a string or comment cannot continue onto the next one.
 */
#include "xmlutil/controls/ScriptSyntax.h"

#include <charconv>
#include <string>

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// ASCII digits only, because std::from_chars reads no others.
bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// The copy is rebuilt from the whole list using the current caseSensitive, so that flag has to be
// set before words are added.
void ScriptSyntax::addKeywords(const QString &words)
{
    keywords += words;
    keywordSearch = searchCopyOf(keywords);
}

void ScriptSyntax::addConstants(const QString &words)
{
    constants += words;
    constantSearch = searchCopyOf(constants);
}

QString ScriptSyntax::searchCopyOf(const QString &list) const
{
    return caseSensitive ? list : list.toLower();
}

// The blanks on both sides stop partial matches: in " if while " the word "while" is found at 3,
// but "whi" gives -1.
int ScriptSyntax::findWord(const QString &search, const QString &word) const
{
    const QString needle = QLatin1Char(' ') + word + QLatin1Char(' ');
    return int(search.indexOf(caseSensitive ? needle : needle.toLower()));
}

// A line comment starting at this character runs to the end of the line; 0 when none starts.
int ScriptSyntax::commentAt(const QString &line, int at) const
{
    if (line.at(at) != commentFirst)
        return 0;
    // A two-character marker cannot start at the last character of the line.
    if (!commentSecond.isNull() && (at + 1 >= line.size() || line.at(at + 1) != commentSecond))
        return 0;
    return int(line.size()) - at;
}

// The length includes both quotes. A string ends at the next same quote character, with no
// escapes, and an unclosed one runs to the end of the line.
int ScriptSyntax::stringLength(const QString &line, int at) const
{
    const qsizetype close = line.indexOf(line.at(at), at + 1);
    return close < 0 ? int(line.size()) - at : int(close) - at + 1;
}

// The longest decimal number there, read the same in every locale (no hexadecimal).
int ScriptSyntax::numberLength(const QString &line, int at) const
{
    std::string text;
    text.reserve(size_t(line.size() - at));
    for (qsizetype i = at; i < line.size(); ++i) {
        const char16_t c = line.at(i).unicode();
        // One byte per character keeps byte counts equal to line positions; a non-ASCII character
        // becomes a byte that ends the number.
        text.push_back(c < 0x80 ? char(c) : '\x7f');
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // For "0x1F" this is 1, as reading stops at the x.
    return int(result.ptr - text.data());
}

QList<ScriptSyntax::Token> ScriptSyntax::tokenize(const QString &line) const
{
    QList<Token> tokens;
    int at = 0;
    while (at < line.size()) {
        const QChar c = line.at(at);
        if (int length = commentAt(line, at)) {
            tokens.append({at, length, Comment, {}});
            break;
        }
        if (quotes.contains(c)) {
            const int length = stringLength(line, at);
            tokens.append({at, length, String, {}});
            at += length;
        } else if (isDecimalDigit(c)) {
            const int length = qMax(1, numberLength(line, at));
            tokens.append({at, length, Number, {}});
            at += length;
        } else if (isWordStart(c)) {
            int end = at + 1;
            while (end < line.size() && isWordPart(line.at(end)))
                ++end;
            const QString word = line.mid(at, end - at);
            if (int found = findWord(keywordSearch, word); found >= 0) {
                // found is the position of the leading blank, so the word itself starts one
                // further on.
                const QString listed = keywords.mid(found + 1, word.size());
                // The comment word only works if it is in the keyword list too.
                const bool startsComment = word.compare(commentWord, Qt::CaseInsensitive) == 0;
                tokens.append(
                    {at, startsComment ? int(line.size()) - at : end - at, startsComment ? Comment : Keyword, listed});
                if (startsComment)
                    break;
            } else if (int constant = findWord(constantSearch, word); constant >= 0) {
                tokens.append({at, end - at, Constant, constants.mid(constant + 1, word.size())});
            }
            // An unlisted word is skipped whole, so the digits in "x12" do not become a number.
            at = end;
        } else {
            ++at;
        }
    }
    return tokens;
}
