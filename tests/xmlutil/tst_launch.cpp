/*
 * Checks how HVUtil starts programs and browsers, by letting it launch small shell scripts that
 * write down their own arguments. A test places a recorder, calls LaunchExe or OpenWebPage, then
 * waits in recordedCall, because the started program runs on its own. Before each test PATH is
 * narrowed to a private bin folder and the settings are cleared, so a browser is found only if the
 * test put it there or recorded it. Failed starts are judged by the text of the HVXException.
 */
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A program that records how it was called: its own path and its arguments, NUL-separated,
// into "<its path>.argv".
void writeRecorder(const QString &path)
{
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script sets PATH itself because it inherits the narrowed one, in which mv would not be
    // found. printf repeats its format for each argument, so each entry ends in a NUL. Writing to
    // .tmp and renaming makes .argv appear only when it is complete, so the waiting side can read
    // it as soon as it exists.
    script.write("#!/bin/sh\n"
                 "PATH=/usr/bin:/bin\n"
                 "printf '%s\\0' \"$0\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.argv\"\n");
    // Has to happen before the launch: buffered bytes would be missing from the script, and Linux
    // refuses to execute a file that is still open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The recorded call, once the detached program has written it.
QStringList recordedCall(const QString &program)
{
    QFile record(program + QStringLiteral(".argv"));
    // Gives up after ten seconds with a marker that equals no expected call, so a program that did
    // not run shows as a failed comparison.
    if (!QTest::qWaitFor([&record] { return record.exists(); }, 10000))
        return {QStringLiteral("<never ran>")};
    record.open(QIODevice::ReadOnly);
    // An argument can't contain a NUL, so the split is exact even for arguments with line breaks.
    // Two entries give three pieces, the last one empty; only that piece is dropped, and arguments
    // that are themselves empty stay.
    QStringList call = QString::fromUtf8(record.readAll()).split(QChar(0));
    call.removeLast(); // after the last terminator
    return call;
}

QString launchFailure(const QString &program)
{
    try {
        HVUtil::LaunchExe(program);
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    // A start without an exception yields this marker, so a program that was not supposed to start
    // fails the caller's comparison.
    return QStringLiteral("<started>");
}

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls this slot once, before the first init, so the PATH saved here is still the
        // original one.
        m_savedPath = qgetenv("PATH");
        QVERIFY(QDir().mkdir(m_bin.path() + QStringLiteral("/bin")));
    }

    void init()
    {
        // init runs before each test and each data row. OpenWebPage records the browser it found,
        // and such an entry would otherwise steer the lookups of the next test.
        IsolatedSettings::clear();
        // Only the test's own programs can be found as browsers.
        qputenv("PATH", QFile::encodeName(binFolder()));
        // Removes the .argv records along with the scripts; with an old record in place,
        // recordedCall would return at once with the call of an earlier test.
        for (const QString &name : QDir(binFolder()).entryList(QDir::Files))
            QFile::remove(binFolder() + QLatin1Char('/') + name);
    }

    void cleanupTestCase() { qputenv("PATH", m_savedPath); }

    void programAndArgumentsArriveUnchanged()
    {
        QTemporaryDir root;
        // Blanks, semicolons, $( ) and backticks are legal in file names but have a meaning in a
        // shell. A command line pieced together for a shell would break this path apart and not
        // reach the script.
        const QString folder = root.filePath(QStringLiteral("dir with spaces;$(touch pwned)`touch pwned2`"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/re cord;echo hi&|.sh");
        writeRecorder(program);
        // The empty argument must arrive as an argument of its own and "*" must not be expanded to
        // file names; quotes, tab and line break are passed on as they are.
        const QStringList arguments{
            QStringLiteral("a b"),
            QStringLiteral("$(touch pwned3)"),
            QStringLiteral("; rm -rf x"),
            QStringLiteral("'\""),
            QString(),
            QStringLiteral("*"),
            QStringLiteral("tab\there"),
            QStringLiteral("new\nline"),
            QStringLiteral("--flag=x y"),
        };
        QVERIFY(HVUtil::LaunchExe(program, arguments));
        QCOMPARE(recordedCall(program), QStringList{program} + arguments);
        // Nothing but the script and its record may be left: .tmp has been renamed, and no "pwned"
        // file may exist beside the script, one folder up or in the current folder. The expected
        // order relies on entryList sorting by name.
        const QStringList leftovers = QDir(folder).entryList(QDir::Files) + QDir(root.path()).entryList(QDir::Files)
                                      + QDir::current().entryList({QStringLiteral("pwned*")});
        QCOMPARE(leftovers,
                 QStringList({QStringLiteral("re cord;echo hi&|.sh"), QStringLiteral("re cord;echo hi&|.sh.argv")}));
    }

    void failedStarts_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing program") << "missing" << "The specified file was not found.";
        // A missing parent folder is told apart from a missing file in an existing folder, as in
        // the row above.
        QTest::newRow("missing folder") << "nofolder" << "The specified path was not found.";
        // This name has no slash, so it is looked up in PATH, which holds only the test's bin
        // folder.
        QTest::newRow("unknown name") << "unknown" << "The specified file was not found.";
        QTest::newRow("no program") << "empty" << "The specified file was not found.";
        QTest::newRow("not executable") << "noexec" << "The operating system denied\naccess to the specified file.";
        QTest::newRow("a folder") << "folder" << "The operating system denied\naccess to the specified file.";
        QTest::newRow("not a program") << "garbage"
                                       << "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    }

    void failedStarts()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tool"));
        // The "missing" row keeps this value, and nothing is created at that path.
        QString program = path;
        if (setup == QLatin1String("nofolder"))
            program = folder.filePath(QStringLiteral("gone/tool"));
        else if (setup == QLatin1String("unknown"))
            program = QStringLiteral("no-such-program-anywhere");
        else if (setup == QLatin1String("empty"))
            program.clear();
        else if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        // Both rows write the same bytes, with no "#!" line. Only the execute permission differs,
        // so "noexec" is refused for its permissions and "garbage" for its content.
        if (setup == QLatin1String("noexec") || setup == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x01\x02 not a program\n");
            file.close();
            if (setup == QLatin1String("garbage"))
                QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }
        QCOMPARE(launchFailure(program), QStringLiteral("Can't open link:\n\n") + reason);
    }

    void reportWinExecError_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("out of resources") << 0 << "The operating system is out\nof memory or resources.";
        // The blank at the end belongs to the message and has to stay.
        QTest::newRow("sharing, trailing blank") << 26 << "A sharing violation occurred. ";
        QTest::newRow("last known") << 32 << "The specified dynamic-link library was not found.";
        // 32 is the highest code with a text of its own. Codes above it, and negative ones, get
        // the generic sentence with the number filled in.
        QTest::newRow("above the table") << 33 << "Unknown Error (33) occurred.";
        QTest::newRow("negative") << -7 << "Unknown Error (-7) occurred.";
    }

    void reportWinExecError()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        try {
            // Expected to throw for each code, 0 included; a plain return ends in QFAIL.
            HVUtil::ReportWinExecError(code);
            QFAIL("returned");
        } catch (const HVXException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Can't open link:\n\n") + reason);
        }
    }

    void openWebPageUsesTheDefaultBrowserFirst()
    {
        writeRecorder(binFolder() + QStringLiteral("/xdg-open"));
        writeRecorder(binFolder() + QStringLiteral("/firefox"));
        // The blank, quotes, semicolon and $( ) must reach the browser as one argument, with
        // nothing escaped or removed.
        const QString url = QStringLiteral("http://example.com/a b?x=1&y=$(id);z='q'");
        QVERIFY(HVUtil::OpenWebPage(url));
        const QString browser = binFolder() + QStringLiteral("/xdg-open");
        QCOMPARE(recordedCall(browser), QStringList({browser, url}));
        QVERIFY(!QFile::exists(binFolder() + QStringLiteral("/firefox.argv")));
        // The browser found is recorded for the next lookup.
        QString recorded;
        QCOMPARE(HVUtil::GetRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Halvery\\Browsers\\Default"), recorded),
                 ERROR_SUCCESS);
        QCOMPARE(recorded, browser);
    }

    void openWebPageFallsBackToAnotherBrowser()
    {
        const QString browser = binFolder() + QStringLiteral("/chromium");
        writeRecorder(browser);
        QVERIFY(HVUtil::OpenWebPage(QStringLiteral("https://example.org/")));
        QCOMPARE(recordedCall(browser), QStringList({browser, QStringLiteral("https://example.org/")}));
        // Although OpenWebPage has just started chromium, GetIEPath stays empty. So the fallback
        // browser was not recorded as the default, since GetIEPath returns a recorded browser that
        // is still installed.
        QCOMPARE(HVUtil::GetIEPath(), QString());
    }

    void recordedBrowserWinsWhileInstalled()
    {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(QStringLiteral("my browser"));
        writeRecorder(chosen);
        writeRecorder(binFolder() + QStringLiteral("/xdg-open"));
        // The chosen script lies outside the PATH folder, so only this entry can lead to it, ahead
        // of the xdg-open that is there as well.
        IsolatedSettings::put(HKEY_CURRENT_USER, QStringLiteral("Software\\Halvery\\Browsers\\Default"),
                              QStringLiteral("@"), chosen);
        QCOMPARE(HVUtil::GetIEPath(), chosen);
        // The entry now names a file that is gone. The lookup must notice this and go back to
        // searching PATH instead of returning the dead path.
        QFile::remove(chosen);
        QCOMPARE(HVUtil::GetIEPath(), binFolder() + QStringLiteral("/xdg-open"));
    }

    void openWebPageWithoutBrowser()
    {
        // Both lookups answer with an empty path when there is no browser; it is OpenWebPage that
        // turns this into an exception, with the same text as for a missing program.
        QCOMPARE(HVUtil::GetIEPath(), QString());
        QCOMPARE(HVUtil::GetNetscapePath(), QString());
        try {
            HVUtil::OpenWebPage(QStringLiteral("http://example.com/"));
            QFAIL("started without a browser");
        } catch (const HVXException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Can't open link:\n\nThe specified file was not found."));
        }
    }

private:
    QString binFolder() const { return m_bin.path() + QStringLiteral("/bin"); }

    // Not used by name: the tests call the static functions, while this object lives as long as
    // the test object.
    IsolatedSettings m_settings;
    QTemporaryDir m_bin;
    QByteArray m_savedPath;
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end, after the class is complete.
LEXARA_TEST(TestLaunch);
#include "tst_launch.moc"
