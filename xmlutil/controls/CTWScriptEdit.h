#pragma once

#include "xmlutil/controls/ScriptSyntax.h"

#include <QTextEdit>
#include <functional>

class ScriptHighlighter;

// An edit box that colours its text as the user types: keywords, constants, line comments,
// quoted strings and numbers, each in its own colour and weight. Keywords and constants can
// be re-cased to the form their list gives them; the re-casing undoes with the edit.
// Colours are COLORREF values (0x00BBGGRR).
class CTWScriptEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CTWScriptEdit(QWidget *parent = nullptr);
    ~CTWScriptEdit() override;

    void Initialize();
    void SetSLComment(QChar first, QChar second);
    void SetSLComment(const QString &word);
    void AddKeywords(const QString &words);
    void ClearKeywords();
    void AddConstants(const QString &words);
    void ClearConstants();
    void SetCaseSensitive(int caseSensitive);
    void SetChangeCase(int changeCase);
    void SetStringQuotes(const QString &quotes);
    void SetKeywordColor(quint32 color, int bold);
    void SetConstantColor(quint32 color, int bold);
    void SetCommentColor(quint32 color, int bold);
    void SetNumberColor(quint32 color, int bold);
    void SetStringColor(quint32 color, int bold);
    void FormatAll();

    struct TokenLook
    {
        quint32 color;
        bool bold;
    };
    // The colour and weight the text of a kind of token takes.
    TokenLook lookOf(ScriptSyntax::Kind kind) const;

protected:
    int IsKeyword(const QString &word) const;
    int IsConstant(const QString &word) const;
    int IsStringQuote(QChar c) const;
    void FormatTextLines(int start, int end);

    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void noteChange(int position, int removed, int added);
    void changeCase(int start, int end);
    void editAndChangeCase(const std::function<void()> &edit);

    ScriptSyntax m_syntax;
    int m_changeCase = 1;
    TokenLook m_looks[5];
    bool m_formatting = false;
    int m_changeStart = -1;
    int m_changeEnd = -1;
    ScriptHighlighter *m_highlighter;
};
