/*
 * Drives the editing commands of a SyntaxView the way a menu does: onUpdateCommand tells whether a
 * command is enabled, onCommand runs it, and the tests then read back text, selection and caret.
 * The find and replace dialog stays open beside the view and is worked through its named child
 * widgets. The go-to dialog is modal, so its answer has to be queued before the command runs. The
 * last search is kept in the shared EditorKit, not in the view, and would otherwise pass from one
 * test to the next.
 */
#include "editor/kit/EditorKit.h"
#include "editor/view/FindDialog.h"
#include "editor/view/GoToLineDialog.h"
#include "editor/view/SyntaxView.h"
#include "editor/view/TextCommandIds.h"
#include "platform/framework/CommandId.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace tc;

namespace {

using Sci = QsciScintillaBase;

// A command the view does not handle counts as disabled, like one it handles but reports as not
// enabled.
bool enabled(SyntaxView &view, fw::CommandId id)
{
    fw::CommandState state;
    return view.onUpdateCommand(id, state) && state.enabled;
}

QString selection(SyntaxView &view)
{
    return view.selectedText();
}

// Answers the next modal dialog: the number typed into its spin box, then OK, or Cancel.
void answerGoTo(int line, bool accept)
{
    // onCommand does not return while the modal dialog is open, so this must be queued before it.
    // The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [line, accept] {
        auto *dialog = qobject_cast<GoToLineDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->line(), 1);
        dialog->findChild<QSpinBox *>(QStringLiteral("LineNumber"))->setValue(line);
        accept ? dialog->accept() : dialog->reject();
    });
}

} // namespace

class EditCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. With no last search, Find
    // Next starts out disabled, which the first test checks through EditRepeat.
    void init() { EditorKit::instance().setLastFind({}); }

    // The commands are enabled by the text's state and do their work through the routing.
    void undoRedoAndTheClipboard()
    {
        SyntaxView view;
        view.setText(QStringLiteral("alpha beta"));
        // The clipboard is shared beyond this test, and text left on it would enable Paste.
        QApplication::clipboard()->clear();
        // Nothing is typed, selected, copied or searched for yet, so none of these has anything to
        // work on. Setting the text does not count as an undo step.
        for (fw::CommandId id : {fw::cmd::EditUndo, fw::cmd::EditRedo, fw::cmd::EditCut, fw::cmd::EditCopy,
                                 fw::cmd::EditPaste, fw::cmd::EditRepeat})
            QVERIFY2(!enabled(view, id), qPrintable(QString::number(id)));
        for (fw::CommandId id :
             {fw::cmd::EditSelectAll, fw::cmd::EditFind, fw::cmd::EditReplace, cmd::GoTo, fw::cmd::FilePrint})
            QVERIFY2(enabled(view, id), qPrintable(QString::number(id)));

        view.setCursorPosition(0, 0);
        QTest::keyClicks(&view, QStringLiteral("x"));
        QVERIFY(enabled(view, fw::cmd::EditUndo));
        QVERIFY(view.onCommand(fw::cmd::EditUndo));
        QCOMPARE(view.text(), QStringLiteral("alpha beta"));
        QVERIFY(enabled(view, fw::cmd::EditRedo));
        QVERIFY(view.onCommand(fw::cmd::EditRedo));
        QCOMPARE(view.text(), QStringLiteral("xalpha beta"));

        QVERIFY(view.onCommand(fw::cmd::EditSelectAll));
        QVERIFY(enabled(view, fw::cmd::EditCut) && enabled(view, fw::cmd::EditCopy));
        QVERIFY(view.onCommand(fw::cmd::EditCut));
        QCOMPARE(view.text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("xalpha beta"));
        // The cut has emptied the text, so there is nothing left to select.
        QVERIFY(!enabled(view, fw::cmd::EditSelectAll));
        QVERIFY(enabled(view, fw::cmd::EditPaste));
        // The caret ends up behind the pasted text, so the second paste joins on without a gap.
        QVERIFY(view.onCommand(fw::cmd::EditPaste));
        QVERIFY(view.onCommand(fw::cmd::EditPaste));
        QCOMPARE(view.text(), QStringLiteral("xalpha betaxalpha beta"));

        // A read-only text may still be copied, searched and printed, never changed.
        view.setReadOnly(true);
        // With everything selected, a filled clipboard and edits in the history, the read-only
        // state alone can be what disables these commands.
        view.selectAll();
        for (fw::CommandId id : {fw::cmd::EditUndo, fw::cmd::EditCut, fw::cmd::EditPaste, fw::cmd::EditReplace})
            QVERIFY2(!enabled(view, id), qPrintable(QString::number(id)));
        for (fw::CommandId id : {fw::cmd::EditCopy, fw::cmd::EditFind, fw::cmd::FilePrint})
            QVERIFY2(enabled(view, id), qPrintable(QString::number(id)));
    }

    void findStartsFromTheSelectionAndRepeats()
    {
        fw::PromptScript prompts;
        SyntaxView view;
        view.setText(QStringLiteral("one two\none two"));
        view.setSelection(0, 4, 0, 7);
        QVERIFY(view.onCommand(fw::cmd::EditFind));
        auto *dialog = view.findChild<FindDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->options().text, QStringLiteral("two"));
        // A second Find shows the same dialog.
        QVERIFY(view.onCommand(fw::cmd::EditFind));
        QCOMPARE(view.findChildren<FindDialog *>().size(), 1);

        dialog->findChild<QPushButton *>(QStringLiteral("FindNext"))->click();
        int line = -1, index = -1;
        view.getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(selection(view), QStringLiteral("two"));

        // Find Next repeats the search, wrapping round the text.
        QVERIFY(enabled(view, fw::cmd::EditRepeat));
        QVERIFY(view.onCommand(fw::cmd::EditRepeat));
        view.getCursorPosition(&line, &index);
        QCOMPARE(line, 0);

        // A search that fails reports it and leaves the earlier selection as it was.
        dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QStringLiteral("three"));
        dialog->findChild<QPushButton *>(QStringLiteral("FindNext"))->click();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Cannot find the string 'three'.")});
        QCOMPARE(selection(view), QStringLiteral("two"));
    }

    void replaceAllIsOneUndoStep()
    {
        fw::PromptScript prompts;
        SyntaxView view;
        view.setText(QStringLiteral("a-b-c"));
        QVERIFY(view.onCommand(fw::cmd::EditReplace));
        auto *dialog = view.findChild<FindDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->mode(), FindDialog::Mode::Replace);
        dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QStringLiteral("-"));
        dialog->findChild<QLineEdit *>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("+"));
        dialog->findChild<QPushButton *>(QStringLiteral("ReplaceAll"))->click();
        QCOMPARE(view.text(), QStringLiteral("a+b+c"));
        // One undo has to bring back both hyphens. If each replacement were a step of its own, one
        // "+" would remain.
        QVERIFY(view.onCommand(fw::cmd::EditUndo));
        QCOMPARE(view.text(), QStringLiteral("a-b-c"));
        QVERIFY(prompts.texts().isEmpty());

        // Find after Replace shows the Find dialog, not the Replace one.
        QVERIFY(view.onCommand(fw::cmd::EditFind));
        // The Replace dialog may go away only once the event loop runs, so the count is polled.
        // With one dialog left, findChild below cannot pick up the old one.
        QTRY_COMPARE(view.findChildren<FindDialog *>().size(), 1);
        QCOMPARE(view.findChild<FindDialog *>()->mode(), FindDialog::Mode::Find);
    }

    void goToSelectsTheLine_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("selected");
        QTest::newRow("second line") << 2 << true << 1 << "second";
        QTest::newRow("beyond the end: the last line") << 99 << true << 2 << "third";
        QTest::newRow("zero does nothing") << 0 << true << 0 << "";
        QTest::newRow("cancel does nothing") << 2 << false << 0 << "";
    }

    void goToSelectsTheLine()
    {
        QFETCH(int, typed);
        QFETCH(bool, accept);
        QFETCH(int, line);
        QFETCH(QString, selected);
        SyntaxView view;
        view.setText(QStringLiteral("first\nsecond\nthird"));
        // Column 2 tells an untouched caret from one that was moved, since selecting a line puts
        // the caret at column 0.
        view.setCursorPosition(0, 2);
        answerGoTo(typed, accept);
        QVERIFY(view.onCommand(cmd::GoTo));
        int caretLine = -1, index = -1;
        view.getCursorPosition(&caretLine, &index);
        QCOMPARE(caretLine, line);
        QCOMPARE(index, selected.isEmpty() ? 2 : 0);
        QCOMPARE(selection(view), selected);
    }
};

LEXARA_TEST(EditCommandsTest);

#include "tst_editcommands.moc"
