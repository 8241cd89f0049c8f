/*
 * Drives the program's main frame with CSS and DTD documents open in it and checks what a user
 * would see: which commands are enabled, what the title says, where windows open and which
 * messages appear. The tests build a Windows fixture, open files through openView, then trigger
 * command actions or send key events and read back the view, the disk or the recorded prompts.
 * ProgramOnPath changes the PATH of the whole process, so it is created just before the command
 * that needs it and puts the old value back when it goes out of scope.
 */
#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/look/ButtonIcons.h"
#include "preferences/LexaraPreferences.h"
#include "editor/view/FindDialog.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/Mail.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"
#include "tests/views/DocumentsFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QtTest>

namespace {

// The CSS and DTD windows in the program's main frame, which is shown.
struct Windows : DocumentsFixture
{
    // The frame gets its size and is shown before a document opens, because one test compares
    // window positions with the area's viewport and another waits for the frame to become the
    // active window.
    Windows()
    {
        frame.resize(1000, 700);
        frame.show();
    }
    // A destructor body runs before the members are destroyed, so the documents close while the
    // frame, the preferences and the prompt script still exist.
    ~Windows() { manager->closeAllDocuments(); }

    QAction *action(fw::CommandId id) { return frame.commands().action(id); }
    // Runs the command update before reading the action, so the answer reflects the edit or undo
    // the test has just made and not an earlier state.
    bool enabled(fw::CommandId id)
    {
        frame.commands().updateAll();
        return action(id)->isEnabled();
    }
    TextFileView *openView(const QString &name, const QByteArray &text = "p { color: red }\n")
    {
        return viewOf<TextFileView>(open(write(name, text)));
    }

    // Members are built in this order and destroyed in reverse: preferences must exist when the
    // frame's initialiser uses it, and both it and the prompt script outlive the frame.
    fw::PromptScript prompts;
    CLexaraPreferences preferences;
    CMainFrame frame{*manager, preferences};
};

// Finds a button by the command id kept in its action's data, and gives null when the bar has
// none. An action without data reads as 0, so it could match only an id of 0.
QAction *toolBarButton(CMainFrame &frame, fw::CommandId bar, fw::CommandId id)
{
    for (QAction *action : frame.toolBar(bar)->actions()) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// A folder holding one program of that name which ends with the status given, put first on
// the search path while this lives.
class ProgramOnPath
{
public:
    // A status of zero or more writes a shell script, so 3 gives one that runs "exit 3". A
    // negative status leaves the folder empty and stands for a program that is not installed.
    ProgramOnPath(const QString &name, int exitStatus) : m_savedPath(qgetenv("PATH"))
    {
        if (exitStatus >= 0) {
            QFile program(m_folder.filePath(name));
            program.open(QIODevice::WriteOnly);
            program.write("#!/bin/sh\nexit " + QByteArray::number(exitStatus) + "\n");
            // Closing flushes the script and gives up the write handle; Linux refuses to execute a
            // file that is still open for writing.
            program.close();
            // A newly written file has no execute permission, and without it the script could not
            // be started.
            program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        }
        // Without the program the folder stands alone, so the system's copy is not found.
        qputenv("PATH", exitStatus >= 0 ? QFile::encodeName(m_folder.path()) + ":" + m_savedPath
                                        : QFile::encodeName(m_folder.path()));
    }
    ~ProgramOnPath() { qputenv("PATH", m_savedPath); }

private:
    QTemporaryDir m_folder;
    QByteArray m_savedPath;
};

} // namespace

class TestTextWindows : public QObject
{
    Q_OBJECT

private slots:
    void editCommandsReachTheTextView_data()
    {
        // Both kinds of file go through the same checks. openView gives them the same default
        // text, so one literal serves for the comparison after the undo.
        QTest::addColumn<QString>("name");
        QTest::newRow("css") << "style.css";
        QTest::newRow("dtd") << "book.dtd";
    }

    // In the menu and on the tool bar, with a selection and something to undo.
    void editCommandsReachTheTextView()
    {
        QFETCH(QString, name);
        Windows w;
        TextFileView *view = w.openView(name);
        QVERIFY(view);
        // Typing x at the very start gives "xp { color: red }" and something to undo; selecting
        // columns 0 to 1 then gives Cut and Copy something to work on.
        view->setCursorPosition(0, 0);
        QTest::keyClicks(view, QStringLiteral("x"));
        view->setSelection(0, 0, 0, 1);
        for (fw::CommandId id :
             {fw::cmd::EditUndo, fw::cmd::EditCut, fw::cmd::EditCopy, fw::cmd::EditSelectAll, fw::cmd::EditFind,
              fw::cmd::EditReplace, app::cmd::GoTo, fw::cmd::FilePrint, app::cmd::SaveAll})
            QVERIFY2(w.enabled(id), qPrintable(QString::number(id)));
        QVERIFY(!w.enabled(fw::cmd::EditRedo));

        QAction *undo = toolBarButton(w.frame, app::cmd::ToolBarStandard, fw::cmd::EditUndo);
        QVERIFY(undo);
        undo->trigger();
        QCOMPARE(view->text(), QStringLiteral("p { color: red }\n"));
        QVERIFY(w.enabled(fw::cmd::EditRedo));

        // No dialog may exist yet, so that the single one counted after the trigger is known to
        // come from the command.
        QVERIFY(view->findChildren<tc::FindDialog *>().isEmpty());
        w.action(fw::cmd::EditFind)->trigger();
        QCOMPARE(view->findChildren<tc::FindDialog *>().size(), 1);
    }

