/*
 * Drives a CMainFrame directly and checks its tool bars, menus, dock panes, status text, help page
 * lookup and window tabs. Each test builds its own Frame, so what one test does to bars or menus
 * is gone before the next. What outlives a frame is the bar state that closing it writes to the
 * profile settings under barStateKey(); the tests that depend on that state remove the key before
 * they start. Commands, tool bars and menu items are addressed by number, and the check marks of
 * commands are read after updateAll().
 */
#include "app/frame/LexaraMainFrame.h"
#include "app/frame/ToolBars.h"
#include "app/look/ButtonIcons.h"
#include "app/look/MDIWindowTabs.h"
#include "app/panes/CProjectFolderBar.h"
#include "app/panes/CProjectFolderTree.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/ProfileSettings.h"
#include "preferences/LexaraPreferences.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

namespace {

struct Frame
{
    explicit Frame(const CLexaraPreferences &preferences = {}) : frame(manager, preferences) {}
    // The manager has to stay declared before the frame: members are built in this order and
    // destroyed in reverse, and the frame's constructor is handed the manager.
    fw::DocManager manager;
    CMainFrame frame;
};

// The text has to match in full, with its ampersand. The result is null both when nothing matches
// and when the matching action opens no menu.
QMenu *topMenu(CMainFrame &frame, const QString &text)
{
    for (QAction *action : frame.menuBar()->actions()) {
        if (action->text() == text)
            return action->menu();
    }
    return nullptr;
}

// The label is found by its object name, so the frame has to keep calling it MessagePane.
QString messagePane(CMainFrame &frame)
{
    return frame.findChild<QLabel *>(QStringLiteral("MessagePane"))->text();
}

} // namespace

class TestMainFrame : public QObject
{
    Q_OBJECT

private slots:
    void toolBarsStartInTwoRows()
    {
        Frame f;
        // The two lists run in parallel: index 3 pairs 32925 with XMLTools. A bar added to one
        // needs its title at the same index in the other.
        const QList<fw::CommandId> order = {32904, 32905, 32924, 32925, 32950};
        const QStringList titles = {"Standard", "TextView", "TreeView", "XMLTools", "Entity"};
        for (int i = 0; i < order.size(); ++i) {
            QToolBar *bar = f.frame.toolBar(order.at(i));
            QVERIFY(bar);
            QCOMPARE(bar->windowTitle(), titles.at(i));
            QCOMPARE(f.frame.toolBarArea(bar), Qt::TopToolBarArea);
            // Only XMLTools starts a new row.
            QCOMPARE(f.frame.toolBarBreak(bar), order.at(i) == 32925);
        }
        const QList<QAction *> entity = f.frame.toolBar(32950)->actions();
        // The count covers all actions of the bar. Each button's command id sits in its action's
        // data(), which is how the first one is recognised.
        QCOMPARE(entity.size(), 5);
        QCOMPARE(entity.first()->data().toInt(), 32951);
    }

    // No button is left as words: each shows the theme's icon or the program's own.
    void everyToolBarButtonShowsAPicture()
    {
        Frame f;
        for (const toolbars::Bar &bar : toolbars::bars()) {
            for (const toolbars::Button &button : bar.buttons) {
                // Entries with id 0 are passed over, for they have no command whose action could
                // be looked up.
                if (button.id == 0)
                    continue;
                // The file is checked apart from the icon: where the theme supplies a picture, the
                // icon check below would pass even with the program's own file absent.
                QVERIFY2(QFile::exists(look::ownIconPath(button.ownIcon)), qPrintable(button.label));
                const QIcon icon = f.frame.commands().action(button.id)->icon();
                // An icon object can exist and still draw nothing, so it is rendered at 16 by 16
                // before it counts as a picture.
                QVERIFY2(!icon.pixmap(16, 16).isNull(), qPrintable(button.label));
            }
        }
    }

    void documentWindowsGetTabs()
    {
        Frame f;
        // Without this the next check would prove nothing, since a child of a hidden window is
        // never visible.
        f.frame.show();
        QVERIFY(!f.frame.GetMdiTabs()->isVisible());
        QMdiSubWindow *window = f.frame.mdiArea()->addSubWindow(new QWidget);
        window->setWindowTitle(QStringLiteral("a.xml"));
        window->show();
        // Nothing waits for events here, so the tab has to exist, with its title, as soon as
        // show() has returned.
        QCOMPARE(f.frame.GetMdiTabs()->count(), 1);
        QCOMPARE(f.frame.GetMdiTabs()->tabText(0), QStringLiteral("a.xml"));
        QVERIFY(f.frame.GetMdiTabs()->isVisible());
    }

