/*
 * Checks how the program starts and ends. Some tests create a CLexaraApp in this process, call
 * InitInstance, look at the log, the main window, the prompts and the bus name, and finish with
 * ExitInstance. Others run the built program through runProgram with folders of their own, where
 * the exit code, the error output and the written files count. The tests in this process share its
 * settings, its log file and the session bus, so each has to give back what it took before the
 * next one starts. A PromptScript, where used, is created before the application so that it
 * records messages from the first step on.
 */
#include "app/LexaraApp.h"
#include "app/look/ButtonIcons.h"
#include "editor/document/TextDocument.h"
#include "platform/automation/ServiceRegistration.h"
#include "platform/dom/ComError.h"
#include "platform/dom/ExternalReads.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Mail.h"
#include "platform/framework/PromptScript.h"
#include "preferences/LexaraPreferences.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "tools/database/DBCatalogsConfig.h"
#include "xmlutil/dom/HVXException.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QtTest>

namespace {

// The complete log of a successful start, in order. Tests compare the whole list, so a new start
// step needs its line here, and one test inserts a line by position.
const QStringList StartLines = {
    "Lexara Log Started",      "Loaded Preferences",
    "XML Editor Initialized",  "Automation Object Initialized",
    "INI file options loaded", "Main window initialized",
    "App. drag/drop enabled",  "Processing shell commands complete",
    "Help file loaded",        "MSXML version check complete",
};

// A log that cannot be opened gives an empty list, which no comparison with StartLines accepts.
// Empty parts are skipped, so the newline after the last line adds no entry.
QStringList logLines()
{
    QFile log(CLexaraApp::logFilePath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The splash is looked up by its object name among the top-level widgets. One that is already
// hidden but not yet deleted does not count.
bool splashShown()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget *w) { return w->objectName() == "SplashWindow" && w->isVisible(); });
}

// Asks the bus itself, so the answer is true whichever connection or process owns the name.
bool serviceOwned()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("Lexara.Application"));
}

// What remains of a finished run. exitCode is -1 when the program crashed or did not end in time,
// so neither can pass for the 0 or 1 the tests expect; errors then holds the standard error
// output, or "did not end" after a timeout.
struct Run
{
    int exitCode;
    QString errors;
};

enum class Drawing { Offscreen, NoDisplay };