    void findKeyOpensTheFindDialog()
    {
        Windows w;
        TextFileView *view = w.openView(QStringLiteral("style.css"));
        // A window shortcut fires only in the active window, so the test waits for that and sets
        // the focus before it sends Ctrl+F.
        QVERIFY(QTest::qWaitForWindowActive(&w.frame));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(view->findChildren<tc::FindDialog *>().size(), 1);
    }

    void saveAllSavesTheModifiedDocumentsOnly()
    {
        Windows w;
        TextFileView *changed = w.openView(QStringLiteral("changed.css"));
        TextFileView *same = w.openView(QStringLiteral("same.dtd"), "<!ELEMENT a EMPTY>");
        QVERIFY(changed && same);
        const QString samePath = same->GetDocument()->pathName();
        QFile::remove(samePath); // a save would bring it back
        changed->setCursorPosition(0, 0);
        QTest::keyClicks(changed, QStringLiteral("h1, "));
        w.action(app::cmd::SaveAll)->trigger();
        QCOMPARE(DocumentsFixture::read(changed->GetDocument()->pathName()), QByteArray("h1, p { color: red }\n"));
        QVERIFY(!changed->GetDocument()->isModified());
        QVERIFY(!QFile::exists(samePath));
    }

    // Qt's maximised window adds " - [name]" to the frame's title; the frame keeps its own.
    void maximisedWindowNamesItsDocumentOnce()
    {
        Windows w;
        w.openView(QStringLiteral("first.css"));
        const QString title = w.frame.windowTitle();
        QCOMPARE(title, QStringLiteral("Lexara Pro v4.0 - first.css"));
        w.frame.mdiArea()->activeSubWindow()->showMaximized();
        QCOMPARE(w.frame.windowTitle(), title);
        // The second document opens while the first is maximised, so the title has to follow the
        // active document in that state as well.
        w.openView(QStringLiteral("second.css"));
        QCOMPARE(w.frame.windowTitle(), QStringLiteral("Lexara Pro v4.0 - second.css"));
        w.frame.mdiArea()->activeSubWindow()->showNormal();
        QCOMPARE(w.frame.windowTitle(), QStringLiteral("Lexara Pro v4.0 - second.css"));
    }

    void windowsOpenInsideTheAreaWithTheDocumentIcon()
    {
        Windows w;
        for (const char *name : {"one.css", "two.css", "three.dtd"})
            QVERIFY(w.openView(QString::fromLatin1(name)));
        const QRect area = w.frame.mdiArea()->viewport()->rect();
        // Rendered pixels are compared, which would also match for two separate but equal icons.
        // The cache key check at the end is the one that demands a shared icon.
        const QImage documentIcon = look::documentIcon().pixmap(16).toImage();
        for (QMdiSubWindow *window : w.frame.mdiArea()->subWindowList()) {
            // A sub-window's geometry is relative to the viewport, so it can be compared directly
            // with the viewport's own rectangle.
            QVERIFY2(area.contains(window->geometry()), qPrintable(window->windowTitle()));
            QCOMPARE(window->windowIcon().pixmap(16).toImage(), documentIcon);
        }
        // One icon for all: a new one per window would put its pictures in the pixmap cache
        // again each time a document opens.
        const QList<QMdiSubWindow *> windows = w.frame.mdiArea()->subWindowList();
        QCOMPARE(windows.first()->windowIcon().cacheKey(), windows.last()->windowIcon().cacheKey());
    }

    void desktopHelpersThatFailAreReported_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("message");
        // The rows are built before the fixture's temporary folder exists, so "<folder>" holds its
        // place until the test knows the path.
        const QString noBrowser = "The help page <folder>/index.html could not be shown";
        const QString noMail = "The mail program could not be started";
        // Status 3 is a helper that starts and then fails, while -1 is one that cannot be found.
        // Both ways of failing must end in the same message.
        QTest::newRow("help, no browser set up") << "xdg-open" << 3 << noBrowser;
        QTest::newRow("help, no xdg-open") << "xdg-open" << -1 << noBrowser;
        QTest::newRow("mail, no mail program set up") << "xdg-email" << 3 << noMail;
        QTest::newRow("mail, no xdg-email") << "xdg-email" << -1 << noMail;
    }

    void desktopHelpersThatFailAreReported()
    {
        QFETCH(QString, program);
        QFETCH(int, exitStatus);
        QFETCH(QString, message);
        Windows w;
        w.frame.setHelpFolder(w.dir.path());
        w.openView(QStringLiteral("style.css"));
        ProgramOnPath helper(program, exitStatus);
        w.action(program == "xdg-open" ? app::cmd::HelpContents : fw::cmd::FileSendMail)->trigger();
        // The failure may be noticed only after the trigger has returned, so this keeps the event
        // loop running until the prompt is recorded or the time is up. The changed PATH stays in
        // force meanwhile.
        QTRY_COMPARE(w.prompts.texts().size(), 1);
        QVERIFY2(w.prompts.texts().first().startsWith(message.replace("<folder>", w.dir.path())),
                 qPrintable(w.prompts.texts().first()));
    }
};

// The .moc file included below holds the meta-object code of the class and needs its full
// definition, so it has to come after it.
LEXARA_TEST(TestTextWindows);

#include "tst_textwindows.moc"