    // A first start gives the project pane room for its rows, not two of them.
    void projectPaneShowsItsRows()
    {
        // A state left by an earlier frame would decide the pane's size, and this would no longer
        // be a first start.
        fw::profileSettings()->remove(CMainFrame::barStateKey());
        Frame f;
        // The size is fixed before showing, so the height the pane gets does not hang on a default
        // window size.
        f.frame.resize(1000, 700);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        const QTreeWidget *tree = f.frame.GetProjectFolderBar()->GetFolderTree();
        // Measuring a real row makes the limit follow the font: rows of 18 pixels ask for a
        // viewport of at least 180. The tree needs at least one top-level item for this.
        const int rowHeight = tree->visualItemRect(tree->topLevelItem(0)).height();
        QVERIFY2(tree->viewport()->height() >= 10 * rowHeight, qPrintable(QString::number(tree->viewport()->height())));
    }

    void panesFollowThePreferences_data()
    {
        QTest::addColumn<bool>("projectFolder");
        QTest::addColumn<bool>("dtdElements");
        QTest::newRow("both") << true << true;
        QTest::newRow("only DTD elements") << false << true;
        QTest::newRow("none") << false << false;
    }

    void panesFollowThePreferences()
    {
        QFETCH(bool, projectFolder);
        QFETCH(bool, dtdElements);
        CLexaraPreferences preferences;
        preferences.m_bShowProjectFolder = projectFolder;
        preferences.m_bShowDTDElements = dtdElements;
        Frame f(preferences);
        f.frame.show();
        // The FTP and special character panes are expected hidden in every row, since neither of
        // the two preferences set here concerns them.
        const QList<std::tuple<QDockWidget *, QString, bool>> panes = {
            {f.frame.GetProjectFolderBar(), "Project Files", projectFolder},
            {f.frame.GetFtpBar(), "FTP Folder", false},
            {f.frame.GetDtdElementBar(), "DTD Elements Folder", dtdElements},
            {f.frame.GetEntityBar(), "XML Special Characters", false},
        };
        for (const auto &[pane, title, visible] : panes) {
            QCOMPARE(pane->windowTitle(), title);
            QCOMPARE(f.frame.dockWidgetArea(pane), Qt::LeftDockWidgetArea);
            QCOMPARE(pane->isVisible(), visible);
        }
        // Asks for the opposite of the start state, so the row "both" tests hiding and the other
        // two test showing.
        f.frame.ShowProjectFolderBar(!projectFolder);
        QCOMPARE(f.frame.GetProjectFolderBar()->isVisible(), !projectFolder);
    }

    void toggleCommandsShowAndCheck()
    {
        Frame f;
        f.frame.show();
        QAction *folderView = f.frame.commands().action(32876);
        f.frame.commands().updateAll();
        QVERIFY(folderView->isEnabled());
        QVERIFY(folderView->isChecked());
        folderView->trigger();
        QVERIFY(!f.frame.GetProjectFolderBar()->isVisible());
        // The pane reacts to the trigger at once, but the check mark is read only after another
        // updateAll(), which brings the actions in line with the frame.
        f.frame.commands().updateAll();
        QVERIFY(!folderView->isChecked());

        // One number serves as both the command id and the key for toolBar(), so 32905 hides the
        // bar of the same id.
        f.frame.commands().action(32905)->trigger();
        QVERIFY(f.frame.toolBar(32905)->isHidden());
    }

    void commandsOfLaterWorkStayVisibleButDisabled()
    {
        Frame f;
        f.frame.commands().updateAll();
        QWidget *holder = nullptr;
        int position = -1;
        for (const fw::CommandId id : {32860, 32857, 32940}) {
            QVERIFY(CMainFrame::FindMenuItem(f.frame.menuBar(), id, holder, position));
            // FindMenuItem hands back the widget that holds the item and the item's index in that
            // widget's actions(), so the two are only good together.
            QAction *action = holder->actions().at(position);
            QVERIFY(action->isVisible());
            QVERIFY(!action->isEnabled());
        }
    }

    void helpMenuGetsTheTipItemOnce()
    {
        Frame f;
        f.frame.addTipOfTheDayItem();
        // The tip and its separator go in front, which moves the former first item, 32842, to
        // index 2. A second tip item would push it further down.
        const QList<QAction *> items = topMenu(f.frame, "&Help")->actions();
        QCOMPARE(items.at(0)->text(), QStringLiteral("Ti&p of the Day..."));
        QCOMPARE(items.at(0)->data().toInt(), 105);
        QVERIFY(items.at(1)->isSeparator());
        QCOMPARE(items.at(2)->data().toInt(), 32842);
    }

