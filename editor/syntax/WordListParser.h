#pragma once

#include "editor/syntax/LineParser.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

namespace tc {

// Colours the words of the keyword groups, for syntaxes that have no lexer of their own.
class WordListParser : public LineParser
{
public:
    WordListParser(const QHash<int, QByteArray> &groups, Qt::CaseSensitivity sensitivity);
    int ParseLine(int state, QByteArrayView line, QList<ColourBlock> *blocks) const override;

private:
    QByteArray normalised(QByteArrayView word) const;

    QSet<QByteArray> m_words;
    Qt::CaseSensitivity m_sensitivity;
};

} // namespace tc
