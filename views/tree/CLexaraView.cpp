/*
 * Shows and edits the text of one node. SetNodeText fills the pane, at once or in slices driven by
 * a zero-interval timer, and keys, paste and cut send the edited text to the grid's focus cell
 * through PassTextToGrid. The text document's modified flag tells whether the user changed
 * anything, so each programmatic fill clears it. Leaving the pane has the tree view commit the
 * node.
 */
#include "views/tree/CLexaraView.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/CommandId.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/TreeTabViews.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace {

// Counted in QChar units: 262144 of them per slice.
constexpr qsizetype kSliceLength = 256 * 1024;

// Where a slice of the text may end: never between the two halves of a surrogate pair.
qsizetype sliceEnd(const QString &text, qsizetype from)
{
    // If the unit at index 262143 is a high surrogate, the first slice ends at 262143 and the pair
    // opens the next one whole.
    qsizetype end = std::min(text.size(), from + kSliceLength);
    if (end < text.size() && text.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

QString withoutLeadingWhiteSpace(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

} // namespace

CLexaraView::CLexaraView(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("NodeTextPane"));
    setToolTip(QStringLiteral("Use this window to enter multiline text values, like comment etc..."));
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &CLexaraView::ShowNextSlice);
    // Paste and cut reach the grid as the keys do.
    addCommand(fw::cmd::EditPaste, [this] {
        paste();
        PassTextToGrid();
    });
    addCommand(fw::cmd::EditCut, [this] {
        cut();
        PassTextToGrid();
    });
}

CLexaraView::~CLexaraView() = default;

CLexaraDoc *CLexaraView::GetDocument() const
{
    // Both base classes have a document(): the unqualified name would not tell the text document
    // from the application's.
    return qobject_cast<CLexaraDoc *>(fw::View::document());
}

CLexaraTreeView *CLexaraView::GetTreeView() const
{
    return treeTabView<CLexaraTreeView>(*this);
}

CLexaraGridView *CLexaraView::GetGridView() const
{
    return treeTabView<CLexaraGridView>(*this);
}

void CLexaraView::SetNodeText(const QString &text)
{
    m_strNodeText = text;
    m_bDetached = false;
    m_sliceTimer.stop();
    const qsizetype end = sliceEnd(text, 0);
    // The pending text is kept only when slices remain, so an empty one means that the pane holds
    // everything. A text of 600000 units shows 262144 now, reaches 524288 on the first timer tick
    // and is complete on the second.
    m_strPendingText = end < text.size() ? text : QString();
    m_nPendingAt = end;
    setPlainText(end < text.size() ? text.left(end) : text);
    QPlainTextEdit::document()->setModified(false);
    if (!m_strPendingText.isEmpty()) {
        setReadOnly(true);
        // Otherwise undo could take out slices the user never typed.
        QPlainTextEdit::document()->setUndoRedoEnabled(false);
        m_sliceTimer.start();
    }
}

void CLexaraView::ShowNextSlice()
{
    const qsizetype end = sliceEnd(m_strPendingText, m_nPendingAt);
    QTextCursor cursor(QPlainTextEdit::document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_strPendingText.mid(m_nPendingAt, end - m_nPendingAt));
    // Inserting a slice sets the modified flag, which would make the text count as edited.
    QPlainTextEdit::document()->setModified(false);
    m_nPendingAt = end;
    if (end < m_strPendingText.size())
        return;
    m_sliceTimer.stop();
    m_strPendingText.clear();
    QPlainTextEdit::document()->setUndoRedoEnabled(true);
    setReadOnly(false);
}

QString CLexaraView::GetNodeText()
{
    m_strNodeText = withoutLeadingWhiteSpace(toPlainText());
    return m_strNodeText;
}

void CLexaraView::SetDetached(bool detached)
{
    if (detached)
        SetNodeText(QString());
    // Set after SetNodeText, which clears the flag.
    m_bDetached = detached;
}

void CLexaraView::PassTextToGrid()
{
    const QString text = GetNodeText();
    if (CLexaraGridView *grid = GetGridView())
        grid->SetFocusCellText(text);
    if (CLexaraDoc *doc = GetDocument())
        doc->setModifiedFlag(true);
}

bool CLexaraView::IsEdited() const
{
    // While slices are pending the pane holds just the start of the text, so it must not count as
    // edited.
    return m_strPendingText.isEmpty() && QPlainTextEdit::document()->isModified();
}

void CLexaraView::AcceptText()
{
    QPlainTextEdit::document()->setModified(false);
}

void CLexaraView::keyPressEvent(QKeyEvent *event)
{
    // The editor takes the key first, so the text passed on already includes its effect.
    QPlainTextEdit::keyPressEvent(event);
    // A typed character is passed on only while the pane shows a node; other keys always.
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (!typed || !m_bDetached)
        PassTextToGrid();
}

void CLexaraView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    activateInFrame(*this);
}

void CLexaraView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // Leaving the pane for another view writes its text into the node it shows.
    if (!activate && activated != this) {
        // The commit is made only if the node last shown is still the selected one.
        if (CLexaraTreeView *tree = GetTreeView(); tree && tree->m_prevItem == tree->m_curItem)
            tree->CommitNodeChanges(tree->m_prevItem);
    }
    fw::View::onActivateView(activate, activated, deactivated);
}
