/*
 * Turns a plain text box into a script editor that colours tokens and corrects the case of listed
 * words. The setters only store rules and looks; FormatAll applies them to text already there.
 * Typing and pasting run inside editAndChangeCase, while other changes reach changeCase through
 * two document signals: the first collects the touched range, the second uses it. m_formatting
 * marks the editor's own rewriting, so those signals ignore it.
 */
#include "xmlutil/controls/CTWScriptEdit.h"

#include "xmlutil/controls/ScriptHighlighter.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Red sits in the low byte, the reverse of QRgb: rgb(0, 0, 255), blue, gives 0x00FF0000.
constexpr quint32 rgb(int r, int g, int b)
{
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

// Tab stops every 0.2 inch.
constexpr double TabStopInches = 0.2;
constexpr int FontPoints = 10;

} // namespace

// The looks are indexed by ScriptSyntax::Kind, so their order has to match that enum. The
// highlighter is built last, after the syntax it is given.
CTWScriptEdit::CTWScriptEdit(QWidget *parent)
    : QTextEdit(parent)
    , m_looks{{rgb(0, 128, 0), false},
              {rgb(255, 0, 255), false},
              {rgb(255, 0, 255), false},
              {rgb(0, 0, 255), false},
              {rgb(0, 0, 0), true}}
    , m_highlighter(new ScriptHighlighter(this, m_syntax))
{
    setAcceptRichText(false);
    setTabChangesFocus(false);
    connect(document(), &QTextDocument::contentsChange, this, &CTWScriptEdit::noteChange);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_formatting || m_changeStart < 0)
            return;
        const int start = m_changeStart, end = m_changeEnd;
        // Cleared even when the re-casing is skipped, so an undo's range doesn't leak into the
        // next edit.
        m_changeStart = m_changeEnd = -1;
        // Undo leaves steps to redo: what it brings back stays as it was.
        if (document()->availableRedoSteps() == 0)
            changeCase(start, end);
    });
}

CTWScriptEdit::~CTWScriptEdit() = default;

void CTWScriptEdit::Initialize()
{
    QFont font(QStringLiteral("Courier New"), FontPoints);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    document()->setDefaultFont(font);
    setTabStopDistance(logicalDpiX() * TabStopInches);
}

void CTWScriptEdit::SetSLComment(QChar first, QChar second)
{
    m_syntax.commentFirst = first;
    m_syntax.commentSecond = second;
}

void CTWScriptEdit::SetSLComment(const QString &word)
{
    m_syntax.commentWord = word;
}

void CTWScriptEdit::AddKeywords(const QString &words)
{
    m_syntax.addKeywords(words);
}

void CTWScriptEdit::ClearKeywords()
{
    // IsKeyword searches keywordSearch, not the list itself, so both have to be emptied together.
    m_syntax.keywords.clear();
    m_syntax.keywordSearch.clear();
}

void CTWScriptEdit::AddConstants(const QString &words)
{
    m_syntax.addConstants(words);
}

void CTWScriptEdit::ClearConstants()
{
    m_syntax.constants.clear();
    m_syntax.constantSearch.clear();
}

void CTWScriptEdit::SetCaseSensitive(int caseSensitive)
{
    m_syntax.caseSensitive = caseSensitive;
}

void CTWScriptEdit::SetChangeCase(int changeCase)
{
    m_changeCase = changeCase;
}

void CTWScriptEdit::SetStringQuotes(const QString &quotes)
{
    m_syntax.quotes = quotes;
}

void CTWScriptEdit::SetKeywordColor(quint32 color, int bold)
{
    m_looks[ScriptSyntax::Keyword] = {color, bold != 0};
}

void CTWScriptEdit::SetConstantColor(quint32 color, int bold)
{
    m_looks[ScriptSyntax::Constant] = {color, bold != 0};
}

void CTWScriptEdit::SetCommentColor(quint32 color, int bold)
{
    m_looks[ScriptSyntax::Comment] = {color, bold != 0};
}

void CTWScriptEdit::SetNumberColor(quint32 color, int bold)
{
    m_looks[ScriptSyntax::Number] = {color, bold != 0};
}

void CTWScriptEdit::SetStringColor(quint32 color, int bold)
{
    m_looks[ScriptSyntax::String] = {color, bold != 0};
}

