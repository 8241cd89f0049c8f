/*
 * Drives the source editor as a user would, with key clicks and command ids, and compares the
 * resulting text, caret, prompts and menu states. Tests of typing and DOCTYPE insertion use a bare
 * CSourceView, while completion and entity inserts open a file through SourceTab because they
 * depend on its document. Auto-closing is on in a new view and its command toggles it, so a test
 * that needs it off sends the command once.
 */
#include "tests/views/SourceTab.h"

#include "editor/kit/EditorKit.h"
#include "editor/view/SpellingDialog.h"
#include "platform/framework/CommandState.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QTimer>

namespace {

// Types the keys one by one; "\b" stands for an undo.
void typeKeys(CLexaraSourceView &view, const QString &keys)
{
    // Single clicks let the view react to each character before the next arrives, and give an undo
    // its exact place between two keys.
    for (QChar key : keys) {
        if (key == QLatin1Char('\b'))
            view.undo();
        else
            QTest::keyClicks(&view, QString(key));
    }
}

// The search takes in nested children, so items of submenus are found too; null when no action
// carries the id.
QAction *menuItem(QMenu &menu, fw::CommandId id)
{
    for (QAction *action : menu.findChildren<QAction *>())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

} // namespace

class TestSourceEditing : public QObject
{
    Q_OBJECT

private slots:
    // Tags, processing instructions and comments are closed as they are typed; an undo takes
    // the closing text with the character that brought it, except after a blank.
    void closingWhileTyping_data()
    {
        QTest::addColumn<bool>("autoClose");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // The caret is an index in the line: for "<a>" it is 3, between the start tag and the
        // "</a>" added behind it.
        QTest::addColumn<int>("caret");
        QTest::newRow("start tag") << true << "<a>" << "<a></a>" << 3;
        QTest::newRow("end tag") << true << "</a>" << "</a>" << 4;
        QTest::newRow("empty-element tag") << true << "<a/>" << "<a/>" << 4;
        // The blank already counts as the end of the name, yet the finished tag has one closing
        // text, not two.
        QTest::newRow("name and blank") << true << "<ab x=\"1\">" << "<ab x=\"1\"></ab>" << 10;
        QTest::newRow("blank after <") << true << "< " << "< </>" << 2;
        QTest::newRow("processing instruction") << true << "<?" << "<?" "?>" << 2;
        QTest::newRow("comment") << true << "<!--" << "<!---->" << 4;
        QTest::newRow("not a comment") << true << "<!-x-" << "<!-x-" << 5;
        // One undo takes both the ">" and the "</a>" it brought, leaving "<a" with the caret at 2.
        QTest::newRow("undo after >") << true << "<a>\b" << "<a" << 2;
        // Here the undo takes the closing text alone: the blank stays, and the caret is at 3
        // behind it.
        QTest::newRow("undo after blank") << true << "<a \b" << "<a " << 3;
        QTest::newRow("autocomplete off") << false << "<a><?<!--" << "<a><?<!--" << 9;
    }

    void closingWhileTyping()
    {
        QFETCH(bool, autoClose);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);
        CSourceView view;
        // The command is a toggle, so it is sent only for the row that wants auto-closing off.
        if (!autoClose)
            QVERIFY(view.onCommand(source::cmd::Autocomplete));
        QCOMPARE(view.isAutoClose(), autoClose);
        typeKeys(view, keys);
        QCOMPARE(view.text(), text);
        int line = -1;
        int index = -1;
        view.getCursorPosition(&line, &index);
        QCOMPARE(index, caret);
    }

    // The tag column stays from the line the "<" was typed on; a shorter line is no fault.
    void tagColumnFromAnotherLine()
    {
        CSourceView view;
        typeKeys(view, QStringLiteral("      <abcdef"));
        QTest::keyClick(&view, Qt::Key_Return);
        // The "<" was typed at column 6, but this line holds just the ">", so the remembered
        // column lies past its end.
        typeKeys(view, QStringLiteral(">"));
        QCOMPARE(view.text(1), QStringLiteral("></"));
        typeKeys(view, QStringLiteral("<"));
        QTest::keyClick(&view, Qt::Key_Return);
        typeKeys(view, QStringLiteral("x "));
        // The blank adds "</>" behind "x "; the last "</" is the one from the line above, moved
        // down by the Return.
        QCOMPARE(view.text(2), QStringLiteral("x </></"));
    }

