/*
 * Turns the tokens that the syntax finds in each line into text formats, with colour and weight
 * looked up in the edit control.
 */
#include "xmlutil/controls/ScriptHighlighter.h"

#include "xmlutil/controls/CTWScriptEdit.h"

namespace {

// The low byte is red: 0xFF8000 gives red 0, green 128, blue 255.
QTextCharFormat formatOf(quint32 colorRef, bool bold)
{
    QTextCharFormat format;
    format.setForeground(QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF)));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

} // namespace

// The syntax is held by reference and must outlive the highlighter.
ScriptHighlighter::ScriptHighlighter(CTWScriptEdit *edit, const ScriptSyntax &syntax)
    : QSyntaxHighlighter(edit->document())
    , m_edit(edit)
    , m_syntax(syntax)
{}

void ScriptHighlighter::highlightBlock(const QString &text)
{
    setFormat(0, int(text.size()), formatOf(0, false));
    for (const ScriptSyntax::Token &token : m_syntax.tokenize(text)) {
        const CTWScriptEdit::TokenLook look = m_edit->lookOf(token.kind);
        setFormat(token.start, token.length, formatOf(look.color, look.bold));
    }
}
