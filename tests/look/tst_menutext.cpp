/*
 * Checks how a menu caption is split at its first tab into label and shortcut, how & markers are
 * resolved for display, and how a typed character finds its item. Two data tables feed two short
 * test functions, and the expected values are written out by hand.
 */
#include "app/look/MenuText.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class TestMenuText : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("label and shortcut") << "&Save\tCtrl+S" << "&Save" << "Ctrl+S" << "Save" << "S";
        QTest::newRow("no shortcut") << "Save &As..." << "Save &As..." << "" << "Save As..." << "A";
        QTest::newRow("one-character label") << "&A\tF2" << "&A" << "F2" << "A" << "A";
        QTest::newRow("doubled ampersand is literal") << "Save && Close" << "Save && Close" << "" << "Save & Close"
                                                      << "";
        // Read from the left: the first two & give one literal &, the third marks the L.
        QTest::newRow("literal then marker") << "&&&Lt" << "&&&Lt" << "" << "&Lt" << "L";
        // The mnemonic comes back in upper case whatever the label has.
        QTest::newRow("lower-case marker") << "e&xit" << "e&xit" << "" << "exit" << "X";
        QTest::newRow("lone marker at the end") << "Bad&" << "Bad&" << "" << "Bad" << "";
        QTest::newRow("only the first tab splits") << "A\tB\tC" << "A" << "B\tC" << "A" << "";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }

    void split()
    {
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QCOMPARE(look::captionLabel(caption), label);
        QTEST(look::captionShortcut(caption), "shortcut");
        QTEST(look::shownLabel(label), "shown");
        // A null QChar means no mnemonic. It is turned into an empty string first, since a QString
        // built from it would hold one character and differ from the table.
        QTEST(QString(look::mnemonicOf(label).isNull() ? QString() : QString(look::mnemonicOf(label))), "mnemonic");
    }

    void firstMatchWins_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        // The empty caption keeps its place in the count, so "&Save" is at 2 and "Save &As..." at
        // 4.
        const QStringList file = {"&New\tCtrl+N", "", "&Save\tCtrl+S", "&Save All", "Save &As...", "E&xit"};
        QTest::newRow("two items share S: the first") << file << "s" << 2;
        // "&Save All" at 3 is passed over: its marker is on the S, and the A of "All" is unmarked.
        QTest::newRow("upper case typed") << file << "A" << 4;
        QTest::newRow("no item") << file << "q" << -1;
        QTest::newRow("shortcut text is not searched") << QStringList{"Go\t&Z"} << "z" << -1;
        QTest::newRow("doubled ampersand is no marker") << QStringList{"A&&B", "&B"} << "b" << 1;
        QTest::newRow("digits") << QStringList{"&1 a.xml", "&2 b.xml"} << "2" << 1;
    }

    void firstMatchWins()
    {
        QFETCH(QStringList, captions);
        QFETCH(QString, typed);
        QTEST(look::findMnemonic(captions, typed.at(0)), "position");
    }
};

LEXARA_TEST(TestMenuText);

#include "tst_menutext.moc"
