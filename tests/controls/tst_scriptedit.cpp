/*
 * Drives a CTWScriptEdit by setting text, pressing keys and using undo, cut and paste, then checks
 * the resulting text and its colours. The helpers read the formats in each block's layout, sort
 * every character into a Look and write one letter for it, so a test can compare a whole text with
 * one string. Each test builds its own editor and sets the words before any text goes in.
 */
#include "tests/support/TestMain.h"
#include "xmlutil/controls/CTWScriptEdit.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// The order matters: lookLine uses the value as an index into its letters, so Keyword, value 4,
// has to line up with the k.
enum Look { Plain, Comment, String, Number, Keyword, Constant };

// The look of the character at a position, read back from the colouring the widget shows.
Look lookAt(CTWScriptEdit &edit, int position)
{
    const QTextBlock block = edit.document()->findBlock(position);
    const int offset = position - block.position();
    QTextCharFormat format;
    // Ranges count from the start of their block, hence the offset. Where ranges overlap the last
    // one wins, since the loop does not stop at a hit.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            format = range.format;
    }
    const QColor color = format.foreground().color();
    const bool bold = format.fontWeight() == QFont::Bold;
    if (color == QColor(0, 128, 0) && !bold)
        return Comment;
    if (color == QColor(255, 0, 255) && !bold)
        return String; // numbers share the colour; the tests tell them apart by position
    if (color == QColor(0, 0, 255) && !bold)
        return Keyword;
    // A character that no range covers keeps the empty format, whose brush reads as black, and so
    // counts as Plain.
    if (color == QColor(0, 0, 0))
        return bold ? Constant : Plain;
    return Plain;
}

QList<Look> looksOf(CTWScriptEdit &edit)
{
    QList<Look> looks;
    // The count includes the closing paragraph separator, so an empty document has 1 and gives no
    // looks. Breaks between lines do count and read as a dot.
    const int length = edit.document()->characterCount() - 1;
    for (int i = 0; i < length; ++i)
        looks << lookAt(edit, i);
    return looks;
}

// One letter per character: . plain, c comment, s string or number, k keyword, K constant.
QString lookLine(CTWScriptEdit &edit)
{
    QString line;
    for (Look look : looksOf(edit))
        line += QStringLiteral(".csskK").at(look);
    return line;
}

void setUpSql(CTWScriptEdit &edit)
{
    edit.Initialize();
    edit.SetCaseSensitive(0);
    edit.AddKeywords(QStringLiteral(" SELECT FROM WHERE REM "));
    edit.AddConstants(QStringLiteral(" NULL "));
}

} // namespace

