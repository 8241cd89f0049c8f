// Figures for the look: 100 document windows opened, switched and closed under the main
// frame's tab strip (each switch should stay under 50 ms), and one popup of a 5,000-item menu
// laid out and painted in the flat style against plain Fusion (goal: within 1.5 times).
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_look

#include "app/frame/LexaraMainFrame.h"
#include "app/look/ButtonIcons.h"
#include "app/look/FlatStyle.h"
#include "app/look/MDIWindowTabs.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>

namespace {

class TextDocument : public fw::Document
{
public:
    // Neither touches a file, so the figures hold the cost of windows and not of reading or
    // writing.
    bool onOpenDocument(const QString &) override { return true; }
    bool onSaveDocument(const QString &) override { return true; }
};

class TextView : public QPlainTextEdit, public fw::View
{};

struct Figures
{
    QList<double> ms;

    void add(const QElapsedTimer &timer) { ms.append(timer.nsecsElapsed() / 1e6); }
    // The value at a share of the sorted times, the index capped at the last one. Of five times,
    // 0.5 gives index 2, the middle one; 0.95 gives 4, as does 1.0, whose index 5 is capped. At
    // least one time must have been added.
    double at(double share) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(share * sorted.size())));
    }
    void print(const char *what) const
    {
        std::printf("  %-28s median %7.2f ms   95%% %7.2f ms   max %7.2f ms   (%lld)\n", what, at(0.5), at(0.95),
                    at(1.0), static_cast<long long>(ms.size()));
    }
};

// Ends each timed step. No event loop is entered through exec() here, and processEvents() alone
// leaves objects given to deleteLater() alive, so their deletion is delivered by name, before the
// events that it may cause.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Whether the strip has the expected number of tabs and its current tab stands for the active
// window. With no windows expected there is no current tab to compare, so the count alone decides.
bool inStep(CMainFrame &frame, int expected)
{
    CMDIWindowTabs *tabs = frame.GetMdiTabs();
    QMdiSubWindow *active = frame.mdiArea()->activeSubWindow();
    const int current = tabs->currentIndex();
    return tabs->count() == expected && (expected == 0 || (current >= 0 && tabs->window(current) == active));
}

// Opens, switches and closes in that order on one frame, each phase starting from the windows the
// last one left. The strip is checked after each step's time is taken, so the check costs nothing
// in the figures; one failed check keeps steady false to the end.
void documentWindows()
{
    constexpr int Windows = 100;
    fw::DocManager manager;
    auto *text = new fw::DocTemplate(
        {QStringLiteral("Text"),
         QStringLiteral("Text File"),
         QStringLiteral("Text Files (*.txt)"),
         QStringLiteral(".txt"),
         {},
         {}},
        [] { return new TextDocument; }, {}, [](fw::Document *) { return new TextView; });
    // The manager and the preferences are declared before the frame, so they are destroyed after
    // it.
    manager.addTemplate(text);
    CLexaraPreferences preferences;
    CMainFrame frame(manager, preferences);
    frame.resize(1280, 800);
    frame.show();
    settle();

    bool steady = true;
    Figures open, switching, close;
    for (int i = 0; i < Windows; ++i) {
        QElapsedTimer timer;
        timer.start();
        text->openDocumentFile(QString());
        settle();
        open.add(timer);
        steady = steady && inStep(frame, i + 1);
    }
    CMDIWindowTabs *tabs = frame.GetMdiTabs();
    for (int k = 0; k < 3 * Windows; ++k) {
        // 37 and 100 share no factor, so every hundred turns visit each tab once, in jumps: 11,
        // 48, 85, 22 and so on. A window count that is a multiple of 37 would pick the same tab
        // every time.
        const int index = (k * 37 + 11) % Windows;
        QElapsedTimer timer;
        timer.start();
        tabs->setCurrentIndex(index); // what a click on the tab does
        settle();
        switching.add(timer);
        steady = steady && inStep(frame, Windows) && tabs->currentIndex() == index;
    }
    // i is the number of windows before the close, so i - 1 must remain, down to none after the
    // last.
    for (int i = Windows; i > 0; --i) {
        QElapsedTimer timer;
        timer.start();
        frame.mdiArea()->activeSubWindow()->close();
        settle();
        close.add(timer);
        steady = steady && inStep(frame, i - 1);
    }
    std::printf("%d document windows under the tab strip (strip in step throughout: %s)\n", Windows,
                steady ? "yes" : "NO");
    open.print("open one window");
    switching.print("switch by tab");
    close.print("close one window");
}

