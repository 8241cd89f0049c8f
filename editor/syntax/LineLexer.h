#pragma once

#include "editor/syntax/LineParser.h"

#include <QColor>
#include <QHash>
#include <Qsci/qscilexercustom.h>

#include <memory>

namespace tc {

// Scintilla lexer over a LineParser: styles line by line, keeping each line's state word
// in Scintilla's line state so styling can start at any line, and folds by the depth the
// state words carry when the parser has one.
class LineLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    LineLexer(std::shared_ptr<const LineParser> parser, const QHash<int, QColor> &colours, QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;

private:
    std::shared_ptr<const LineParser> m_parser;
    QHash<int, QColor> m_colours;
};

} // namespace tc
