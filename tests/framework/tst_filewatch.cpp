/*
 * Changes, removes and renames files under open documents, then checks which messages the user
 * gets and what is left in the document and on disk. FrameworkFixture supplies the folder, the
 * frame and the manager. A PromptScript, made just before the step under test, gives the answers
 * in order and records the texts. The question about a changed file hangs on a change of the
 * active window, so tests that wait for one open a second document and then go back to the first.
 */
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/IsolatedSettings.h"

#include "platform/files/SavedCopy.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using Answer = fw::Prompt::Answer;

namespace {

// Makes the document's window the active one again, as a click on it does, and lets the
// question that follows be asked.
void activate(FrameworkFixture &f, fw::Document *document)
{
    // first() needs a document with at least one frame. Choosing the window that is already active
    // changes nothing, so a test that expects a question must have another window active before.
    f.frame->mdiArea()->setActiveSubWindow(document->frames().first());
    QCoreApplication::processEvents();
}

} // namespace

// A document's file changed or removed by another program: the user is asked when a window of
// the document becomes active, and before a save writes over the change.
class TestFileWatch : public QObject
{
    Q_OBJECT

    IsolatedSettings m_settings;

private slots:
    // Qt Test calls this before every test function and every data row, so a setting left by one
    // row does not reach the next.
    void init() { IsolatedSettings::clear(); }

