#include "editor/view/SpellChecker.h"
#include "editor/view/SpellingDialog.h"
#include "editor/view/SyntaxView.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tc;

namespace {

// A dictionary of a few words, so that the words found and their suggestions are known.
struct TestDictionary
{
    TestDictionary()
    {
        write("test.aff", "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n");
        write("test.dic", "6\nthe\nquick\nbrown\nfox\njumps\nover\n");
        checker = reopened();
    }
    std::unique_ptr<SpellChecker> reopened() const
    {
        return SpellChecker::forLanguage(QStringLiteral("test"), {dir.path()}, dir.filePath("own/words.txt"));
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir dir;
    std::unique_ptr<SpellChecker> checker;
};

// An XML text with the caret at the start of a line.
void showXml(SyntaxView &view, const QString &text, int caretLine)
{
    view.setText(text);
    view.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
    view.setCursorPosition(caretLine, 0);
}

void click(SpellingDialog &dialog, const char *button)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

class SpellingTest : public QObject
{
    Q_OBJECT
private slots:
    void wordsOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("markup and digits split")
            << "<a>don't 42x-ray</a>" << QStringList{"a", "don't", "x", "ray", "a"};
        QTest::newRow("apostrophe at the edges") << "'tis rock'n'roll'" << QStringList{"tis", "rock'n'roll"};
        QTest::newRow("accented letters") << "caf\u00e9 na\u00efve" << QStringList{"caf\u00e9", "na\u00efve"};
        QTest::newRow("nothing") << " 1 < 2 " << QStringList{};
    }
    void wordsOfText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const SpellChecker::Word &word : SpellChecker::wordsOf(text))
            found.append(text.mid(word.start, word.length));
        QCOMPARE(found, words);
    }

    // From the caret to the end, then from the start back to the caret, stopping only at
    // misspelt prose (never markup or comments); Ignore All and Change All hold for the rest of
    // the walk, and the end says so.
    void walkThroughText()
    {
        TestDictionary dictionary;
        QVERIFY(dictionary.checker);
        fw::PromptScript prompts;
        SyntaxView view;
        showXml(view, QStringLiteral("<p>qick brwn</p>\n<p>brwn qick jumps</p>\n<!-- qick -->\n<p>the fox</p>"), 1);
        SpellingDialog dialog(view, *dictionary.checker);

        QVERIFY(dialog.findNext());
        QCOMPARE(dialog.word(), "brwn");
        QCOMPARE(view.selectedText(), "brwn");
        QVERIFY(dialog.suggestions().contains("brown"));
        click(dialog, "IgnoreAll");
        QCOMPARE(dialog.word(), "qick");
        QCOMPARE(dialog.replacement(), "quick");
        click(dialog, "ChangeAll");
        // Round to the start: the first line's words are changed or ignored as chosen.
        QVERIFY(dialog.word().isEmpty());
        QCOMPARE(view.text(), "<p>quick brwn</p>\n<p>brwn quick jumps</p>\n<!-- qick -->\n<p>the fox</p>");
        QCOMPARE(prompts.texts(), QStringList{"The spelling check is complete."});
    }

    // Change takes the typed replacement; Add takes the word as correct from then on, also for
    // the next checker of the language.
    void changeAndAdd()
    {
        TestDictionary dictionary;
        fw::PromptScript prompts;
        SyntaxView view;
        showXml(view, QStringLiteral("<p>teh quikc fox, teh end</p>"), 0);
        SpellingDialog dialog(view, *dictionary.checker);
        QVERIFY(dialog.findNext());
        QCOMPARE(dialog.word(), "teh");
        dialog.setReplacement("a");
        click(dialog, "Change");
        QCOMPARE(dialog.word(), "quikc");
        click(dialog, "Add");
        QVERIFY(dictionary.checker->isCorrect("quikc"));
        QVERIFY(dictionary.reopened()->isCorrect("quikc"));
        QCOMPARE(dialog.word(), "teh");
        click(dialog, "Ignore");
        QCOMPARE(dialog.word(), "end");
        click(dialog, "Ignore");
        QCOMPARE(view.text(), "<p>a quikc fox, teh end</p>");
        QCOMPARE(prompts.texts().size(), 1);
        // One undo takes the change back.
        view.undo();
        QCOMPARE(view.text(), "<p>teh quikc fox, teh end</p>");
    }
};

LEXARA_TEST(SpellingTest);

#include "tst_spelling.moc"