// Mixes the kinds of entry a style draws differently: every tenth is a separator, which leaves
// 4,500 items, some with icons, some disabled, some checkable. The text after the tab is shown in
// the shortcut column.
void fillMenu(QMenu &menu)
{
    const QIcon icon(look::ownIconPath(QStringLiteral("save")));
    for (int i = 0; i < 5000; ++i) {
        if (i % 10 == 9) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(QStringLiteral("&Item number %1\tCtrl+%2").arg(i).arg(i % 10));
        if (i % 4 == 0)
            action->setIcon(icon);
        action->setEnabled(i % 7 != 0);
        action->setCheckable(i % 5 == 0);
        // Multiples of 10 are also multiples of 5, so each checked item was made checkable first;
        // entry 5 is checkable but unchecked.
        action->setChecked(i % 10 == 0);
    }
}

// Opens the popup (laying out every item, painting what fits on the screen) and returns the
// time; the menu stays open with one item selected.
double firstPopup(QMenu &menu)
{
    QElapsedTimer timer;
    timer.start();
    // Unlike exec(), popup() returns at once, so the layout and painting still due are done by
    // settle() within the timing.
    menu.popup(QPoint(0, 0));
    settle();
    const double ms = timer.nsecsElapsed() / 1e6;
    // Entry 3 is an enabled item and no separator. It is selected after the time is taken, so only
    // the repaints include a highlighted item.
    menu.setActiveAction(menu.actions().at(3));
    return ms;
}

// Draws the open menu ten times into one pixmap, made outside the timing; with five rounds that
// gives 50 times for each style.
void repaint(QMenu &menu, Figures &figures)
{
    QPixmap target(menu.size());
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        menu.render(&target);
        figures.add(timer);
    }
}

// The two styles take turns, so that a busy machine slows both alike.
void menuPaint()
{
    constexpr int Rounds = 5;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    look::FlatStyle flat;
    Figures fusionOpen, flatOpen, fusionPaint, flatPaint;
    for (int round = 0; round < Rounds; ++round) {
        // The tuples are copied on each turn, so they carry pointers, through which the times
        // reach the four Figures outside the loop.
        for (auto [style, open, paint] : {std::tuple{static_cast<QStyle *>(fusion.get()), &fusionOpen, &fusionPaint},
                                          std::tuple{static_cast<QStyle *>(&flat), &flatOpen, &flatPaint}}) {
            // A new menu for each turn, so that no layout is left over from the turn before.
            // setStyle() does not take ownership, which is why both styles live outside the loop.
            QMenu menu;
            menu.setStyle(style);
            fillMenu(menu);
            open->ms.append(firstPopup(menu));
            repaint(menu, *paint);
            menu.close();
        }
    }
    std::printf("A 5,000-item menu, one popup (%d rounds, the styles in turn)\n", Rounds);
    fusionOpen.print("Fusion: first popup");
    flatOpen.print("flat: first popup");
    fusionPaint.print("Fusion: repaint");
    flatPaint.print("flat: repaint");
    // Above 1 the flat style is the slower: medians of 30 ms against 20 ms print as 1.50x.
    std::printf("  flat / Fusion (medians): first popup %.2fx, repaint %.2fx\n", flatOpen.at(0.5) / fusionOpen.at(0.5),
                flatPaint.at(0.5) / fusionPaint.at(0.5));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before anything else, so that paths looked up through QStandardPaths lead to test
    // folders and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The application owns this style and the document windows are measured in it; menuPaint()
    // sets a style on each menu instead.
    QApplication::setStyle(new look::FlatStyle);
    documentWindows();
    menuPaint();
    return 0;
}