    // Pairs both states of the document with both answers. Yes brings in the text from disk; No
    // keeps what the document had, "mine" or "edited".
    void changeIsAskedAboutOnActivation_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("text");
        QTest::newRow("reloaded") << false << Answer::Yes << "Reload it?" << "theirs";
        QTest::newRow("kept") << false << Answer::No << "Reload it?" << "mine";
        QTest::newRow("unsaved changes reloaded")
            << true << Answer::Yes << "Reload it and lose your changes here?" << "theirs";
        QTest::newRow("unsaved changes kept") << true << Answer::No << "Reload it and lose your changes here?"
                                              << "edited";
    }

    void changeIsAskedAboutOnActivation()
    {
        QFETCH(bool, modified);
        QFETCH(Answer, answer);
        QFETCH(QString, question);
        QFETCH(QString, text);
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "mine");
        TextDocument *document = f.open(a);
        // Takes the activation away from a.xml, so that going back to it counts as a change.
        f.open(f.file(QStringLiteral("b.xml")));
        if (modified)
            document->edit(QStringLiteral("edited"));
        writeFromOtherProgram(a, "theirs");

        fw::PromptScript prompts({answer});
        activate(f, document);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("The file %1 was changed by another program.\n%2").arg(a, question)});
        QCOMPARE(document->text, text);
        // True in the last row only: a reload clears the mark, and declining it leaves the mark as
        // it was.
        QCOMPARE(document->isModified(), modified && answer == Answer::No);
        // Asked once: the next activation stays quiet.
        activate(f, f.manager->findOpenDocument(f.dir.filePath(QStringLiteral("b.xml"))));
        activate(f, document);
        // A No has to be remembered as well: in the row "kept" the disk still holds "theirs" and
        // the document "mine", yet no second question may come.
        QCOMPARE(prompts.texts().size(), 1);
    }

    // A save over a change not reloaded asks; No writes nothing.
    void saveOverAChangeAsks()
    {
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "mine");
        TextDocument *document = f.open(a);
        document->edit(QStringLiteral("edited"));
        writeFromOtherProgram(a, "theirs");

        // The first save takes No and the second takes Yes. The count of 2 at the end shows that
        // the later save and activation asked nothing.
        fw::PromptScript prompts({Answer::No, Answer::Yes});
        // A declined save returns false and leaves both sides alone: the disk keeps "theirs", the
        // document its edit.
        QVERIFY(!document->doFileSave());
        QCOMPARE(f.contentOf(a), QByteArray("theirs"));
        QVERIFY(document->isModified());
        QCOMPARE(prompts.texts().first(), QStringLiteral("The file %1 was changed by another program after it was "
                                                         "opened or saved here.\nSave over it and lose that "
                                                         "program's changes?")
                                              .arg(a));
        QVERIFY(document->doFileSave());
        QCOMPARE(f.contentOf(a), QByteArray("edited"));
        // The file is the document's own again: neither activation nor the next save asks.
        document->edit(QStringLiteral("again"));
        QVERIFY(document->doFileSave());
        activate(f, document);
        QCOMPARE(prompts.texts().size(), 2);
    }

    void removalIsTold()
    {
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "mine");
        TextDocument *document = f.open(a);
        f.open(f.file(QStringLiteral("b.xml")));
        QVERIFY(QFile::remove(a));

        // No answer is scripted, since this message tells the user something and offers no choice
        // that the test depends on.
        fw::PromptScript prompts;
        activate(f, document);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("The file %1 was deleted or moved by another program.\n"
                                                             "Save the document to keep its content.")
                                                  .arg(a)});
        // The text in memory must outlive the file, because saving it is how the user gets the
        // content back.
        QCOMPARE(document->text, QStringLiteral("mine"));
    }

    // A file or a folder renamed by this program: its documents follow, modified or not, and
    // nothing is asked when their windows become active again.
    void renameHereIsFollowed()
    {
        FrameworkFixture f;
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sub")));
        const QString a = f.file(QStringLiteral("a.xml"), "mine");
        const QString inner = f.file(QStringLiteral("sub/c.xml"));
        // Begins with the same letters as the folder "sub" but lies outside it. Matching on the
        // bare prefix would wrongly turn this path into "moved-other.xml".
        const QString beside = f.file(QStringLiteral("sub-other.xml"));
        TextDocument *document = f.open(a);
        document->edit(QStringLiteral("edited"));
        TextDocument *innerDocument = f.open(inner);
        TextDocument *besideDocument = f.open(beside);

        const QString renamed = f.dir.filePath(QStringLiteral("b.xml"));
        QVERIFY(QFile::rename(a, renamed));
        // Told after the rename on disk has succeeded, old path first, since the document is still
        // known by that path.
        f.manager->followRename(a, renamed);
        const QString folder = f.dir.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().rename(f.dir.filePath(QStringLiteral("sub")), folder));
        // One call for the folder carries the documents below it: sub/c.xml becomes moved/c.xml.
        f.manager->followRename(f.dir.filePath(QStringLiteral("sub")), folder);

        QCOMPARE(document->pathName(), renamed);
        QCOMPARE(document->title(), QStringLiteral("b.xml *"));
        QCOMPARE(innerDocument->pathName(), folder + QStringLiteral("/c.xml"));
        QCOMPARE(innerDocument->title(), QStringLiteral("c.xml"));
        QCOMPARE(besideDocument->pathName(), beside);
        fw::PromptScript prompts;
        activate(f, document);
        activate(f, innerDocument);
        // Must write to the new path; the last check shows that the save did not bring a.xml back.
        QVERIFY(document->doFileSave());
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(f.contentOf(renamed), QByteArray("edited"));
        QVERIFY(!QFileInfo::exists(a));
    }

    // A save that never ended left the old text in a copy: opening the file names the copy, once.
    void unfinishedSaveIsToldAtOpen()
    {
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "old text");
        QString error;
        const int fd = ::open(QFile::encodeName(a).constData(), O_RDONLY);
        // The 8 is the length of "old text" in bytes.
        const std::optional<files::SavedCopy> copy = files::SavedCopy::make(a, fd, 8, error);
        ::close(fd);
        // Checked after the descriptor is closed, because a failing QVERIFY2 returns from the
        // function at once.
        QVERIFY2(copy, qPrintable(error));
        // Writes over the same path, leaving the file as a save broken off halfway would.
        f.file(QStringLiteral("a.xml"), "torn");

        fw::PromptScript prompts;
        TextDocument *document = f.open(a);
        QVERIFY(document);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("The last save of %1 did not finish.\nThe file as it was "
                                                             "before that save is kept in %2.")
                                                  .arg(a, copy->path())});
        QCOMPARE(f.contentOf(copy->path()), QByteArray("old text"));
        // Closing first makes the next open a fresh one, which has to stay quiet although the copy
        // is not yet discarded.
        document->onFileClose();
        QVERIFY(f.open(a));
        QCOMPARE(prompts.texts().size(), 1);
        copy->discard();
    }
};

#include "tst_filewatch.moc"
LEXARA_TEST(TestFileWatch);
