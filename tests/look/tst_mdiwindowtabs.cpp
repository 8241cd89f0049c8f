/*
 * Drives the strip of window tabs against a real QMainWindow and QMdiArea and checks that it
 * mirrors the area's windows in count, order, label and selection. Each test builds a Frame, opens
 * windows through it and reads the strip back with labels(), selected() and shown(). Actions go
 * both ways: some tests change a window or its document and look at the tabs, others send mouse
 * events to a tab and look at the window. Some effects arrive only through the event loop, so
 * those checks wait or flush deferred deletions first.
 */
#include "app/look/MDIWindowTabs.h"
#include "tests/support/TestMain.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/Document.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// Both overrides report success without touching a file, so windows can be opened and renamed with
// no file behind them.
class TitledDocument : public fw::Document
{
public:
    bool onOpenDocument(const QString &) override { return true; }
    bool onSaveDocument(const QString &) override { return true; }
};

// A main window with a document area and the strip; windows are document frames.
struct Frame
{
    QMainWindow window;
    // Not deleted by Frame: setCentralWidget() makes the window its owner.
    QMdiArea *area = new QMdiArea;
    CMDIWindowTabs *tabs = new CMDIWindowTabs;
    // In the order of the open() calls, so at(0) belongs to the first window opened. Windows added
    // straight to the area have no entry here.
    QList<TitledDocument *> documents;

    explicit Frame(int flags = 0)
    {
        window.setCentralWidget(area);
        window.resize(800, 600);
        tabs->Create(&window, flags);
        window.show();
    }

    // Runs before the members are destroyed, so the documents go while the window and its child
    // frames still exist.
    ~Frame() { qDeleteAll(documents); }

    // Activates the new window last, so after several calls the newest one is active. The area
    // becomes the frame's parent, so the returned pointer is only good while the window lives.
    fw::ChildFrame *open(const QString &title)
    {
        auto *document = new TitledDocument;
        document->setTitle(title);
        documents.append(document);
        auto *frame = new fw::ChildFrame;
        frame->create({document, nullptr});
        frame->setWidget(new QWidget);
        frame->onUpdateFrameTitle();
        area->addSubWindow(frame);
        frame->show();
        area->setActiveSubWindow(frame);
        return frame;
    }

    QStringList labels() const
    {
        QStringList all;
        for (int i = 0; i < tabs->count(); ++i)
            all.append(tabs->tabText(i));
        return all;
    }

    // With no current tab the index is negative and the result is an empty string.
    QString selected() const { return tabs->currentIndex() < 0 ? QString() : tabs->tabText(tabs->currentIndex()); }
    // Asks relative to the window, so the answer does not depend on the window being on the
    // screen.
    bool shown() const { return tabs->isVisibleTo(&window); }
};

} // namespace