    void menuItemSearch()
    {
        Frame f;
        QMenuBar *bar = f.frame.menuBar();
        QWidget *holder = nullptr;
        int position = -1;
        // Nested: File > Import from > Excel File.
        QVERIFY(CMainFrame::FindMenuItem(bar, 32952, holder, position));
        QCOMPARE(static_cast<QMenu *>(holder)->title(), QStringLiteral("&Import from"));
        QCOMPARE(position, 2);
        // A failed search resets both outputs to null and -1, so a caller cannot go on with the
        // result of an earlier hit.
        QVERIFY(!CMainFrame::FindMenuItem(bar, 4711, holder, position));
        QCOMPARE(holder, nullptr);
        QCOMPARE(position, -1);
        QVERIFY(!CMainFrame::FindMenuItem(nullptr, 32952, holder, position));

        // An id carried twice: the item with the higher position wins.
        QMenu menu;
        // The separator counts as a position: the two items with id 57603 stand at 0 and 2, and 2
        // is the answer expected below.
        for (const QString &text : {QStringLiteral("&Save"), QStringLiteral("-"), QStringLiteral("Save &Again")}) {
            QAction *item = text == QStringLiteral("-") ? menu.addSeparator() : menu.addAction(text);
            item->setData(text == QStringLiteral("-") ? 0 : 57603);
        }
        QVERIFY(CMainFrame::FindMenuItem(&menu, 57603, holder, position));
        QCOMPARE(position, 2);

        // Item 32952 was found at position 2, so the new one has to land at 3, in the same
        // submenu.
        QVERIFY(f.frame.InsertMenuItemAfter(bar, 32952, 4711, QStringLiteral("&Other File...")));
        QVERIFY(CMainFrame::FindMenuItem(bar, 4711, holder, position));
        QCOMPARE(position, 3);
        QVERIFY(!f.frame.InsertMenuItemAfter(bar, 4712, 4713, QStringLiteral("x")));
        QVERIFY(CMainFrame::SetMenuItemText(bar, 4711, QStringLiteral("&Renamed")));
        // holder and position still come from the search for 4711; renaming changes the item where
        // it stands.
        QCOMPARE(holder->actions().at(position)->text(), QStringLiteral("&Renamed"));
        QVERIFY(!CMainFrame::SetMenuItemText(bar, 4712, QStringLiteral("x")));
    }

    void statusTextByStringId()
    {
        Frame f;
        QCOMPARE(messagePane(f.frame), QStringLiteral("Ready"));
        f.frame.SetStatusText(61446);
        QCOMPARE(messagePane(f.frame), QStringLiteral("Loading document..."));
        // An id that yields no text empties the pane and does not leave the previous message
        // standing.
        f.frame.SetStatusText(1);
        QCOMPARE(messagePane(f.frame), QString());
        QCOMPARE(f.frame.GetStatusBar()->findChildren<QLabel *>().size(), 5);
    }

    void helpPages()
    {
        // The pages are created empty, as only their presence decides which address helpPage()
        // returns.
        QTemporaryDir help;
        for (const QString &page : {QStringLiteral("index.html"), QStringLiteral("context-5.html")}) {
            QFile file(help.filePath(page));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Frame f;
        f.frame.setHelpFolder(help.path());
        QCOMPARE(f.frame.helpPage(5), QUrl::fromLocalFile(help.filePath("context-5.html")));
        // There is no context-7.html, so the lookup falls back to index.html, as it does for 0.
        QCOMPARE(f.frame.helpPage(7), QUrl::fromLocalFile(help.filePath("index.html")));
        QCOMPARE(f.frame.helpPage(0), QUrl::fromLocalFile(help.filePath("index.html")));
    }

    // The bars and panes stand where the user left them at the last close; which panes show
    // is still the start's rule.
    void barStateIsRestoredAtTheNextStart()
    {
        fw::profileSettings()->remove(CMainFrame::barStateKey());
        {
            // The inner block destroys the first frame before the second is built, as between two
            // runs of the program. Closing it is what stores the state.
            Frame f;
            f.frame.show();
            f.frame.toolBar(32924)->hide();
            f.frame.addDockWidget(Qt::RightDockWidgetArea, f.frame.GetDtdElementBar());
            f.frame.GetEntityBar()->show();
            QVERIFY(f.frame.close());
        }
        QVERIFY(!fw::profileSettings()->value(CMainFrame::barStateKey()).toByteArray().isEmpty());
        Frame again;
        again.frame.show();
        QVERIFY(again.frame.toolBar(32924)->isHidden());
        QVERIFY(again.frame.toolBar(32904)->isVisible());
        QCOMPARE(again.frame.dockWidgetArea(again.frame.GetDtdElementBar()), Qt::RightDockWidgetArea);
        // The entity pane was showing at the close and is hidden again here, while the moved DTD
        // pane keeps its right-hand place: position is restored, pane visibility is not.
        QVERIFY(again.frame.GetDtdElementBar()->isVisible());
        QVERIFY(again.frame.GetProjectFolderBar()->isVisible());
        QVERIFY(again.frame.GetEntityBar()->isHidden());
        QVERIFY(again.frame.GetFtpBar()->isHidden());
        // Removed again so that frames built by later tests do not start with the DTD pane on the
        // right.
        fw::profileSettings()->remove(CMainFrame::barStateKey());
    }
};

LEXARA_TEST(TestMainFrame);

#include "tst_mainframe.moc"
