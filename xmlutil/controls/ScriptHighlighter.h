#pragma once

#include <QSyntaxHighlighter>

class CTWScriptEdit;
struct ScriptSyntax;

// Colours each line of a script edit box by its tokens; everything else is plain black.
class ScriptHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    ScriptHighlighter(CTWScriptEdit *edit, const ScriptSyntax &syntax);

protected:
    void highlightBlock(const QString &text) override;

private:
    CTWScriptEdit *m_edit;
    const ScriptSyntax &m_syntax;
};