CTWScriptEdit::TokenLook CTWScriptEdit::lookOf(ScriptSyntax::Kind kind) const
{
    return m_looks[kind];
}

int CTWScriptEdit::IsKeyword(const QString &word) const
{
    return m_syntax.findWord(m_syntax.keywordSearch, word);
}

int CTWScriptEdit::IsConstant(const QString &word) const
{
    return m_syntax.findWord(m_syntax.constantSearch, word);
}

int CTWScriptEdit::IsStringQuote(QChar c) const
{
    return m_syntax.quotes.contains(c);
}

void CTWScriptEdit::FormatAll()
{
    // characterCount() includes the final paragraph mark, so as a position it lies past the end
    // and finds no block; FormatTextLines then falls back to the last one.
    FormatTextLines(0, document()->characterCount());
}

void CTWScriptEdit::FormatTextLines(int start, int end)
{
    changeCase(start, end);
    QTextBlock last = document()->findBlock(end);
    if (!last.isValid())
        last = document()->lastBlock();
    for (QTextBlock block = document()->findBlock(start); block.isValid(); block = block.next()) {
        m_highlighter->rehighlightBlock(block);
        if (block == last)
            break;
    }
}

void CTWScriptEdit::noteChange(int position, int, int added)
{
    if (m_formatting)
        return;
    // The range is in positions after the change, so removed text doesn't count. Three characters
    // added at 10 give 10 to 13; one more added at 5 before the range is used widens it to 5 to
    // 13.
    const int end = position + added;
    m_changeStart = m_changeStart < 0 ? position : qMin(m_changeStart, position);
    m_changeEnd = qMax(m_changeEnd, end);
}

// Rewrites the keywords and constants of the touched lines in their listed form, as part of
// the edit that touched them, so one Undo takes back both.
void CTWScriptEdit::changeCase(int start, int end)
{
    if (m_syntax.caseSensitive || !m_changeCase)
        return;
    QScopedValueRollback<bool> formatting(m_formatting, true);
    QTextCursor editor(document());
    bool joined = false;
    QTextBlock last = document()->findBlock(end);
    for (QTextBlock block = document()->findBlock(start); block.isValid(); block = block.next()) {
        const QString line = block.text();
        for (const ScriptSyntax::Token &token : m_syntax.tokenize(line)) {
            // Skips tokens without a listed form and words already written that way, so a pass
            // that changes nothing leaves the undo steps alone.
            if (token.listedForm.isNull() || line.mid(token.start, token.listedForm.size()) == token.listedForm)
                continue;
            if (!joined) {
                editor.joinPreviousEditBlock();
                joined = true;
            }
            // The replacement is as long as what it replaces, so the offsets from tokenize stay
            // valid for the rest of the line. A word at 4 in a block starting at 20, listed as
            // SELECT, replaces 24 to 30.
            editor.setPosition(block.position() + token.start);
            editor.setPosition(block.position() + token.start + int(token.listedForm.size()), QTextCursor::KeepAnchor);
            editor.insertText(token.listedForm);
        }
        if (block == last)
            break;
    }
    if (joined)
        editor.endEditBlock();
}

// Runs a user's edit and the re-casing of the lines it touched as one undo step.
void CTWScriptEdit::editAndChangeCase(const std::function<void()> &edit)
{
    const QTextCursor before = textCursor();
    QTextCursor step(document());
    step.beginEditBlock();
    edit();
    const int position = textCursor().position();
    changeCase(qMin(before.selectionStart(), position), qMax(before.selectionEnd(), position));
    step.endEditBlock();
}

void CTWScriptEdit::keyPressEvent(QKeyEvent *event)
{
    // A plain Tab is inserted directly, replacing a selection; its re-casing comes through the
    // document signals instead. Ctrl+Tab goes to the base class.
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ControlModifier)) {
        textCursor().insertText(QStringLiteral("\t"));
        return;
    }
    editAndChangeCase([&] { QTextEdit::keyPressEvent(event); });
}

void CTWScriptEdit::insertFromMimeData(const QMimeData *source)
{
    // A keyboard paste arrives here from within keyPressEvent, and its edit block nests in that
    // one.
    editAndChangeCase([&] { QTextEdit::insertFromMimeData(source); });
}
