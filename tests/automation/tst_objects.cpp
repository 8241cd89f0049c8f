#include "app/LexaraApp.h"
#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainFrame.h"
#include "automation/DocumentView.h"
#include "automation/ObjectModel.h"
#include "documents/CLexaraDoc.h"
#include "documents/CMainDTDDocument.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/PromptScript.h"
#include "tests/automation/ScriptClient.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "views/source/CSourceView.h"
#include "views/tree/CLexaraTreeView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

// The editor runs in this process on the test's session bus; every scenario is a client
// script in a process of its own, as a user's script would be. After each, the objects it
// held are gone again.
class TestAutomationObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<CLexaraApp>(QStringList{});
        QVERIFY(m_app->InitInstance());
        QVERIFY(m_app->automationServer().isRegistered());
        // A folder nobody may write into, for a path set there.
        const QString locked = m_work.path() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    // Each test starts without documents; nothing of them is saved.
    void init()
    {
        for (fw::Document *document : m_app->docManager().documents())
            document->onCloseDocument();
    }

    void cleanupTestCase()
    {
        m_app->ExitInstance();
        m_app.reset();
    }

    void clientScenarios_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("messages");
        const QString invalidConnection = QStringLiteral("Error: Invalid database connection");
        // clang-format off
        QTest::newRow("application") << "application" << QStringList();
        // The missing file says so; CloseAll asks about the two new documents, which are modified.
        QTest::newRow("documents") << "documents"
                                   << QStringList{QStringLiteral("Cannot open the file %1/missing.xml: it does not exist")
                                                      .arg(m_work.path()),
                                                  QStringLiteral("Cannot open the file %1/missing.xsd: it does not exist")
                                                      .arg(m_work.path()),
                                                  QStringLiteral("Save changes to Lexara1?"),
                                                  QStringLiteral("Save changes to " LEXARA_TEST_DATA
                                                                 "/automation/order.xml?")};
        QTest::newRow("document") << "document" << QStringList();
        QTest::newRow("grid rows") << "grid_rows" << QStringList();
        QTest::newRow("DOM edits") << "dom_edit" << QStringList();
        QTest::newRow("DOM namespaces and refusals") << "dom_namespaces" << QStringList();
        QTest::newRow("the bus after a big message") << "big_message" << QStringList();
        QTest::newRow("view switches") << "view_switches" << QStringList();
        QTest::newRow("huge geometry") << "huge_geometry" << QStringList();
        // A DTD is no XML document: its window opens at the source tab, after the loading messages.
        QTest::newRow("open a DTD a document names")
            << "open_named_dtd"
            << QStringList{QStringLiteral("Error in XML data:\n\nLine No. = 1\nPosition = 2\nStartTag: invalid element name"),
                           QStringLiteral("Invalid document, cannot open in Treeview. Edit the document in Sourceview")};
        QTest::newRow("panes") << "panes" << QStringList();
        QTest::newRow("import database") << "import_database" << QStringList{invalidConnection, invalidConnection};
        QTest::newRow("user closes a held document") << "user_closes_held_document" << QStringList();
        QTest::newRow("release") << "release" << QStringList();
        QTest::newRow("disconnect mid-sequence") << "disconnect_mid_sequence" << QStringList();
        QTest::newRow("close during a rebuild") << "close_during_rebuild" << QStringList();
        QTest::newRow("leave during a rebuild") << "leave_during_rebuild" << QStringList();
        QTest::newRow("introspection") << "introspection" << QStringList();
        // clang-format on
    }

    void clientScenarios()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, messages);
        // Questions are answered No: nothing is saved.
        fw::PromptScript prompts(QList<fw::Prompt::Answer>(messages.size(), fw::Prompt::Answer::No));
        const int objectsBefore = m_app->automationObjects()->objectCount();
        int pause = 0;
        const ScriptRun run = runClientScript(QStringLiteral("objects.py"),
                                              {scenario, QStringLiteral(LEXARA_TEST_DATA "/automation"), m_work.path()},
                                              [&] { userStep(scenario, pause++); });
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QTRY_COMPARE(m_app->automationObjects()->objectCount(), objectsBefore);
        QCOMPARE(prompts.texts().join(QLatin1Char('|')), messages.join(QLatin1Char('|')));
        m_app->mainFrame()->CloseAllDocuments();
    }

    // Closed by the user while a client holds objects, the editor asks its questions (Cancel
    // keeps it as it was), then runs on hidden and ends once the client lets go, without asking
    // again.
    void userClosesWindowWhileHeld()
    {
        CMainFrame &frame = *m_app->mainFrame();
        frame.show();
        fw::PromptScript prompts({fw::Prompt::Answer::Cancel, fw::Prompt::Answer::No});
        int pauses = 0;
        const ScriptRun run = runClientScript(
            QStringLiteral("objects.py"),
            {QStringLiteral("user_closes_window"), QStringLiteral(LEXARA_TEST_DATA "/automation"), m_work.path()}, [&] {
                frame.close();
                QCOMPARE(frame.isVisible(), ++pauses == 1);
                QCOMPARE(m_app->docManager().documents().size(), 2);
            });
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(pauses, 2);
        QTRY_VERIFY(m_app->docManager().documents().isEmpty());
        // One question for the new document at each close, none when the program ends.
        const QStringList asked = prompts.texts();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first(), asked.last());
        QVERIFY2(asked.first().startsWith(QStringLiteral("Save changes to Lexara")), qPrintable(asked.first()));
        QVERIFY(!frame.isVisible());
    }

    // Exit works in every state: after a database import the user cancelled, and while the user
    // has the import wizard open, which it closes.
    void exitAfterImport()
    {
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("books"));
            database.setDatabaseName(m_work.filePath(QStringLiteral("books.db")));
            QVERIFY(database.open());
            QVERIFY(QSqlQuery(database).exec(QStringLiteral("CREATE TABLE books (title TEXT)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("books"));
        CMainFrame &frame = *m_app->mainFrame();
        const auto wizard = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto found = std::find_if(windows.begin(), windows.end(), [](const QWidget *window) {
                return window->isVisible() && window->windowTitle() == QStringLiteral("Import Database Recordset");
            });
            return found == windows.end() ? nullptr : *found;
        };
        // The user presses Escape in the first wizard.
        QTimer escape;
        connect(&escape, &QTimer::timeout, [&] {
            if (QWidget *open = wizard())
                QTest::keyClick(open, Qt::Key_Escape);
        });
        escape.start(100);
        fw::PromptScript prompts({fw::Prompt::Answer::No});
        int pauses = 0;
        const ScriptRun run = runClientScript(
            QStringLiteral("objects.py"), {QStringLiteral("exit_after_import"), m_work.path(), m_work.path()}, [&] {
                switch (pauses++) {
                case 0:
                    escape.stop();
                    QTimer::singleShot(0, &frame, [&frame] { frame.OnImportDatabase(); });
                    break;
                case 1: {
                    const bool exited = QTest::qWaitFor([&] { return !frame.isVisible(); });
                    QWidget *left = wizard();
                    // A wizard left open would hold this test up for ever.
                    if (left)
                        left->close();
                    QVERIFY(exited && !left);
                    break;
                }
                }
            });
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(pauses, 2);
        // The client's new document is asked about once, at the exit.
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().startsWith(QStringLiteral("Save changes to Lexara")),
                 qPrintable(prompts.texts().first()));
    }

    // An exit asked for while long work runs (a load, a rebuild) waits for it to end, then asks.
    void exitDuringLongWork()
    {
        CMainFrame &frame = *m_app->mainFrame();
        fw::PromptScript prompts({fw::Prompt::Answer::No});
        std::optional<fw::LongWork> work;
        int pauses = 0;
        const ScriptRun run = runClientScript(
            QStringLiteral("objects.py"), {QStringLiteral("exit_during_long_work"), m_work.path(), m_work.path()}, [&] {
                if (pauses++ == 0) {
                    work.emplace(QStringLiteral("Loading document..."));
                    QTimer::singleShot(500, &frame, [&] {
                        QVERIFY(frame.isVisible());
                        work.reset();
                    });
                    return;
                }
                QTRY_VERIFY(!frame.isVisible());
            });
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(pauses, 2);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().startsWith(QStringLiteral("Save changes to Lexara")),
                 qPrintable(prompts.texts().first()));
    }

    // Last: the editor's window closes.
    void exitMenuReplacement()
    {
        fw::PromptScript prompts;
        CMainFrame &frame = *m_app->mainFrame();
        QWidget *menu = nullptr;
        int position = -1;
        const ScriptRun run = runClientScript(
            QStringLiteral("objects.py"), {QStringLiteral("exit_menu"), m_work.path(), m_work.path()}, [&] {
                QVERIFY(!CMainFrame::FindMenuItem(frame.menuBar(), fw::cmd::AppExit, menu, position));
                QVERIFY(CMainFrame::FindMenuItem(frame.menuBar(), app::cmd::ExitReplacement, menu, position));
                // One replacement item, the latest text, at the end of Exit's menu.
                QCOMPARE(position, menu->actions().size() - 1);
                QAction *item = menu->actions().last();
                QCOMPARE(item->text(), QStringLiteral("Hide Lexara"));
                const QList<QAction *> items = menu->actions();
                QVERIFY(std::none_of(items.begin(), items.end(),
                                     [](QAction *action) { return action->text() == QStringLiteral("Back to work"); }));
                item->trigger();
                QVERIFY(!frame.isVisible());
                frame.show();
            });
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(CMainFrame::FindMenuItem(frame.menuBar(), fw::cmd::AppExit, menu, position));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Exit"));
        QVERIFY(!CMainFrame::FindMenuItem(frame.menuBar(), app::cmd::ExitReplacement, menu, position));
        // The exit runs once the call has its answer.
        QTRY_VERIFY(!frame.isVisible());
    }