class TestMdiWindowTabs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function. Objects given to deleteLater() would otherwise
    // linger into the next test.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void shownFromTheFirstWindow()
    {
        Frame f;
        QVERIFY(!f.shown());
        QCOMPARE(f.tabs->minimumTabs(), 1);
        f.open(QStringLiteral("a.xml"));
        QVERIFY(f.shown());
        QCOMPARE(f.labels(), QStringList{"a.xml"});
        // QRect::bottom() is the last row inside, top + height - 1, so a strip that starts
        // directly below the area passes: an area of rows 0 to 569 and a strip from 570.
        QVERIFY(f.tabs->geometry().top() >= f.area->geometry().bottom());
    }

    void minimumTwoWindows()
    {
        Frame f(CMDIWindowTabs::MinimumTwo | CMDIWindowTabs::AtTop);
        fw::ChildFrame *a = f.open(QStringLiteral("a.xml"));
        QVERIFY(!f.shown());
        f.open(QStringLiteral("b.xml"));
        QVERIFY(f.shown());
        QVERIFY(f.tabs->geometry().bottom() <= f.area->geometry().top());
        a->close();
        // Waits, because the tab may go only once the event loop has run.
        QTRY_VERIFY(!f.shown());
    }

    void tabsKeepOpeningOrder()
    {
        Frame f;
        f.open(QStringLiteral("a.xml"));
        fw::ChildFrame *b = f.open(QStringLiteral("b.xml"));
        f.open(QStringLiteral("c.xml"));
        QCOMPARE(f.labels(), (QStringList{"a.xml", "b.xml", "c.xml"}));
        QCOMPARE(f.selected(), QStringLiteral("c.xml"));
        // Activation moves the selection but not the tab; the order is that of opening, not of
        // last use.
        f.area->setActiveSubWindow(b);
        QCOMPARE(f.labels(), (QStringList{"a.xml", "b.xml", "c.xml"}));
        QCOMPARE(f.selected(), QStringLiteral("b.xml"));
    }

    // Labels follow renames and the modified marker, also of windows in the background.
    void labelsFollowTitles()
    {
        Frame f;
        f.open(QStringLiteral("a.xml"));
        f.open(QStringLiteral("b & c.xml"));
        // Document 0 belongs to the background window, as b.xml was opened last. A single & would
        // be read as a mnemonic marker, so the label doubles it.
        f.documents.at(0)->setModifiedFlag(true);
        QCOMPARE(f.labels(), (QStringList{"a.xml *", "b && c.xml"}));
        f.documents.at(0)->setTitle(QStringLiteral("renamed.xml"));
        f.documents.at(0)->setModifiedFlag(false);
        QCOMPARE(f.labels(), (QStringList{"renamed.xml", "b && c.xml"}));
        f.documents.at(1)->setTitle(QString(300, QLatin1Char('x')));
        // The 300 characters are cut to exactly 255.
        QCOMPARE(f.labels().at(1).size(), 255);
    }

    // A closed window loses its tab, whether it is deleted or only hidden, and no tab
    // outlives its window.
    void closedWindowLosesItsTab()
    {
        Frame f;
        f.open(QStringLiteral("a.xml"));
        fw::ChildFrame *b = f.open(QStringLiteral("b.xml"));
        f.open(QStringLiteral("c.xml"));
        // A bare widget gets a QMdiSubWindow made by the area. Its title is set after it was
        // added, so the label has to pick up the later change.
        QMdiSubWindow *plain = f.area->addSubWindow(new QWidget);
        plain->setWindowTitle(QStringLiteral("plain"));
        plain->show();
        QCOMPARE(f.labels(), (QStringList{"a.xml", "b.xml", "c.xml", "plain"}));
        b->close();
        plain->close();
        QTRY_COMPARE(f.labels(), (QStringList{"a.xml", "c.xml"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < f.tabs->count(); ++i)
            QVERIFY(f.tabs->window(i));
        // The list is in creation order, so this is a.xml. It is deleted without a close, and the
        // labels are compared without waiting: the tab must go at once.
        delete f.area->subWindowList().constFirst();
        QCOMPARE(f.labels(), QStringList{"c.xml"});
        f.area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.tabs->count(), 0);
        QVERIFY(!f.shown());
    }

    void clickActivatesAndDoubleClickMaximises()
    {
        Frame f;
        fw::ChildFrame *a = f.open(QStringLiteral("a.xml"));
        f.open(QStringLiteral("b.xml"));
        QTest::mouseClick(f.tabs, Qt::LeftButton, {}, f.tabs->tabRect(0).center());
        // The last window in stacking order is the topmost one.
        QCOMPARE(f.area->subWindowList(QMdiArea::StackingOrder).constLast(), a);
        QVERIFY(!a->isMaximized());
        QTest::mouseDClick(f.tabs, Qt::LeftButton, {}, f.tabs->tabRect(0).center());
        QVERIFY(a->isMaximized());
        QCoreApplication::processEvents();
        QCOMPARE(f.labels(), (QStringList{"a.xml", "b.xml"}));
        QCOMPARE(f.selected(), QStringLiteral("a.xml"));
    }

    // A minimised window's tab brings the window back, also when its tab is the selected one.
    void clickRestoresAMinimisedWindow()
    {
        Frame f;
        fw::ChildFrame *a = f.open(QStringLiteral("a.xml"));
        f.open(QStringLiteral("b.xml"));
        // The first turn begins with b.xml active and ends with a.xml active, so the second clicks
        // a tab that was selected already.
        for (int turn = 0; turn < 2; ++turn) {
            a->showMinimized();
            QTest::mouseClick(f.tabs, Qt::LeftButton, {}, f.tabs->tabRect(0).center());
            QVERIFY(!a->isMinimized());
            QVERIFY(a->isVisible());
            QCOMPARE(f.area->activeSubWindow(), a);
            QCOMPARE(f.selected(), QStringLiteral("a.xml"));
        }
    }

    void rightClickOpensTheSystemMenu()
    {
        Frame f;
        fw::ChildFrame *a = f.open(QStringLiteral("a.xml"));
        f.open(QStringLiteral("b.xml"));
        QWidget *shown = nullptr;
        // Set up before the event is sent, because the timer can fire only inside the event loop
        // the menu runs while open. It notes the popup and closes it, which lets sendEvent()
        // return.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        const QPoint onFirst = f.tabs->tabRect(0).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, onFirst, f.tabs->mapToGlobal(onFirst));
        QCoreApplication::sendEvent(f.tabs, &click);
        QCOMPARE(shown, a->systemMenu());
        // The right click also selects the tab, although b.xml was active before.
        QCOMPARE(f.selected(), QStringLiteral("a.xml"));

        shown = nullptr;
        // Two pixels from the right edge, well past two short tabs in a window 800 wide.
        const QPoint nowhere(f.tabs->width() - 2, f.tabs->height() / 2);
        QContextMenuEvent missed(QContextMenuEvent::Mouse, nowhere, f.tabs->mapToGlobal(nowhere));
        QCoreApplication::sendEvent(f.tabs, &missed);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void iconsWhenAsked()
    {
        Frame f(CMDIWindowTabs::ShowIcons);
        fw::ChildFrame *a = f.open(QStringLiteral("a.xml"));
        QPixmap red(16, 16);
        red.fill(Qt::red);
        a->setWindowIcon(QIcon(red));
        f.tabs->Update();
        // QIcon has no comparison operator, so a pixel in the middle of the 16 x 16 image stands
        // for the icon.
        QCOMPARE(f.tabs->tabIcon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    }
};

LEXARA_TEST(TestMdiWindowTabs);

#include "tst_mdiwindowtabs.moc"
