/*
 * Ties the view's edit, find, go-to and print commands to the command routing, each with an action
 * and a test of whether it is enabled. The constructor registers them once, and every test reads
 * the view's state when it is called. Find and Replace share one dialog slot, while Go To runs a
 * modal dialog and passes its line to highlightLine.
 */
#include "editor/view/SyntaxView.h"

#include "editor/kit/EditorKit.h"
#include "editor/view/GoToLineDialog.h"
#include "editor/view/TextCommandIds.h"
#include "platform/framework/CommandId.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace tc {

namespace {

bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

void SyntaxView::registerEditCommands()
{
    struct Command
    {
        fw::CommandId id;
        std::function<void()> run;
        std::function<bool()> enabled;
    };
    const auto always = [] { return true; };
    const auto writable = [this] { return !isReadOnly(); };
    const Command commands[] = {
        {fw::cmd::EditUndo, [this] { undo(); }, [this] { return !isReadOnly() && isUndoAvailable(); }},
        {fw::cmd::EditRedo, [this] { redo(); }, [this] { return !isReadOnly() && isRedoAvailable(); }},
        {fw::cmd::EditCut, [this] { cut(); }, [this] { return !isReadOnly() && hasSelectedText(); }},
        {fw::cmd::EditCopy, [this] { copy(); }, [this] { return hasSelectedText(); }},
        {fw::cmd::EditPaste, [this] { paste(); }, [this] { return !isReadOnly() && clipboardHasText(); }},
        {fw::cmd::EditSelectAll, [this] { selectAll(); }, [this] { return length() > 0; }},
        {fw::cmd::EditFind, [this] { showFindDialog(FindDialog::Mode::Find); }, always},
        {fw::cmd::EditReplace, [this] { showFindDialog(FindDialog::Mode::Replace); }, writable},
        {fw::cmd::EditRepeat,
         [this] {
             const FindOptions &last = EditorKit::instance().lastFind();
             // The search starts at the selection's edge, so a repeat moves past the current match
             // instead of finding it again.
             if (!findNext(last))
                 reportNotFound(last.text);
         },
         [] { return !EditorKit::instance().lastFind().text.isEmpty(); }},
        {cmd::GoTo, [this] { goToLineAsked(); }, always},
        {fw::cmd::FilePrint, [this] { printText(); }, always},
    };
    for (const Command &command : commands) {
        addCommand(command.id, command.run);
        // The table is gone once this method returns, so the handler keeps its own copy of the
        // test.
        addUpdate(command.id, [enabled = command.enabled](fw::CommandState &state) { state.enable(enabled()); });
    }
}

FindDialog *SyntaxView::showFindDialog(FindDialog::Mode mode)
{
    // The other kind of dialog goes (it deletes itself later) and this kind takes its place.
    if (m_findDialog && m_findDialog->mode() != mode)
        std::exchange(m_findDialog, nullptr)->close();
    // The QPointer turns null when the dialog is deleted, so a deleted dialog is made anew while a
    // living one is reused.
    if (!m_findDialog)
        m_findDialog = new FindDialog(this, mode);
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
    return m_findDialog;
}

void SyntaxView::goToLineAsked()
{
    GoToLineDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.line() < 1)
        return;
    highlightLine(dialog.line());
    // Puts the keyboard back in the text, so that typing goes on there.
    setFocus();
}

} // namespace tc