private:
    // What the user does in the editor, or sees, while a scenario waits.
    void userStep(const QString &scenario, int pause)
    {
        if (scenario == QStringLiteral("dom_edit"))
            return domEditStep(pause);
        if (scenario == QStringLiteral("huge_geometry"))
            return onScreenStep();
        if (scenario == QStringLiteral("view_switches")) {
            auto *doc = qobject_cast<CLexaraDoc *>(openDocument(QStringLiteral("a.xml")));
            QVERIFY(doc);
            viewOf<CSourceView>(*doc)->setText(pause == 0 ? QStringLiteral("<a>one") : QStringLiteral("<a>two</a>"));
            return;
        }
        if (scenario == QStringLiteral("open_named_dtd")) {
            // The DTD the document names, in its own window.
            QTRY_VERIFY(qobject_cast<CMainDTDDocument *>(openDocument(QStringLiteral("note.dtd"))));
            return;
        }
        const bool grid = scenario == QStringLiteral("grid_rows");
        const QString name = grid ? QStringLiteral("attributes.xml") : QStringLiteral("a.xml");
        for (fw::Document *document : m_app->docManager().documents()) {
            if (QFileInfo(document->pathName()).fileName() != name)
                continue;
            if (!grid) {
                document->onFileClose();
                return;
            }
            for (fw::View *view : document->views()) {
                if (auto *tree = dynamic_cast<CLexaraTreeView *>(view))
                    QVERIFY(tree->GetRootItem().GetChild().Select() || tree->GetRootItem().Select());
            }
        }
    }

    // The views of the edited catalog: the tree, then the source tab, where the user types.
    void domEditStep(int pause)
    {
        auto *doc = qobject_cast<CLexaraDoc *>(openDocument(QStringLiteral("catalog.xml")));
        QVERIFY(doc);
        auto *tree = viewOf<CLexaraTreeView>(*doc);
        auto *source = viewOf<CSourceView>(*doc);
        switch (pause) {
        case 0: QTRY_VERIFY(treeShows(*tree, QStringLiteral("note"))); break;
        case 1:
            QTRY_VERIFY(source->text().contains(QStringLiteral("<note>added &amp; more</note>")));
            source->setText(source->text().replace(QStringLiteral("added &amp; more"), QStringLiteral("typed")));
            QVERIFY(doc->IsContentChanged());
            break;
        case 2:
            QTRY_VERIFY(source->text().contains(QStringLiteral("n=\"2\"")));
            QVERIFY(source->text().contains(QStringLiteral("<note>typed</note>")));
            QVERIFY(treeShows(*tree, QStringLiteral("note")));
            break;
        }
    }

    // The main window lies within the screen as far as its minimum size lets it, whatever place
    // the client asked for.
    void onScreenStep()
    {
        CMainFrame &frame = *m_app->mainFrame();
        QVERIFY(frame.isVisible());
        const QRect available = frame.screen()->availableGeometry();
        const QRect placed = frame.frameGeometry();
        const QString where = QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                  .arg(placed.x())
                                  .arg(placed.y())
                                  .arg(placed.width())
                                  .arg(placed.height())
                                  .arg(available.width())
                                  .arg(available.height());
        QVERIFY2(placed.left() >= available.left() && placed.top() >= available.top(), qPrintable(where));
        QVERIFY2(placed.right() <= available.right() || placed.left() == available.left(), qPrintable(where));
        QVERIFY2(placed.bottom() <= available.bottom() || placed.top() == available.top(), qPrintable(where));
    }

    fw::Document *openDocument(const QString &fileName) const
    {
        for (fw::Document *document : m_app->docManager().documents()) {
            if (QFileInfo(document->pathName()).fileName() == fileName)
                return document;
        }
        return nullptr;
    }

    // An item of the tree stands for an element of that name in the document's DOM as it is.
    static bool treeShows(CLexaraTreeView &tree, const QString &name)
    {
        const dom::DocumentPtr dom = tree.GetDocument()->GetDom();
        QList<CTreeCursor> items{tree.GetRootItem()};
        while (!items.isEmpty()) {
            const CTreeCursor item = items.takeFirst();
            const dom::NodePtr node = item.GetNode();
            if (node && node->nodeName() == name && node->tree() == dom->store())
                return true;
            for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
                items.append(child);
        }
        return false;
    }

    QTemporaryDir m_work;
    std::unique_ptr<CLexaraApp> m_app;
};

LEXARA_TEST(TestAutomationObjects);

#include "tst_objects.moc"