// The program itself, with its data folder in the given place, drawing offscreen or without
// any display.
Run runProgram(const QStringList &arguments, const QString &dataHome, const QString &configHome = {},
               Drawing drawing = Drawing::Offscreen)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // Left empty, the program uses the same configuration folder as the tests themselves.
    if (!configHome.isEmpty())
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // All three go, or a run meant to have no display would still find the one of the session the
    // tests are started from. The offscreen case then sets its platform again.
    for (const QString &variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(variable);
    if (drawing == Drawing::Offscreen)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LEXARA_PROGRAM), arguments);
    // Two minutes at most. On a timeout the QProcess goes out of scope with the function, and its
    // destructor kills the program.
    if (!program.waitForFinished(120000))
        return {-1, QStringLiteral("did not end")};
    // The exit code has a meaning only after a normal exit, so a crash is reported as -1.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardError())};
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Each start's splash goes before the next start looks for one.
        QTRY_VERIFY_WITH_TIMEOUT(!splashShown(), 10000);
    }

    void plainStartWritesEveryStepAndOpensNoDocument()
    {
        fw::PromptScript prompts;
        // A previous start's log is emptied.
        QDir().mkpath(CLexaraApp::userDataFolder());
        QFile old(CLexaraApp::logFilePath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a line of an earlier start\n");
        old.close();

        CLexaraApp app({});
        // Construction alone sets no project folder; InitInstance makes it the current folder, as
        // checked below.
        QCOMPARE(app.GetProjectFolder(), QString());
        QVERIFY(app.InitInstance());
        QCOMPARE(logLines(), StartLines);
        QCOMPARE(app.GetProjectFolder(), QDir::currentPath());
        QVERIFY(app.arePreferencesLoaded());
        CMainFrame *frame = app.mainFrame();
        QVERIFY(frame && frame->isVisible());
        QVERIFY(frame->isMaximized());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Lexara Pro v4.0"));
        QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
        QVERIFY(splashShown());
        QVERIFY(serviceOwned());
        // The catalogs object exists after the start but has not read its file. The last check of
        // this test shows that ending the program does not create that file either.
        QVERIFY(!app.GetCatalogsConfig()->IsLoaded());
        QVERIFY(prompts.texts().isEmpty());
        // Icons have no comparison of their own, so both are drawn at 32 pixels and the images
        // compared.
        QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), look::programIcon().pixmap(32).toImage());

        // The window is closed before ExitInstance, which is the call that gives up the bus name.
        QVERIFY(frame->close());
        QCOMPARE(app.ExitInstance(), 0);
        QVERIFY(!serviceOwned());
        QVERIFY(!QFile::exists(app.GetCatalogsConfig()->filePath()));
    }

    // The stored network preference holds for every parse from the start; with the program it
    // goes.
    void networkReadsFollowThePreference()
    {
        // Stored through a separate record before the application exists, so InitInstance finds it
        // as a user's earlier choice.
        CLexaraPreferences stored;
        stored.Load();
        stored.m_bReadNetwork = true;
        stored.Save();
        {
            fw::PromptScript prompts;
            CLexaraApp app({});
            QVERIFY(app.InitInstance());
            QVERIFY(dom::networkReadsAllowed());
            QVERIFY(app.mainFrame()->close());
            app.ExitInstance();
        }
        // The inner block has ended, so the application object is destroyed by now and its
        // permission has to be gone with it.
        QVERIFY(!dom::networkReadsAllowed());
        // Put back because this class does not clear the settings between tests; later starts
        // would otherwise load the permission too.
        stored.m_bReadNetwork = false;
        stored.Save();
    }

    void fileOnTheCommandLineOpensInItsWindow_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind");
        QTest::newRow("css") << "style.css" << "CSS Document";
        // The extension picks the kind of document whatever its case, and an unknown one falls
        // back to XML.
        QTest::newRow("dtd in capitals") << "BOOK.DTD" << "DTD Document";
        QTest::newRow("xml, not well formed") << "book.xml" << "XML Document";
        QTest::newRow("unknown extension") << "book.data" << "XML Document";
    }

    void fileOnTheCommandLineOpensInItsWindow()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, kind);
        fw::PromptScript prompts;
        QTemporaryDir folder;
        QFile file(folder.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each row gets the same DTD line. As XML it is not well formed, yet the document has to
        // open in its window with no difference to the other kinds.
        file.write("<!ELEMENT book (#PCDATA)>\n");
        file.close();

        CLexaraApp app({file.fileName()});
        QVERIFY(app.InitInstance());
        const QList<fw::Document *> documents = app.docManager().documents();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()->docTemplate()->strings().regFileTypeName, kind);
        QCOMPARE(app.mainFrame()->windowTitle(), QStringLiteral("Lexara Pro v4.0 - ") + fileName);
        const QList<QMdiSubWindow *> windows = app.mainFrame()->mdiArea()->subWindowList();
        QCOMPARE(windows.size(), 1);
        // The whole area, not the editor's small size hint.
        const QSize area = app.mainFrame()->mdiArea()->viewport()->size();
        QCOMPARE(windows.first()->geometry(), QRect(QPoint(), area));
        QVERIFY(app.mainFrame()->close());
        QCOMPARE(app.ExitInstance(), 0);
    }

    void aFileThatCannotOpenIsReportedThenTheWindowShows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "/nonexistent/folder/style.css";
        // This path exists but is no file, so a check for existence alone would not catch it.
        QTest::newRow("a folder") << QDir::tempPath();
    }

    void aFileThatCannotOpenIsReportedThenTheWindowShows()
    {
        QFETCH(QString, path);
        fw::PromptScript prompts;
        CLexaraApp app({path});
        QVERIFY(app.InitInstance());
        // Exactly one message for the failed file. The start then goes on to its end, so the log
        // below equals that of a plain start.
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(app.mainFrame()->isVisible());
        QVERIFY(app.docManager().documents().isEmpty());
        QCOMPARE(logLines(), StartLines);
        QVERIFY(app.mainFrame()->close());
        QCOMPARE(app.ExitInstance(), 0);
    }

    void aMissingDataFolderIsOneMessageNamingIt()
    {
        fw::PromptScript prompts;
        const QByteArray saved = qgetenv("LEXARA_DATA_DIR");
        const QString missing = QDir::tempPath() + QStringLiteral("/no-lexara-data");
        qputenv("LEXARA_DATA_DIR", QFile::encodeName(missing));
        CLexaraApp app({});
        const bool started = app.InitInstance();
        // Restored before the first check, because a failing QVERIFY returns at once and the later
        // tests would then look for their data in the missing folder.
        qputenv("LEXARA_DATA_DIR", saved);
        QVERIFY(started);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().contains(missing), qPrintable(prompts.texts().first()));
        QVERIFY(app.mainFrame()->close());
        QCOMPARE(app.ExitInstance(), 0);
    }

    // One line instead of Qt's abort; registration still works without a display.
    void withoutADisplayOnlyRegistrationRuns()
    {
        QTemporaryDir homes;
        const Run start = runProgram({}, homes.filePath("data"), homes.filePath("config"), Drawing::NoDisplay);
        QCOMPARE(start.exitCode, 1);
        // No line break is left after trimming, so the message is a single line.
        QCOMPARE(start.errors.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY2(start.errors.contains(QStringLiteral("needs a graphical session")), qPrintable(start.errors));

        // The same folders as in the failed start above, so only the switch makes the difference.
        const Run registration = runProgram({QStringLiteral("-RegServer")}, homes.filePath("data"),
                                            homes.filePath("config"), Drawing::NoDisplay);
        QCOMPARE(registration.exitCode, 0);
        QVERIFY(QFile::exists(automation::ServiceRegistration::serviceFile(homes.filePath("data"))));
    }

    // Once the application exists, the command handlers' messages give the toolkit's texts.
    void toolkitErrorsShowTheirTexts()
    {
        fw::PromptScript prompts;
        CLexaraApp app({});
        // guarded() runs the function, catches the exception, shows its text as a message and
        // returns false. Creating the application is enough for this, as InitInstance is not
        // called here.
        QVERIFY(!fw::guarded([] { throw HVXException(QStringLiteral("lib failed")); }));
        // The message is built from the source and the description; the code E_FAIL does not
        // appear in it.
        QVERIFY(!fw::guarded([] { throw dom::ComError(E_FAIL, QStringLiteral("msxml"), QStringLiteral("no root")); }));
        QCOMPARE(prompts.texts(),
                 QStringList({"lib failed", "\n\tError source: msxml \n\tError description: no root \n"}));
    }

    void templatesAndSavedDtdFiles()
    {
        fw::PromptScript prompts;
        QTemporaryDir folder;
        const QString shared = folder.filePath("shared.dtd");
        const QString other = folder.filePath("other.dtd");
        for (const QString &path : {shared, other}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file declares an element named after itself, shared or other, so the text
            // "replaced" looked for below cannot come from either file.
            file.write("<!ELEMENT " + QFileInfo(path).baseName().toUtf8() + " EMPTY>\n");
        }
        // Started as automation, so no main window is shown and none has to be closed at the end.
        CLexaraApp app({QStringLiteral("-Automation")});
        QVERIFY(app.InitInstance());
        QCOMPARE(app.GetCssTemplate()->strings().filterExt, QStringLiteral(".css"));
        QCOMPARE(app.GetDtdTemplate()->strings().filterExt, QStringLiteral(".dtd"));
        // The folder lies below the user's runtime folder, which the environment names.
        QCOMPARE(app.GetTempFolder(), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/lexara"));
        // Copies attached to a mail go there too.
        QCOMPARE(fw::Mail::copyFolder(), app.GetTempFolder());
        QCOMPARE(app.GetXsdTemplateFolder(), app.GetAppFolder() + QStringLiteral("/Templates/Schema/W3Cxsd"));
        QVERIFY(QFileInfo::exists(app.GetDtdTemplateFolder() + QStringLiteral("/wml.dtd")));

        // Another window's save of a DTD file reloads the window showing that file.
        auto *shown = static_cast<tc::TextDocument *>(app.docManager().openDocumentFile(shared));
        auto *saver = static_cast<tc::TextDocument *>(app.docManager().openDocumentFile(other));
        QVERIFY(shown && saver);
        saver->buffer().setText(QStringLiteral("<!ELEMENT replaced EMPTY>\n"));
        // Saves the document opened from other.dtd under the path of shared.dtd. The first window
        // has to take over the new text by itself, and the empty prompt list below shows that no
        // reload question was asked.
        QVERIFY(saver->doSave(shared, true));
        QVERIFY(shown->buffer().text().contains(QStringLiteral("replaced")));
        QVERIFY(prompts.texts().isEmpty());

        // Closes both documents here, since this test has no frame window whose closing would do
        // it.
        app.docManager().closeAllDocuments();
        QCOMPARE(app.ExitInstance(), 0);
    }

    void aStartThatCannotWriteItsLogEndsAtOnce()
    {
        QTemporaryDir homes;
        // A file where the program's data folder should be.
        QVERIFY(QDir().mkpath(homes.filePath("data/Halvery")));
        QFile blocker(homes.filePath("data/Halvery/Lexara"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Run as a separate process, because this failure shows in the exit code and the error
        // output, and the folder for the data can be chosen freely.
        const Run run = runProgram({}, homes.filePath("data"), homes.filePath("config"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("Lexara.log")), qPrintable(run.errors));
        // Preferences that were never loaded are never written.
        QVERIFY(!QFileInfo::exists(homes.filePath("config/Halvery")));
    }

    void automationNeedsTheBusNameAUserStartDoesNot()
    {
        fw::PromptScript prompts;
        // A named connection is separate from the process's default one, so the bus treats it as
        // another owner, although it belongs to this same process.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        QVERIFY(other.interface()->registerService(QStringLiteral("Lexara.Application")).isValid());
        {
            CLexaraApp app({QStringLiteral("-Automation")});
            // With automation the bus name is the purpose of the start, so a name already taken
            // ends it, and ExitInstance reports 1.
            QVERIFY(!app.InitInstance());
            QCOMPARE(app.ExitInstance(), 1);
        }
        {
            CLexaraApp app({});
            QVERIFY(app.InitInstance());
            QStringList expected = StartLines;
            // Index 3 is behind "XML Editor Initialized" and before "Automation Object
            // Initialized". The other lines stay as they are, so the start only gains a line.
            expected.insert(3, QStringLiteral("Automation not available: another process owns Lexara.Application"));
            QCOMPARE(logLines(), expected);
            QVERIFY(app.mainFrame()->close());
            QCOMPARE(app.ExitInstance(), 0);
        }
        // Once the local object is gone as well, the connection closes and the bus frees the name
        // for the later tests.
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    void automationStartStaysHidden()
    {
        fw::PromptScript prompts;
        // A file that cannot be opened is passed as well; a hidden start must neither open a
        // document nor show a message, which the last check confirms.
        CLexaraApp app({QStringLiteral("-Automation"), QStringLiteral(LEXARA_TEST_DATA "/missing.xml")});
        QVERIFY(app.InitInstance());
        QCOMPARE(logLines(), StartLines);
        QVERIFY(!app.mainFrame()->isVisible());
        QVERIFY(app.docManager().documents().isEmpty());
        QVERIFY(!splashShown());
        QVERIFY(serviceOwned());

        // A client on its own connection reaches the factory, which makes its Application.
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusInterface factory(QStringLiteral("Lexara.Application"), QStringLiteral("/Lexara"),
                               QStringLiteral("Lexara.Auto.ClassFactory"), client);
        // Called asynchronously because the factory lives in this very thread: a blocking call
        // would stop the event loop that has to answer it. QTRY_VERIFY keeps the events running
        // until the reply is there. The same holds for GetAll below.
        QDBusPendingCallWatcher call(factory.asyncCall(QStringLiteral("CreateInstance")));
        QTRY_VERIFY(call.isFinished());
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        // The reply is the path of a new object, expected below "/Lexara/App".
        QVERIFY(QDBusPendingReply<QDBusObjectPath>(call).value().path().startsWith(QStringLiteral("/Lexara/App")));
        // Its interface answers for its properties (none yet) as Introspect lists it.
        QDBusInterface properties(QStringLiteral("Lexara.Application"), QStringLiteral("/Lexara"),
                                  QStringLiteral("org.freedesktop.DBus.Properties"), client);
        QDBusPendingCallWatcher getAll(
            properties.asyncCall(QStringLiteral("GetAll"), QStringLiteral("Lexara.Auto.ClassFactory")));
        QTRY_VERIFY(getAll.isFinished());
        QVERIFY2(!getAll.isError(), qPrintable(getAll.error().message()));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));

        // The window was never shown, so the program is ended without closing it first.
        QCOMPARE(app.ExitInstance(), 0);
        QVERIFY(!serviceOwned());
        QVERIFY(prompts.texts().isEmpty());
    }

    void registrationWritesAndRemovesTheServiceFiles()
    {
        QTemporaryDir dataHome;
        const QString service = automation::ServiceRegistration::serviceFile(dataHome.path());
        const QString factory = automation::ServiceRegistration::interfaceFolder(dataHome.path())
                                + QStringLiteral("/Lexara.Auto.ClassFactory.xml");

        // One slash form here and a lower-case dash form for the removal, so both spellings also
        // pass through the real program.
        const Run registered = runProgram({QStringLiteral("/RegServer")}, dataHome.path());
        QCOMPARE(registered.exitCode, 0);
        QFile file(service);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[D-BUS Service]\nName=Lexara.Application\n"));
        // The bus starts the program from a folder of its own choosing, so Exec must hold the
        // absolute path. "-Automation" behind it makes such a start a hidden one.
        QVERIFY(text.contains("Exec=\"" + QFileInfo(QStringLiteral(LEXARA_PROGRAM)).absoluteFilePath().toUtf8()
                              + "\" -Automation\n"));
        QVERIFY(QFile::exists(factory));

        QCOMPARE(runProgram({QStringLiteral("-unregserver")}, dataHome.path()).exitCode, 0);
        QVERIFY(!QFile::exists(service));
        // The interface descriptions stay, as a type library stays registered.
        QVERIFY(QFile::exists(factory));
    }

    void failedRegistrationSaysSoAndEndsWithAFailure()
    {
        QTemporaryDir dataHome;
        // A file where the bus's folder should be: no folder can be made below it.
        QFile file(dataHome.path() + QStringLiteral("/dbus-1"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // No graphical failure can mix in, as this run draws offscreen; the exit code 1 comes from
        // the service folder that cannot be made.
        const Run run = runProgram({QStringLiteral("-RegServer")}, dataHome.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("Lexara Component Registration Failed")), qPrintable(run.errors));
    }

    void execServiceQuotesThePath()
    {
        // The path holds both a blank and quotation marks. The outer quotes keep the blank from
        // splitting it, and each inner quote gets a backslash, so "lexara" is written as
        // \"lexara\".
        QCOMPARE(automation::ServiceRegistration::serviceFileText(QStringLiteral("/opt/my \"lexara\"/lexara")),
                 QByteArray("[D-BUS Service]\nName=Lexara.Application\nExec=\"/opt/my \\\"lexara\\\"/lexara\" "
                            "-Automation\n"));
    }
};

LEXARA_TEST(TestStartup);

#include "tst_startup.moc"
