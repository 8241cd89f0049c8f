/*
 * Checks the tip reader and the tip dialog against small tip files written for each case. readTips
 * feeds bytes to a TipReader and collects a fixed number of answers, while TipsFolder points the
 * data folder variable at a temporary folder and clears the "Tip" settings, so that CTipDlg starts
 * from a known state. The time stamp and the start-up choice are kept in the profile settings
 * between dialogs, so tests that show several put the earlier ones in scopes of their own, to be
 * destroyed before the next is built.
 */
#include "app/CTipDlg.h"
#include "app/TipReader.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A data folder holding the tips file, in use while this lives; the "Tip" settings start empty.
class TipsFolder
{
public:
    // A null array, the default, leaves the folder without a tips file, whereas an empty but
    // non-null one would write an empty file.
    explicit TipsFolder(const QByteArray &tips = {}) : m_saved(qgetenv("LEXARA_DATA_DIR"))
    {
        fw::profileSettings()->remove(QStringLiteral("Tip"));
        qputenv("LEXARA_DATA_DIR", QFile::encodeName(m_folder.path()));
        if (!tips.isNull())
            write(tips);
    }
    ~TipsFolder() { qputenv("LEXARA_DATA_DIR", m_saved); }

    void write(const QByteArray &tips) const
    {
        QFile file(path());
        // A failing QVERIFY returns from this function only: the test is marked as failed, but its
        // caller goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tips);
    }
    QString path() const { return m_folder.filePath("Tips.tip"); }

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
};

// Calls next() count times, so a count above the number of tips in the file shows the wrap-around.
// A file that does not open gives the single text "not opened", which makes the comparison fail
// readably.
QStringList readTips(const QByteArray &content, int count)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("t.tip"));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    // The content must be flushed to disk before the reader opens the file by name.
    file.close();
    TipReader reader;
    if (!reader.open(file.fileName()))
        return {"not opened"};
    QStringList tips;
    for (int i = 0; i < count; ++i)
        tips.append(reader.next());
    return tips;
}

} // namespace

class TestTips : public QObject
{
    Q_OBJECT

private slots:
    void readerSkipsWhatIsNoTipAndWrapsAround_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("tips");
        // The length of the expected list sets the number of calls: four entries for three tips
        // prove the return to the first.
        QTest::newRow("three, then the first again")
            << QByteArray("one\ntwo\nthree\n") << QStringList{"one", "two", "three", "one"};
        // Lines that begin with a semicolon, a space or a tab are passed over like empty ones. The
        // last line counts as a tip although it has no line end, so four calls give one, two, one,
        // two.
        QTest::newRow("comments, indented and empty lines")
            << QByteArray("; comment\n  indented\n\tTabbed\n\none\n\n;x\ntwo")
            << QStringList{"one", "two", "one", "two"};
        QTest::newRow("CRLF, no empty tip") << QByteArray("one\r\n\r\ntwo\r\n") << QStringList{"one", "two", "one"};
        // With nothing to find, each call has to come back with an empty text instead of searching
        // round the file without end.
        QTest::newRow("no tip at all") << QByteArray(";only\n \n\n") << QStringList{"", ""};
        QTest::newRow("empty file") << QByteArray() << QStringList{""};
        // The single byte e9 is not valid UTF-8, so getting é back shows that it was read as
        // Latin-1.
        QTest::newRow("Latin-1 text") << QByteArray("caf\xe9\n") << QStringList{QString::fromUtf8("café")};
    }

    void readerSkipsWhatIsNoTipAndWrapsAround()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, tips);
        QCOMPARE(readTips(content, int(tips.size())), tips);
    }

    // A line past the piece size comes in pieces, none of them splitting a character.
    void aHugeLineIsCutBetweenCharacters()
    {
        // In UTF-8 these characters take one, two and three bytes, 400 + 1200 + 1500 = 3100 in
        // all, so a cut at a fixed byte count could fall inside one.
        const QString line = QString(400, QLatin1Char('a')) + QString(600, QChar(0x00e9)) + QString(500, QChar(0x20ac));
        const QStringList pieces = readTips(line.toUtf8() + "\nnext\n", 6);
        QString joined;
        int i = 0;
        for (; i < pieces.size() && pieces.at(i) != QStringLiteral("next"); ++i) {
            QVERIFY(pieces.at(i).toUtf8().size() <= TipReader::PieceBytes);
            // Half a character at either end of a piece would have been decoded to the replacement
            // character.
            QVERIFY(!pieces.at(i).contains(QChar::ReplacementCharacter));
            joined += pieces.at(i);
        }
        QCOMPARE(joined, line);
        // Fails if the six calls were used up before "next" came, which would mean more than five
        // pieces.
        QVERIFY(i < pieces.size());
    }

    // Each showing goes on where the last one stopped, across runs; another file starts over.
    void theSequenceGoesOnAcrossShowings()
    {
        fw::PromptScript prompts;
        TipsFolder folder("first\nsecond\nthird\n");
        {
            CTipDlg tips;
            // Building the dialog already takes one tip. The first dialog thus uses up two of the
            // three, and the second starts at the third and wraps round to the first.
            QCOMPARE(tips.tip(), QStringLiteral("first"));
            tips.OnNextTip();
            QCOMPARE(tips.tip(), QStringLiteral("second"));
        }
        {
            CTipDlg tips;
            QCOMPARE(tips.tip(), QStringLiteral("third"));
            tips.OnNextTip();
            QCOMPARE(tips.tip(), QStringLiteral("first"));
        }
        // A file with another time stamp starts from its first tip.
        fw::profileSettings()->setValue(QStringLiteral("Tip/TimeStamp"), QStringLiteral("Mon Jan  1 00:00:00 2001"));
        // The stored stamp has just been set to an old time that the new file cannot have.
        // Rewriting the file alone might leave the stamp equal, since it counts in whole seconds.
        folder.write("new one\nnew two\n");
        CTipDlg again;
        QCOMPARE(again.tip(), QStringLiteral("new one"));
        QVERIFY(prompts.texts().isEmpty());
    }

    void startUpChoiceIsWrittenOnClose()
    {
        TipsFolder folder("only\n");
        {
            CTipDlg tips;
            QVERIFY(tips.m_bStartup);
            tips.startupBox()->setChecked(false);
            tips.accept();
        }
        // The setting is stored the other way round: 1 means not to show tips at start-up, and the
        // next dialog reads it back as m_bStartup false. With no setting at all m_bStartup is
        // true.
        QCOMPARE(fw::profileSettings()->value("Tip/StartUp").toInt(), 1);
        {
            CTipDlg tips;
            QVERIFY(!tips.m_bStartup);
            // Escape writes nothing.
            tips.startupBox()->setChecked(true);
            tips.reject();
        }
        QCOMPARE(fw::profileSettings()->value("Tip/StartUp").toInt(), 1);
    }

    void withoutATipsFileNothingShows_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder named Tips.tip") << true;
    }

    void withoutATipsFileNothingShows()
    {
        QFETCH(bool, folderInItsPlace);
        fw::PromptScript prompts;
        TipsFolder folder;
        // Makes a directory at the very path of the tips file, so the path exists but holds no
        // tips to read.
        if (folderInItsPlace)
            QDir().mkpath(folder.path());
        CTipDlg tips;
        // Has to return at once. If the dialog were really shown, this call would wait for a user
        // to close it.
        QCOMPARE(tips.DoModal(), int(QDialog::Accepted));
        QVERIFY(!tips.isVisible());
        QVERIFY(prompts.texts().isEmpty());
    }
};

LEXARA_TEST(TestTips);

#include "tst_tips.moc"
