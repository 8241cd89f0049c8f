#pragma once

#include <QPointer>
#include <QTabBar>
#include <QTimer>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

// A strip of tabs along the bottom (or the top) of the main window's document area, one tab
// per open document window in the order the windows were first seen. A tab shows the title of
// its window's document; clicking it brings the window to the front (restored, when it was
// minimised), double-clicking maximises
// it and right-clicking opens the window's system menu. The strip hides while there are fewer
// windows than its minimum. Qt's tab bar draws itself through the program's style; the strip
// does not retouch another system's tab-control frame.
class CMDIWindowTabs : public QTabBar
{
    Q_OBJECT

public:
    enum CreateFlag {
        AtTop = 1,      // above the document area instead of below it
        ShowIcons = 2,  // tabs carry their window's icon
        MinimumTwo = 4, // shown only with two windows or more
    };

    explicit CMDIWindowTabs(QWidget *parent = nullptr);

    // Places the strip beside the frame's document area (its central widget) and starts
    // following the area's windows; false when the frame has no document area.
    bool Create(QMainWindow *frame, int flags);
    // Brings the tabs in line with the document windows: drops the tabs of windows that are
    // gone, relabels the others, appends the new ones, selects the active window's tab.
    void Update();

    int minimumTabs() const { return m_minimumTabs; }
    QMdiSubWindow *window(int index) const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea *area() const;
    QList<QMdiSubWindow *> windowsTopFirst() const;
    QString labelOf(QMdiSubWindow *window) const;
    void watch(QMdiSubWindow *window);
    void labelTab(int index, QMdiSubWindow *window);
    void onCurrentChanged(int index);
    // Activates the window, restoring it first when it is minimised.
    void bringToFront(QMdiSubWindow *selected);
    void onDoubleClicked(int index);

    // Held as plain objects and cast when used: while the area or a window is being destroyed
    // it is no longer one, and the casts then give nothing.
    QPointer<QObject> m_area;
    int m_minimumTabs = 0;
    bool m_showIcons = false;
    bool m_updating = false;
    // Maximising a window hides and shows it again; updating after the event settles keeps
    // its tab in place, while a window that stays hidden (closed) loses it.
    QTimer m_afterVisibilityChange;
};
