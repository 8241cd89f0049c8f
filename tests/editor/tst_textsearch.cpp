
/*
 * Checks searching and replacing in SyntaxView through its own calls, reading selections back as
 * raw Scintilla positions. Table rows give a text, a pattern and a string of flag letters; the
 * helpers load the text into a fresh view and turn the letters into FindOptions. Finds run in
 * sequence on one view, since each starts from the selection the last one left.
 */
#include "editor/view/SyntaxView.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace tc;

namespace {

// An empty flags string means any case, part words, plain text, forward and wrapping: 'b' and 'n'
// switch a default off, the others switch an option on.
FindOptions options(const QString &text, const QString &flags)
{
    FindOptions result;
    result.text = text;
    result.matchCase = flags.contains(QLatin1Char('c'));
    result.wholeWord = flags.contains(QLatin1Char('w'));
    result.regex = flags.contains(QLatin1Char('r'));
    result.forward = !flags.contains(QLatin1Char('b'));
    result.wrap = !flags.contains(QLatin1Char('n'));
    return result;
}

// The view with the current row's text and the row's search options.
FindOptions fetchSearch(SyntaxView &view)
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, flags);
    view.setText(text);
    return options(pattern, flags);
}

} // namespace

class TextSearchTest : public QObject
{
    Q_OBJECT
private slots:
    // Flags: c match case, w whole word, r regex, b backwards, n no wrap.
    void findsInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<int>>("starts"); // selection start after each find, -1 = not found

        // Matches start at 0, 4, 11 (inside "concat") and 15; the length is 18, so caret 18 is the
        // end.
        const QString text = QStringLiteral("Cat cat concat CAT");
        QTest::newRow("any case") << text << "cat" << "" << 0 << QList<int>{0, 4, 11, 15, 0};
        QTest::newRow("match case") << text << "cat" << "c" << 0 << QList<int>{4, 11, 4};
        QTest::newRow("whole word") << text << "cat" << "w" << 0 << QList<int>{0, 4, 15, 0};
        QTest::newRow("no wrap") << text << "CAT" << "cn" << 0 << QList<int>{15, -1};
        // "Cat" at 0 differs in case, so after 4 the search wraps to 11 again.
        QTest::newRow("backwards") << text << "cat" << "cb" << 18 << QList<int>{11, 4, 11};
        QTest::newRow("backwards no wrap") << text << "cat" << "cbn" << 10 << QList<int>{4, -1};
        QTest::newRow("regex") << text << "c[a-z]t\\b" << "cr" << 0 << QList<int>{4, 11, 4};
        QTest::newRow("regex backwards") << text << "[cC]at" << "rbc" << 18 << QList<int>{11, 4, 0, 11};
        QTest::newRow("not there") << text << "dog" << "" << 0 << QList<int>{-1};
        QTest::newRow("empty pattern") << text << "" << "" << 0 << QList<int>{-1};
        // Positions count UTF-8 bytes: é takes two and the space one, so "cat" starts at 3, not 2.
        QTest::newRow("after multibyte") << QStringLiteral("é cat") << "cat" << "" << 0 << QList<int>{3};
    }

    void findsInOrder()
    {
        SyntaxView view;
        const FindOptions find = fetchSearch(view);
        QFETCH(int, caret);
        // Equal ends make an empty selection, a bare caret.
        view.SendScintilla(QsciScintillaBase::SCI_SETSEL, long(caret), long(caret));
        QFETCH(QList<int>, starts);
        for (int expected : starts) {
            const bool found = view.findNext(find);
            QCOMPARE(found, expected >= 0);
            if (found)
                QCOMPARE(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), long(expected));
        }
    }

    void replacesAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");

        QTest::newRow("plain") << "a.b a.b" << "a.b" << "" << "x" << 2 << "x x";
        // The search must go on behind the inserted text, or the new "a"s would match again
        // without end.
        QTest::newRow("grows") << "aaa" << "a" << "" << "aa" << 3 << "aaaaaa";
        QTest::newRow("whole word") << "cat concat" << "cat" << "w" << "dog" << 1 << "dog concat";
        QTest::newRow("regex groups") << "<a x='1'/> <b y='2'/>" << "(\\w)='(\\d)'" << "r" << "\\1=\"\\2\"" << 2
                                      << "<a x=\"1\"/> <b y=\"2\"/>";
        // x* matches emptily before a, before b and at the end: three insertions.
        QTest::newRow("empty regex match") << "ab" << "x*" << "r" << "-" << 3 << "-a-b-";
        QTest::newRow("multibyte") << "éé" << "é" << "" << "e" << 2 << "ee";
        // With nothing replaced, undo must change nothing either, so loading the text may not be
        // an undoable step.
        QTest::newRow("none") << "abc" << "z" << "" << "y" << 0 << "abc";
    }

    void replacesAll()
    {
        SyntaxView view;
        const FindOptions find = fetchSearch(view);
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        QFETCH(int, count);
        QCOMPARE(view.replaceAll(find, replacement), count);
        QFETCH(QString, result);
        QCOMPARE(view.text(), result);
        view.undo(); // one undo step for all of them
        QCOMPARE(view.text(), text);
    }

    void replaceNextReplacesOnlyAMatchingSelection()
    {
        SyntaxView view;
        view.setText(QStringLiteral("one two one"));
        const FindOptions find = options(QStringLiteral("one"), QString());
        view.SendScintilla(QsciScintillaBase::SCI_SETSEL, 4L, 7L); // "two" is no match: only a find
        QVERIFY(view.replaceNext(find, QStringLiteral("1")));
        QCOMPARE(view.text(), QStringLiteral("one two one"));
        QCOMPARE(view.selectedText(), QStringLiteral("one"));
        // Replaces the "one" at 8, then wraps to select the one at 0.
        QVERIFY(view.replaceNext(find, QStringLiteral("1")));
        QCOMPARE(view.text(), QStringLiteral("one two 1"));
        QCOMPARE(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0L);
        // The result tells whether a further match was found: this call replaces the last "one"
        // yet returns false.
        QVERIFY(!view.replaceNext(find, QStringLiteral("1")));
        QCOMPARE(view.text(), QStringLiteral("1 two 1"));
    }
};

LEXARA_TEST(TextSearchTest);

#include "tst_textsearch.moc"
