/*
 * Splits the keyword groups into one set of words, then colours a line by looking up each run of
 * word bytes in it. Nothing carries over between lines, so the state is returned as it came.
 */
#include "editor/syntax/WordListParser.h"

namespace tc {

namespace {

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

WordListParser::WordListParser(const QHash<int, QByteArray> &groups, Qt::CaseSensitivity sensitivity)
    : m_sensitivity(sensitivity)
{
    for (const QByteArray &words : groups)
        for (const QByteArray &word : words.split(' '))
            if (!word.isEmpty())
                m_words.insert(normalised(word));
}

// Used on the stored words and on the looked-up ones alike, so both sides of the comparison have
// the same case.
QByteArray WordListParser::normalised(QByteArrayView word) const
{
    return m_sensitivity == Qt::CaseSensitive ? word.toByteArray() : word.toByteArray().toLower();
}

int WordListParser::ParseLine(int state, QByteArrayView line, QList<ColourBlock> *blocks) const
{
    if (!blocks)
        return state;
    blocks->append({0, Colour::Normal});
    qsizetype i = 0;
    while (i < line.size()) {
        if (!isWordByte(line[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && isWordByte(line[i]))
            ++i;
        if (m_words.contains(normalised(line.sliced(start, i - start)))) {
            // A block runs until the next one starts: "x int" with the keyword int gives Normal at
            // 0, Keyword at 2, Normal at 5.
            blocks->append({static_cast<int>(start), Colour::Keyword});
            blocks->append({static_cast<int>(i), Colour::Normal});
        }
    }
    return state;
}

} // namespace tc
