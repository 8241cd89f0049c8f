#pragma once

#include "editor/syntax/LineLexer.h"
#include "editor/syntax/MarkupLineParser.h"

namespace tc {

// The XML and HTML lexer: our own markup scanner (MarkupLineParser) in the look of
// QScintilla's XML or HTML lexer, whose names, default colours and fonts it takes; the
// keyword list's colours come first. Scintilla's hypertext lexer also reads embedded ASP,
// PHP and scripts into markup and colours before the start of its segment on text as plain
// as "a&<!", which Scintilla answers with an assertion failure.
class MarkupLexer : public LineLexer
{
    Q_OBJECT
public:
    MarkupLexer(MarkupLineParser::Dialect dialect, const QHash<int, QColor> &colours, QObject *parent = nullptr);
    ~MarkupLexer() override;

    const char *language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    bool defaultEolFill(int style) const override;
    const char *wordCharacters() const override;
    bool caseSensitive() const override;
    const char *autoCompletionFillups() const override;

private:
    std::unique_ptr<QsciLexer> m_look;
    QHash<int, QColor> m_colours;
};

} // namespace tc
