/*
 * Takes documents through their life in the framework: opening, titles, saving, closing, mailing,
 * exit and the list of recent files. FrameworkFixture supplies the windows and files, while
 * PromptScript and FileDialogScript play the user and record what was asked. The checks then look
 * at the files on disk, the titles and modified flags, and the number of windows and documents
 * left. Recent files are stored outside the fixture, so the settings are isolated and cleared
 * before each run.
 */
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/IsolatedSettings.h"

#include "platform/framework/CommandId.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/Mail.h"
#include "platform/framework/OpenGate.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QtTest>

using Answer = fw::Prompt::Answer;
// QtTest can hold these types in a table column only when they are declared as metatypes.
Q_DECLARE_METATYPE(QList<fw::Prompt::Answer>)
Q_DECLARE_METATYPE(fw::OpenGate::Decision)

class TestDocuments : public QObject
{
    Q_OBJECT

    IsolatedSettings m_settings;

private slots:
    // QtTest calls this before each test function and each of its data rows, so no recent file is
    // carried from one to the next.
    void init() { IsolatedSettings::clear(); }

    void titleMarker_data()
    {
        // A step is "modified", "title:" with a new title, or any other word, which clears the
        // flag.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::newRow("modified twice, one marker") << QStringList{"modified", "modified"} << "Doc *";
        QTest::newRow("cleared removes it") << QStringList{"modified", "clean"} << "Doc";
        // The new title arrives while the marker is shown. Cutting two characters without looking
        // would leave "new.x".
        QTest::newRow("title reset while modified stays whole")
            << QStringList{"modified", "title:new.xml", "clean"} << "new.xml";
        // The document was never modified, so the " *" at the end belongs to the title and must
        // stay.
        QTest::newRow("clean document keeps a title ending in the marker")
            << QStringList{"title:A *", "clean"} << "A *";
        // The six characters of "title:" are cut off, which leaves " * x" with its leading blank.
        QTest::newRow("marker removed only at the end") << QStringList{"modified", "title: * x", "clean"} << " * x";
    }