class TestScriptEdit : public QObject
{
    Q_OBJECT

private slots:
    void coloursTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("looks");
        QTest::newRow("keyword and plain") << "select selection" << "SELECT selection" << "kkkkkk..........";
        QTest::newRow("number with fraction and exponent") << "1.5e3+x2_ _a" << "1.5e3+x2_ _a" << "sssss.......";
        QTest::newRow("hex is no number") << "0x1A" << "0x1A" << "s...";
        // Only double quotes make a string, and an unclosed one runs to the end: 5 characters, 5
        // plain ones around 'c', then 5 more.
        QTest::newRow("strings") << "\"a b\" 'c' \"open" << "\"a b\" 'c' \"open" << "sssss.....sssss";
        QTest::newRow("constant") << "where null" << "WHERE NULL" << "kkkkk.KKKK";
        // REM is a keyword as well, so it is recased, but the comment colour wins from there to
        // the line's end.
        QTest::newRow("comment word") << "x rem a 1\ny" << "x REM a 1\ny" << "..ccccccc..";
        QTest::newRow("comment characters") << "a -- b\n- c" << "a -- b\n- c" << "..cccc....";
    }

    void coloursTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, looks);
        CTWScriptEdit edit;
        setUpSql(edit);
        edit.SetSLComment(QStringLiteral("rem"));
        edit.SetSLComment(QLatin1Char('-'), QLatin1Char('-'));
        edit.setPlainText(text);
        QCOMPARE(edit.toPlainText(), shown);
        QCOMPARE(lookLine(edit).remove(QLatin1Char('\n')), looks);
    }

    // The word becomes a keyword only with its last letter, so that letter and the recasing form
    // one undo step and "selec" comes back in lower case.
    void typingRecasesAndOneUndoTakesBoth()
    {
        CTWScriptEdit edit;
        setUpSql(edit);
        QTest::keyClicks(&edit, QStringLiteral("x select"));
        QCOMPARE(edit.toPlainText(), QStringLiteral("x SELECT"));
        QCOMPARE(lookLine(edit), QStringLiteral("..kkkkkk"));
        QCOMPARE(edit.textCursor().position(), 8);
        edit.undo();
        QCOMPARE(edit.toPlainText(), QStringLiteral("x selec"));
        edit.redo();
        QCOMPARE(edit.toPlainText(), QStringLiteral("x SELECT"));
    }

    void caseSensitiveMatchingLeavesCaseAlone()
    {
        CTWScriptEdit edit;
        edit.SetCaseSensitive(1);
        edit.AddKeywords(QStringLiteral(" SELECT "));
        QTest::keyClicks(&edit, QStringLiteral("select SELECT"));
        QCOMPARE(edit.toPlainText(), QStringLiteral("select SELECT"));
        QCOMPARE(lookLine(edit), QStringLiteral(".......kkkkkk"));
    }

    void changeCaseOffKeepsTheTypedForm()
    {
        CTWScriptEdit edit;
        setUpSql(edit);
        edit.SetChangeCase(0);
        edit.setPlainText(QStringLiteral("select"));
        QCOMPARE(edit.toPlainText(), QStringLiteral("select"));
        QCOMPARE(lookLine(edit), QStringLiteral("kkkkkk"));
    }

    void editsRecolourTheLinesTheyTouch()
    {
        CTWScriptEdit edit;
        setUpSql(edit);
        edit.setPlainText(QStringLiteral("a\nfrom b"));
        QTextCursor cursor(edit.document());
        // Positions 2 to 7 hold "FROM " with its space, already recased by setPlainText; cutting
        // it leaves "a", a break and "b", three plain characters.
        cursor.setPosition(2);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        edit.cut();
        QCOMPARE(lookLine(edit), QStringLiteral("..."));
        cursor.setPosition(0);
        edit.setTextCursor(cursor);
        edit.paste();
        QCOMPARE(edit.toPlainText(), QStringLiteral("FROM a\nb"));
        QCOMPARE(lookLine(edit), QStringLiteral("kkkk...."));
    }

    void colourChangesTakeEffectAtTheNextColouring()
    {
        CTWScriptEdit edit;
        setUpSql(edit);
        edit.setPlainText(QStringLiteral("select"));
        edit.SetKeywordColor(0x0000FF00, 1); // green, bold
        QCOMPARE(lookAt(edit, 0), Keyword);
        edit.FormatAll();
        // Read the range directly: lookAt knows no bold green and would call it Plain.
        const QTextLayout::FormatRange last = edit.document()->firstBlock().layout()->formats().constLast();
        QCOMPARE(last.format.foreground().color(), QColor(0, 255, 0));
        QCOMPARE(last.format.fontWeight(), int(QFont::Bold));
    }

    void tabInsertsATab()
    {
        CTWScriptEdit edit;
        edit.Initialize();
        QCOMPARE(edit.tabStopDistance(), edit.logicalDpiX() * 0.2);
        QTest::keyClick(&edit, Qt::Key_Tab);
        QCOMPARE(edit.toPlainText(), QStringLiteral("\t"));
    }
};

LEXARA_TEST(TestScriptEdit);
#include "tst_scriptedit.moc"