    // "xsl:" lists the stylesheet names, the root's prefix the schema names, even with
    // Autocomplete off; the chosen entry replaces the word.
    void completion()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>"), "s.xsd"));
        CSourceView &view = *tab.view;
        // With the text emptied, the prefix xs can come only from the opened document, not from
        // what the view shows.
        view.setText(QString());
        QVERIFY(view.onCommand(source::cmd::Autocomplete));
        typeKeys(view, QStringLiteral("xsl:"));
        QVERIFY(view.isListActive());
        // The list is closed first so that the next check sees a list opened by the new keys.
        view.cancelList();
        view.setText(QString());
        typeKeys(view, QStringLiteral("<xs:"));
        QVERIFY(view.isListActive());
        // Return takes the selected entry, "all", and the "<" before the word stays.
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.text(), QStringLiteral("<xs:all"));
        view.setText(QString());
        // The root's prefix is xs, so the common prefix xsd means nothing in this document.
        typeKeys(view, QStringLiteral("xsd:"));
        QVERIFY(!view.isListActive());
    }

    // The entity inserts go through the clipboard, which keeps the text, and modify the document.
    void entityInserts()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<a/>")));
        tab.enter();
        // Index 2 is just behind the name in "<a/>", and the second entity lands behind the first.
        tab.view->setCursorPosition(0, 2);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(tab.view->onCommand(source::cmd::EntityAmp));
        QVERIFY(tab.view->onCommand(source::cmd::EntityLt));
        QCOMPARE(tab.view->text(), QStringLiteral("<a&amp;&lt;/>"));
        // The clipboard holds the last entity inserted; the "before" put there earlier is not
        // restored.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("&lt;"));
        QVERIFY(tab.doc->isModified());
        // Two separate states: the document has unsaved changes, and its text is newer than the
        // DOM.
        QVERIFY(tab.doc->IsContentChanged());
    }

    void rootNameAndInsertDocType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        // An empty result means the insert is refused: the text must stay as it was and the
        // message must appear.
        QTest::addColumn<QString>("result");
        QTest::newRow("after the declaration") << "<?xml version=\"1.0\"?>\n<a>\n</a>" << "x.dtd"
                                               << "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM 'x.dtd'>\n<a>\n</a>";
        // The comment holds the root's name as a word, and the DOCTYPE still goes on a line of its
        // own before it.
        QTest::newRow("first line naming the root") << "<!-- a list -->\n<a>\n</a>\n\n"
                                                    << "x.dtd"
                                                    << "<!DOCTYPE a SYSTEM 'x.dtd'>\n<!-- a list -->\n<a>\n</a>\n\n";
        // The root's name also occurs in the XML declaration, which must not be taken for the
        // root.
        QTest::newRow("root named version")
            << "<?xml version=\"1.0\"?>\n<version>\n</version>" << "v.dtd"
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE version SYSTEM 'v.dtd'>\n<version>\n</version>";
        // A system identifier cannot contain its own delimiter, so the quotes turn double when the
        // path has an apostrophe.
        QTest::newRow("apostrophe in the path")
            << "<a></a>" << "it's.dtd" << "<!DOCTYPE a SYSTEM \"it's.dtd\">\n<a></a>";
        QTest::newRow("empty-element root") << "<a/>" << "x.dtd" << QString();
        QTest::newRow("a DOCTYPE already") << "<!DOCTYPE a>\n<a></a>" << "x.dtd" << QString();
        QTest::newRow("no text") << "" << "x.dtd" << QString();
        QTest::newRow("one line") << "<list><item/></list>\n"
                                  << "x.dtd"
                                  << "<!DOCTYPE list SYSTEM 'x.dtd'>\n<list><item/></list>\n";
    }

    void rootNameAndInsertDocType()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(QString, result);
        fw::PromptScript prompts;
        CSourceView view;
        view.setText(text);
        view.InsertDocType(path);
        if (result.isEmpty()) {
            QCOMPARE(view.text(), text);
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Document has invalid root. Unable to add DTD file")});
        } else {
            QCOMPARE(view.text(), result);
            QVERIFY(prompts.texts().isEmpty());
        }
    }

    // Outlining, line numbers, comments, print and the context menu through their commands.
    void viewCommands()
    {
        CSourceView view;
        view.UpdateSyntaxInfo(QString(), -1);
        view.setText(QStringLiteral("<a>\n<b>\n<c/>\n</b>\n</a>"));
        QVERIFY(view.onCommand(source::cmd::CollapseAll));
        QVERIFY(!view.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1UL));
        QVERIFY(view.onCommand(source::cmd::ExpandAll));
        QVERIFY(view.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 2UL));

        fw::CommandState state;
        // The earlier state is read first, so the check holds whichever way the line numbers
        // start.
        const bool shown = view.lineNumbersShown();
        QVERIFY(view.onCommand(source::cmd::LineNumbers));
        QVERIFY(view.onUpdateCommand(source::cmd::LineNumbers, state));
        QVERIFY(state.enabled);
        QCOMPARE(state.checked, std::optional<bool>(!shown));
        // The view answers for the tree's insert commands but keeps them disabled.
        for (fw::CommandId id : source::cmd::TreeInserts) {
            QVERIFY(view.onUpdateCommand(id, state));
            QVERIFY(!state.enabled);
        }

        view.setSelection(2, 0, 2, 4);
        QVERIFY(view.onCommand(source::cmd::CommentSelection));
        QCOMPARE(view.text(2), QStringLiteral("<!--<c/>-->\n"));
        // The comment marks add 7 characters to the 4 of "<c/>", so the selection now runs to 11.
        view.setSelection(2, 0, 2, 11);
        QVERIFY(view.onCommand(source::cmd::UncommentSelection));
        QCOMPARE(view.text(2), QStringLiteral("<c/>\n"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // The setup sends the print to a PDF file. It is held by an instance shared across the
        // program, so it captures the path by value and is cleared after printing.
        tc::EditorKit::instance().setPrinterSetup([pdf](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(view.onCommand(fw::cmd::FilePrint));
        tc::EditorKit::instance().setPrinterSetup({});
        QVERIFY(SourceTab::read(pdf).startsWith("%PDF"));

        view.setCursorPosition(0, 0);
        // With no selection and an empty clipboard, cut, copy and paste all have nothing to work
        // on.
        QApplication::clipboard()->clear();
        std::unique_ptr<QMenu> menu(view.createContextMenu());
        QVERIFY(!menuItem(*menu, fw::cmd::EditCut)->isEnabled());
        QVERIFY(!menuItem(*menu, fw::cmd::EditCopy)->isEnabled());
        QVERIFY(!menuItem(*menu, fw::cmd::EditPaste)->isEnabled());
        QCOMPARE(menuItem(*menu, source::cmd::Autocomplete)->text(), QStringLiteral("Disable Autocomplete"));
        menuItem(*menu, source::cmd::Autocomplete)->trigger();
        QVERIFY(!view.isAutoClose());
        view.selectAll();
        // The menu is built anew because the earlier one was made before the selection and the
        // toggle; its label names what the command would do next.
        menu.reset(view.createContextMenu());
        QVERIFY(menuItem(*menu, fw::cmd::EditCopy)->isEnabled());
        QCOMPARE(menuItem(*menu, source::cmd::Autocomplete)->text(), QStringLiteral("Enable Autocomplete"));

        // Spelling marks the misspelled words of the text content, not the markup, and shows
        // the first of them in its dialog.
        view.setText(QStringLiteral("<wrng>Thsi text</wrng>"));
        QString firstWord;
        // The spelling command blocks in a modal dialog, so the timer is set beforehand and fires
        // in the dialog's own event loop. Rejecting the dialog lets the command return; without a
        // dialog the word stays empty and the comparison below fails.
        QTimer::singleShot(0, [&firstWord] {
            auto *dialog = qobject_cast<tc::SpellingDialog *>(QApplication::activeModalWidget());
            firstWord = dialog ? dialog->word() : QString();
            if (dialog)
                dialog->reject();
        });
        QVERIFY(view.onCommand(source::cmd::Spelling));
        QCOMPARE(firstWord, QStringLiteral("Thsi"));
        QVERIFY(view.spellChecking());
        const auto marked = [&view](long position) {
            return view.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, tc::SyntaxView::kSpellingIndicator,
                                      position)
                   != 0;
        };
        // Position 6 is the "T" of "Thsi", 1 lies in the misspelled tag name and 11 starts the
        // correct "text". The marks are read after the dialog was rejected, so they must outlast
        // it.
        QVERIFY(marked(6));
        QVERIFY(!marked(1));
        QVERIFY(!marked(11));
    }
};

LEXARA_TEST(TestSourceEditing);
#include "tst_sourceediting.moc"