    void titleMarker()
    {
        QFETCH(QStringList, steps);
        TextDocument document;
        document.setTitle(QStringLiteral("Doc"));
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("title:")))
                document.setTitle(step.mid(6));
            else
                document.setModifiedFlag(step == QLatin1String("modified"));
        }
        QTEST(document.title(), "title");
    }

    // The numbers run on within a template, so the second XML document is 2 while the first CSS
    // document starts at 1. The marker is there because a new TextDocument is modified.
    void newDocumentsAreNumberedPerTemplate()
    {
        FrameworkFixture f;
        QCOMPARE(f.newDocument()->title(), QStringLiteral("Lexara1 *"));
        QCOMPARE(f.newDocument()->title(), QStringLiteral("Lexara2 *"));
        QCOMPARE(f.css->openDocumentFile(QString())->title(), QStringLiteral("Style1 *"));
        QCOMPARE(f.frameCount(), 3);
    }

    void templateByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("docName");
        QTest::newRow("own extension") << "a.xml" << "Lexara";
        QTest::newRow("case ignored") << "b.CSS" << "Style";
        QTest::newRow("unknown goes to the fallback") << "c.dtd" << "Lexara";
        QTest::newRow("no extension goes to the fallback") << "README" << "Lexara";
        // The folder ends in .css but the file has no extension, so the search must look at the
        // file name alone.
        QTest::newRow("dot in folder only") << "dir.css/d" << "Lexara";
    }

    void templateByExtension()
    {
        QFETCH(QString, name);
        FrameworkFixture f;
        // Writing a file does not create its folder, so the last row needs this one to exist.
        QDir(f.dir.path()).mkpath(QStringLiteral("dir.css"));
        fw::Document *document = f.open(f.file(name));
        QVERIFY(document);
        QTEST(document->docTemplate()->strings().docName, "docName");
        QCOMPARE(document->title(), QFileInfo(name).fileName());
        QCOMPARE(document->pathName(), f.dir.filePath(name));
    }

    // A document that could not be read must leave no window, no entry among the documents and no
    // recent file.
    void failedOpenLeavesNothingBehind()
    {
        FrameworkFixture f;
        QVERIFY(!f.open(f.dir.filePath(QStringLiteral("missing.xml"))));
        QVERIFY(f.manager->documents().isEmpty());
        QCOMPARE(f.frameCount(), 0);
        QVERIFY(f.manager->recentFiles().files().isEmpty());
    }

    // The size decides before anything is read: too large to hold is refused, more than the
    // memory free is asked about.
    void sizeDecision_data()
    {
        // The columns are the file's size, the memory needed to hold it and the memory free; the
        // limit on the size is fixed at 2 GB in the test.
        QTest::addColumn<qint64>("file");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<fw::OpenGate::Decision>("decision");
        constexpr qint64 GB = qint64(1) << 30;
        using D = fw::OpenGate::Decision;
        QTest::newRow("fits") << GB << 4 * GB << 8 * GB << D::Open;
        // Exactly at the limit still opens; the next row is one byte over and is refused however
        // much memory is free.
        QTest::newRow("the largest it holds") << 2 * GB << 4 * GB << 8 * GB << D::Open;
        QTest::newRow("larger than it holds") << 2 * GB + 1 << 4 * GB << 64 * GB << D::Refuse;
        // 4 GB are needed and 3 GB are free, so the user decides.
        QTest::newRow("more than is free") << GB << 4 * GB << 3 * GB << D::Ask;
        // A negative amount means that the free memory is not known, and then no question is
        // asked.
        QTest::newRow("free memory unknown") << GB << 4 * GB << qint64(-1) << D::Open;
    }
    void sizeDecision()
    {
        QFETCH(qint64, file);
        QFETCH(qint64, needed);
        QFETCH(qint64, free);
        QFETCH(fw::OpenGate::Decision, decision);
        QCOMPARE(fw::OpenGate::decide(file, needed, qint64(2) << 30, free), decision);
    }

    // A 3 GB file with little memory free: asked first (a sparse file, so nothing is on the disk and
    // a read would show as a long test); No opens nothing, a reload asks again.
    void aFileTooBigForTheFreeMemoryIsAskedAbout()
    {
        FrameworkFixture f;
        // With 1 GB said to be free the outcome does not depend on the machine that runs the test.
        fw::OpenGate::setFreeMemorySource([] { return qint64(1) << 30; });
        // The source is shared by the whole process, so it is taken back even when a failed check
        // leaves the test early.
        const auto restore = qScopeGuard([] { fw::OpenGate::setFreeMemorySource({}); });
        const QString big = f.dir.filePath(QStringLiteral("big.xml"));
        QFile sparse(big);
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(3) << 30));
        sparse.close();
        {
            // The block ends this script before the next one starts with its own answers and
            // count.
            fw::PromptScript prompts({Answer::No});
            QVERIFY(!f.open(big));
            QCOMPARE(prompts.texts().size(), 1);
            QVERIFY2(prompts.texts().first().contains(QStringLiteral("Open it anyway?")),
                     qPrintable(prompts.texts().first()));
            QCOMPARE(f.frameCount(), 0);
        }
        const QString small = f.file(QStringLiteral("small.xml"), "text");
        // The file has four bytes, yet 8 bytes free are too few for it: the need is reckoned
        // higher than the size on disk.
        fw::OpenGate::setFreeMemorySource([] { return qint64(8); });
        // Yes lets the file open, No turns down the reload.
        fw::PromptScript prompts({Answer::Yes, Answer::No});
        TextDocument *document = f.open(small);
        QVERIFY(document);
        QCOMPARE(document->text, QStringLiteral("text"));
        // The file now differs from the document, so a reload that went through in spite of the No
        // would show.
        f.file(QStringLiteral("small.xml"), "changed");
        QVERIFY(!document->doReload());
        QCOMPARE(document->text, QStringLiteral("text"));
        QCOMPARE(prompts.texts().size(), 2);
    }

    void openFileIsActivatedNotOpenedTwice()
    {
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"));
        // The folder has to exist for the path through "sub/.." to lead to the same file.
        QDir(f.dir.path()).mkpath(QStringLiteral("sub"));
        fw::Document *first = f.open(a);
        f.open(f.file(QStringLiteral("b.xml")));
        // b.xml must be in front here, or the later check that a.xml is active would prove
        // nothing.
        QCOMPARE(f.frame->activeDocument()->title(), QStringLiteral("b.xml"));

        // Another spelling of an open file's path gives back the same document and brings its
        // window to the front.
        QCOMPARE(f.open(f.dir.filePath(QStringLiteral("sub/../a.xml"))), first);
        QCOMPARE(f.manager->documents().size(), 2);
        QCOMPARE(f.frameCount(), 2);
        QCOMPARE(f.frame->activeDocument(), first);
    }

    void save_data()
    {
        // The kind says what happens to the document before the save. An empty dialog answer means
        // that the user cancels, if a dialog comes up at all.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dialogAnswer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("proposed"); // empty: no dialog expected
        QTest::addColumn<QString>("finalName");

        QTest::newRow("existing file saves in place") << "existing" << "" << true << "" << "a.xml";
        // The name proposed is the title without its marker plus the template's extension.
        QTest::newRow("untitled asks for a name") << "untitled" << "new.xml" << true << "Lexara1.xml" << "new.xml";
        // The final name is empty because a cancelled Save As leaves the document without a path.
        QTest::newRow("untitled, dialog cancelled") << "untitled" << "" << false << "Lexara1.xml" << "";
        QTest::newRow("read-only file goes through Save As") << "readonly" << "b.xml" << true << "a.xml" << "b.xml";
        QTest::newRow("deleted file goes through Save As") << "deleted" << "a.xml" << true << "a.xml" << "a.xml";
        QTest::newRow("proposed path goes through Save As") << "proposed" << "a.xml" << true << "a.xml" << "a.xml";
        // A write that fails does not turn into a Save As: no dialog is expected.
        QTest::newRow("failed write keeps path and flag") << "failing" << "" << false << "" << "a.xml";
    }

    void save()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dialogAnswer);
        QFETCH(bool, saved);
        QFETCH(QString, proposed);
        QFETCH(QString, finalName);

        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "old");
        TextDocument *document = kind == QLatin1String("untitled") ? f.newDocument() : f.open(a);
        QVERIFY(document);
        // Each kind starts out modified, so a cleared flag afterwards can only come from the save.
        document->edit(QStringLiteral("new"));
        // The file is made read-only, removed or marked as proposed after the open, so the save
        // meets a state that the open did not see.
        if (kind == QLatin1String("readonly"))
            QFile::setPermissions(a, QFile::ReadOwner);
        if (kind == QLatin1String("deleted"))
            QFile::remove(a);
        if (kind == QLatin1String("proposed"))
            document->setPathProposed(true);
        document->failSave = kind == QLatin1String("failing");

        fw::FileDialogScript dialogs;
        if (!dialogAnswer.isEmpty())
            dialogs.add(f.dir.filePath(dialogAnswer));
        fw::PromptScript prompts;
        // True says that the command was handled; it holds for a cancelled or failed save as well.
        QCOMPARE(f.frame->execute(fw::cmd::FileSave), true);

        QCOMPARE(dialogs.requests().size(), proposed.isEmpty() ? 0 : 1);
        if (!proposed.isEmpty()) {
            QCOMPARE(QFileInfo(dialogs.requests().first().path).fileName(), proposed);
            QCOMPARE(dialogs.requests().first().filter, QStringLiteral("XML Files (*.xml)|*.xml|"));
        }
        QCOMPARE(document->isModified(), !saved);
        QVERIFY(prompts.texts().isEmpty());
        if (saved) {
            QCOMPARE(f.contentOf(f.dir.filePath(finalName)), QByteArray("new"));
            QCOMPARE(document->title(), finalName);
            // A saved file goes to the head of the recent files, under a new name too.
            QCOMPARE(f.manager->recentFiles().files().first(), f.dir.filePath(finalName));
        } else {
            // Without a save the path is what it was before, and the title keeps its marker.
            QCOMPARE(QFileInfo(document->pathName()).fileName(), finalName);
            QVERIFY(document->title().endsWith(fw::Document::ModifiedMarker));
        }
        // When the document went to another name, the file it came from must still hold its old
        // text.
        if (kind != QLatin1String("deleted") && finalName != QLatin1String("a.xml"))
            QCOMPARE(f.contentOf(a), QByteArray("old"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("Yes saves and closes") << false << QList<Answer>{Answer::Yes} << true << QByteArray("new");
        QTest::newRow("No closes without saving") << false << QList<Answer>{Answer::No} << true << QByteArray("old");
        QTest::newRow("Cancel keeps it open") << false << QList<Answer>{Answer::Cancel} << false << QByteArray("old");
        // The dialog script has no answer, so Save As is cancelled, and with it the close. a.xml
        // is not the document here and stays "old".
        QTest::newRow("Yes, then Save As cancelled keeps it open")
            << true << QList<Answer>{Answer::Yes} << false << QByteArray("old");
    }

    void closeQuestion()
    {
        QFETCH(bool, untitled);
        QFETCH(QList<Answer>, answers);
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "old");
        TextDocument *document = untitled ? f.newDocument() : f.open(a);
        document->edit(QStringLiteral("new"));
        // Turns null when the document is deleted, which shows that closing also destroys it.
        const QPointer<fw::Document> alive(document);

        fw::PromptScript prompts(answers);
        fw::FileDialogScript dialogs;
        QVERIFY(f.frame->execute(fw::cmd::FileClose));

        // The question names a saved document by its full path and an untitled one by its title
        // without the marker.
        const QString name = untitled ? QStringLiteral("Lexara1") : a;
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Save changes to %1?").arg(name)});
        QCOMPARE(prompts.requests().first().buttons, fw::Prompt::Buttons::YesNoCancel);
        // frameCount runs the pending deletions before it counts, so a window just closed is no
        // longer included.
        QTEST(f.frameCount() == 0, "closed");
        QTEST(alive.isNull(), "closed");
        QTEST(f.contentOf(a), "content");
    }

    void unmodifiedDocumentClosesWithoutQuestion()
    {
        FrameworkFixture f;
        f.open(f.file(QStringLiteral("a.xml")));
        fw::PromptScript prompts;
        // Closing the only window takes the document with it, with no call on the document itself.
        f.frame->activeChildFrame()->close();
        QVERIFY(prompts.texts().isEmpty());
        QCOMPARE(f.frameCount(), 0);
        QVERIFY(f.manager->documents().isEmpty());
    }

    void windowCloseButtonAsksAndCancelKeepsIt()
    {
        FrameworkFixture f;
        f.open(f.file(QStringLiteral("a.xml")))->edit(QStringLiteral("x"));
        fw::PromptScript prompts({Answer::Cancel});
        // close returns false when the window turns the close down, here because of the Cancel.
        QVERIFY(!f.frame->activeChildFrame()->close());
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(f.frameCount(), 1);
        QCOMPARE(f.manager->documents().size(), 1);
    }

    // A close that arrives while long work keeps the windows painted (a client's call, the
    // window system) waits for the work's end: what the work uses stays until then.
    void closesWaitForLongWork_data()
    {
        QTest::addColumn<bool>("byDocument");
        QTest::newRow("the document closes") << true;
        QTest::newRow("its window closes") << false;
    }

    void closesWaitForLongWork()
    {
        QFETCH(bool, byDocument);
        FrameworkFixture f;
        // Both objects are to vanish in the end, so they are watched through pointers that turn
        // null instead of dangling.
        const QPointer<TextDocument> document = f.open(f.file(QStringLiteral("a.xml")));
        const QPointer<fw::ChildFrame> window = f.frame->activeChildFrame();
        bool arrived = false;
        {
            fw::LongWork work(QStringLiteral("Working..."));
            // A queued call waits until events are processed, so the close arrives in the middle
            // of the work and not here.
            QMetaObject::invokeMethod(
                f.frame.get(),
                [&] {
                    arrived = true;
                    // Asked twice, closed once.
                    for (int i = 0; i < 2; ++i)
                        byDocument ? document->onCloseDocument() : void(window->close());
                },
                Qt::QueuedConnection);
            // The work's next report lets the windows paint, and the close comes in.
            QTest::qSleep(60);
            // The queued close is delivered inside this call, which the check of arrived confirms.
            work.report(1, 2);
            QVERIFY(arrived);
            QCOMPARE(f.frameCount(), 1);
            // The window must not even be hidden while the work goes on.
            QVERIFY(document && window && window->isVisible());
        }
        // The close put off comes through the event loop after the work has ended, so the test has
        // to wait for it.
        QTRY_VERIFY(!document);
        QCOMPARE(f.frameCount(), 0);
    }

    void stepsWaitForTheEndOfLongWork()
    {
        QStringList ran;
        QObject context;
        // With no work running the step is run at once, before whenIdle returns.
        fw::LongWork::whenIdle(&context, [&] { ran << QStringLiteral("idle"); });
        QCOMPARE(ran, QStringList{"idle"});
        {
            auto gone = std::make_unique<QObject>();
            const fw::LongWork::Span work;
            for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")})
                fw::LongWork::whenIdle(&context, [&ran, name] { ran << name; });
            // The context is deleted while the step still waits, so the step must be dropped:
            // "gone" is missing from the final list.
            fw::LongWork::whenIdle(gone.get(), [&] { ran << QStringLiteral("gone"); });
            gone.reset();
            {
                // The end of inner work must not release the steps while the outer work is still
                // running.
                const fw::LongWork::Span inner;
            }
            // Processing events during the work must not let the steps out either.
            QCoreApplication::processEvents();
            QCOMPARE(ran, QStringList{"idle"});
        }
        // The end of the work does not run the steps itself; they follow from the event loop, in
        // the order they were given.
        QCOMPARE(ran, QStringList{"idle"});
        QTRY_COMPARE(ran, (QStringList{"idle", "first", "second"}));
    }

    void exitAsksEveryQuestionBeforeClosing_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("exited");
        QTest::newRow("No, No: everything closes") << QList<Answer>{Answer::No, Answer::No} << 2 << true;
        // The first document was answered with No but must stay open too, so all three windows
        // remain.
        QTest::newRow("Cancel at the second: nothing closes")
            << QList<Answer>{Answer::No, Answer::Cancel} << 2 << false;
        QTest::newRow("Cancel at the first: no more questions") << QList<Answer>{Answer::Cancel} << 1 << false;
    }

    void exitAsksEveryQuestionBeforeClosing()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, exited);
        FrameworkFixture f;
        f.open(f.file(QStringLiteral("a.xml")))->edit(QStringLiteral("x"));
        f.open(f.file(QStringLiteral("b.css")))->edit(QStringLiteral("y"));
        // Not modified, so it is not asked about: three documents, but at most two questions.
        f.open(f.file(QStringLiteral("c.xml")));

        fw::PromptScript prompts(answers);
        // True even when the exit is cancelled, as the command was still handled.
        QVERIFY(f.frame->execute(fw::cmd::AppExit));
        QTEST(int(prompts.texts().size()), "questions");
        QCOMPARE(f.frame->isVisible(), !exited);
        QCOMPARE(f.frameCount(), exited ? 0 : 3);
        QCOMPARE(int(f.manager->documents().size()), exited ? 0 : 3);
    }

    void closeAllStopsAtCancel()
    {
        FrameworkFixture f;
        f.open(f.file(QStringLiteral("a.xml")))->edit(QStringLiteral("x"));
        f.open(f.file(QStringLiteral("b.xml")))->edit(QStringLiteral("y"));
        {
            fw::PromptScript prompts({Answer::No, Answer::Cancel});
            // The No for one document must not close it before the other has been asked about, so
            // both windows are left after the Cancel.
            QVERIFY(!f.manager->closeAll());
            QCOMPARE(f.frameCount(), 2);
        }
        fw::PromptScript prompts({Answer::No, Answer::No});
        QVERIFY(f.manager->closeAll());
        QCOMPARE(f.frameCount(), 0);
    }

    void recentFileOrder_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("listed");
        // The list holds four, so the fifth file pushes out "a", the oldest.
        QTest::newRow("newest first, four kept")
            << QStringList{"a", "b", "c", "d", "e"} << QStringList{"e", "d", "c", "b"};
        // Adding "a" again moves it to the front and leaves no second entry further down.
        QTest::newRow("duplicate moves up") << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
        // "./a" and "a" lead to the same file and make one entry.
        QTest::newRow("same spelling twice once") << QStringList{"a", "./a"} << QStringList{"a"};
    }

    void recentFileOrder()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, listed);
        fw::RecentFileList list;
        // These files do not exist, so adding a name does not depend on finding the file.
        for (const QString &name : added)
            list.add(QDir::current().filePath(name));
        QStringList names;
        for (const QString &path : list.files())
            names.append(QFileInfo(path).fileName());
        QCOMPARE(names, listed);
    }

    void recentFilesPersistAndMissingOnesLeave()
    {
        QStringList expected;
        {
            FrameworkFixture f;
            // Prepending follows the list's own order, newest first: c&d.xml, b.css, a.xml.
            for (const char *name : {"a.xml", "b.css", "c&d.xml"})
                expected.prepend(f.open(f.file(QString::fromLatin1(name)))->pathName());
            // Both actions are asked for before updateAll, so that it finds the first and the last
            // entry to bring up to date.
            f.frame->commands().action(fw::cmd::FileMru1);
            f.frame->commands().action(fw::cmd::FileMru4);
            f.frame->commands().updateAll();
            // The "&" of the name is shown, not taken as a mnemonic.
            QCOMPARE(f.frame->commands().action(fw::cmd::FileMru1)->text(),
                     QStringLiteral("&1 ") + QString(expected.first()).replace("&", "&&"));
            // Three files are listed, so the fourth entry has nothing to show and is hidden.
            QVERIFY(!f.frame->commands().action(fw::cmd::FileMru4)->isVisible());

            // A second manager reads the list while the first is still alive, so it must have been
            // stored when the files were opened and not at the end.
            fw::DocManager reloaded;
            reloaded.loadRecentFiles();
            QCOMPARE(reloaded.recentFiles().files(), expected);

            QVERIFY(f.manager->closeAll());
            // This is b.css, the second entry, which the command FileMru1 + 1 then tries to open.
            QFile::remove(expected.at(1));
            fw::PromptScript prompts;
            // The command may report either way; what counts is that no window opens. The prompt
            // script keeps a message from waiting for a user.
            QVERIFY(!f.frame->execute(fw::cmd::FileMru1 + 1) || f.frameCount() == 0);
            expected.removeAt(1);
            QCOMPARE(f.manager->recentFiles().files(), expected);
        }
        // Where the program's other settings live.
        const auto stored = settings::RegistryKey::open(
            HKEY_CURRENT_USER, QStringLiteral("Software\\Halvery\\Lexara Pro v4.0\\Recent File List"),
            settings::RegistryKey::Access::Read);
        QVERIFY(stored);
        // The first value is the newest file, c&d.xml.
        QCOMPARE(stored->readString(QStringLiteral("File1")), expected.first());

        // A new session adds to the stored list instead of replacing it.
        FrameworkFixture next;
        // The first fixture's folder is gone with its files, yet both remaining names stay listed
        // behind d.xml: a file that is merely missing does not leave the list.
        expected.prepend(next.open(next.file(QStringLiteral("d.xml")))->pathName());
        QCOMPARE(next.manager->recentFiles().files(), expected);
    }

    void sendMail_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("launched");
        QTest::addColumn<QString>("attached"); // "original" or the copy's name
        QTest::newRow("saved file goes as it is") << "saved" << true << "original";
        // The copy carries the file's own name, and for an untitled document the title with the
        // template's extension.
        QTest::newRow("modified file goes as a copy") << "modified" << true << "a.xml";
        QTest::newRow("untitled document goes as a copy") << "untitled" << true << "Lexara1.xml";
        QTest::newRow("mail program missing") << "saved" << false << "original";
    }

    void sendMail()
    {
        QFETCH(QString, kind);
        QFETCH(bool, launched);
        QFETCH(QString, attached);
        FrameworkFixture f;
        const QString a = f.file(QStringLiteral("a.xml"), "old");
        TextDocument *document = kind == QLatin1String("untitled") ? f.newDocument() : f.open(a);
        if (kind == QLatin1String("modified"))
            document->edit(QStringLiteral("new"));
        const QString title = document->title();

        QStringList attachments;
        // The handler stands in for the mail program: it notes the path and reports whether the
        // program could be started.
        const auto previous = fw::Mail::setHandler([&](const QString &path) {
            attachments.append(path);
            return launched;
        });
        fw::PromptScript prompts;
        QVERIFY(f.frame->execute(fw::cmd::FileSendMail));
        // Put back before the first check, since a check that fails would leave the test with the
        // handler still pointing at its variables.
        fw::Mail::setHandler(previous);

        // A mail program that does not start is reported once; a mail that goes out says nothing.
        QCOMPARE(prompts.texts().size(), launched ? 0 : 1);
        QCOMPARE(attachments.size(), 1);
        if (attached == QLatin1String("original")) {
            QCOMPARE(attachments.first(), a);
        } else {
            QCOMPARE(attachments.first(), QDir(fw::Mail::copyFolder()).filePath(attached));
            // The copy holds the text as it is in memory, with the changes not yet saved.
            QCOMPARE(f.contentOf(attachments.first()), document->text.toUtf8());
        }
        // Sending is not saving: the file, the title, the modified flag and the path must all be
        // as they were.
        QCOMPARE(f.contentOf(a), QByteArray("old"));
        QCOMPARE(document->title(), title);
        QCOMPARE(document->isModified(), kind != QLatin1String("saved"));
        QCOMPARE(document->pathName(), kind == QLatin1String("untitled") ? QString() : a);
    }

    void programEndInEitherOrder()
    {
        FrameworkFixture f;
        f.open(f.file(QStringLiteral("a.xml")))->edit(QStringLiteral("x"));
        f.manager.reset(); // documents go first, their windows stay
        // The window is still there, but it must no longer point to the document that went with
        // the manager.
        QCOMPARE(f.frame->activeDocument(), nullptr);
        // The fixture's destructor later finds both pointers empty, and resetting them again does
        // nothing.
        f.frame.reset();
    }

    void switchingWindowsTellsTheViews()
    {
        FrameworkFixture f;
        f.open(f.file(QStringLiteral("a.xml")));
        f.open(f.file(QStringLiteral("b.xml")));
        // Opening the two files has logged activations already; only those of the switch are to be
        // compared.
        f.activations.clear();
        f.manager->activate(f.manager->findOpenDocument(f.dir.filePath(QStringLiteral("a.xml"))));
        // The view left is told first, with itself in both places, and then the new one in the
        // same way.
        QCOMPARE(f.activations, (QStringList{"-b.xml b.xml b.xml", "+a.xml a.xml a.xml"}));

        // The main frame's title follows the active document's, marker included.
        const QString app = QGuiApplication::applicationDisplayName();
        QCOMPARE(f.frame->windowTitle(), app + QStringLiteral(" - a.xml"));
        // The edit just sets the flag; the main frame's title and the window's own must both
        // follow without another call.
        static_cast<TextDocument *>(f.frame->activeDocument())->edit(QStringLiteral("x"));
        QCOMPARE(f.frame->windowTitle(), app + QStringLiteral(" - a.xml *"));
        QCOMPARE(f.frame->activeChildFrame()->windowTitle(), QStringLiteral("a.xml *"));
    }
};

#include "tst_documents.moc"
LEXARA_TEST(TestDocuments);
