/*
 * Keeps a tab bar and the document windows of a QMdiArea in step, in both directions. Activation,
 * title changes, destruction and visibility changes all lead to Update, which reconciles the tabs
 * with the windows. User actions go the other way, from a tab through bringToFront to the area.
 * The m_updating flag keeps tab changes made by Update from activating windows. Each tab's data
 * holds a guarded pointer to its window, the link between the two sides.
 */
#include "app/look/MDIWindowTabs.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/Document.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QVBoxLayout>

namespace {
constexpr int MaxLabelLength = 255;
} // namespace

CMDIWindowTabs::CMDIWindowTabs(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("MdiWindowTabs"));
    setFocusPolicy(Qt::NoFocus);
    setExpanding(false);
    setUsesScrollButtons(true);
    m_afterVisibilityChange.setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so a burst of hide and show
    // events ends in one Update.
    m_afterVisibilityChange.setInterval(0);
    connect(&m_afterVisibilityChange, &QTimer::timeout, this, &CMDIWindowTabs::Update);
    connect(this, &QTabBar::currentChanged, this, &CMDIWindowTabs::onCurrentChanged);
    // Also the selected tab's click: its window may be an icon.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) { bringToFront(window(index)); });
    connect(this, &QTabBar::tabBarDoubleClicked, this, &CMDIWindowTabs::onDoubleClicked);
}

bool CMDIWindowTabs::Create(QMainWindow *frame, int flags)
{
    // Checked before anything is changed, so a failed call leaves the frame and the strip as they
    // were.
    auto *area = qobject_cast<QMdiArea *>(frame->centralWidget());
    if (!area)
        return false;
    m_area = area;
    m_minimumTabs = flags & MinimumTwo ? 2 : 1;
    m_showIcons = flags & ShowIcons;
    const bool atTop = flags & AtTop;
    setShape(atTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);

    auto *client = new QWidget(frame);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The frame must give up the area first; setting a new central widget would otherwise delete
    // the old one.
    frame->takeCentralWidget();
    layout->addWidget(area, 1);
    layout->insertWidget(atTop ? 0 : 1, this);
    frame->setCentralWidget(client);

    connect(area, &QMdiArea::subWindowActivated, this, &CMDIWindowTabs::Update);
    Update();
    return true;
}

QMdiArea *CMDIWindowTabs::area() const
{
    return qobject_cast<QMdiArea *>(m_area.data());
}

// An index out of range or a window already destroyed gives null, so callers test the result.
QMdiSubWindow *CMDIWindowTabs::window(int index) const
{
    return qobject_cast<QMdiSubWindow *>(tabData(index).value<QPointer<QObject>>().data());
}

QList<QMdiSubWindow *> CMDIWindowTabs::windowsTopFirst() const
{
    QList<QMdiSubWindow *> windows;
    if (!area())
        return windows;
    // Stacking order runs from the bottom up, hence the reverse walk.
    const QList<QMdiSubWindow *> stacked = area()->subWindowList(QMdiArea::StackingOrder);
    // A hidden document window is a closed one, whether or not it is deleted yet.
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it) {
        if (!(*it)->isHidden())
            windows.append(*it);
    }
    return windows;
}

// The title is cut before "&" is doubled, so no pair is split at the limit; the result may then be
// longer than the limit.
QString CMDIWindowTabs::labelOf(QMdiSubWindow *window) const
{
    const auto *frame = qobject_cast<fw::ChildFrame *>(window);
    const QString title = frame && frame->document() ? frame->document()->title() : window->windowTitle();
    // A title's "&" is shown, not taken as a mnemonic.
    return title.left(MaxLabelLength).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void CMDIWindowTabs::labelTab(int index, QMdiSubWindow *window)
{
    // Every change lays all tabs out again: only what changed is set.
    const QString label = labelOf(window);
    if (tabText(index) != label)
        setTabText(index, label);
    if (m_showIcons && tabIcon(index).cacheKey() != window->windowIcon().cacheKey())
        setTabIcon(index, window->windowIcon());
}

void CMDIWindowTabs::Update()
{
    // Removing, adding and selecting tabs below can each emit currentChanged, which
    // onCurrentChanged must ignore meanwhile.
    m_updating = true;
    setUpdatesEnabled(false);
    const QList<QMdiSubWindow *> windows = windowsTopFirst();
    QMdiSubWindow *active = windows.isEmpty() ? nullptr : windows.first();
    // Starts with every shown window and loses those that have a tab; what is left needs a new
    // one.
    QSet<QMdiSubWindow *> untabbed(windows.cbegin(), windows.cend());
    // Walking backwards keeps the indexes still to be visited valid when a tab is removed.
    for (int i = count() - 1; i >= 0; --i) {
        QMdiSubWindow *tabbed = window(i);
        // The removal fails for a hidden window and for a second tab of the same window, so both
        // kinds of tab go.
        if (!tabbed || !untabbed.remove(tabbed)) {
            removeTab(i);
            continue;
        }
        labelTab(i, tabbed);
    }
    for (QMdiSubWindow *window : windows) {
        if (!untabbed.contains(window))
            continue;
        const int index = addTab(labelOf(window));
        setTabData(index, QVariant::fromValue(QPointer<QObject>(window)));
        labelTab(index, window);
        watch(window);
    }
    for (int i = 0; i < count(); ++i) {
        if (window(i) == active && currentIndex() != i)
            setCurrentIndex(i);
    }
    setVisible(area() && count() >= m_minimumTabs);
    setUpdatesEnabled(true);
    m_updating = false;
}

// A window that was hidden and shown again is tabbed and watched anew; the unique connections keep
// its signals from calling Update twice.
void CMDIWindowTabs::watch(QMdiSubWindow *window)
{
    window->installEventFilter(this);
    connect(window, &QWidget::windowTitleChanged, this, &CMDIWindowTabs::Update, Qt::UniqueConnection);
    connect(window, &QObject::destroyed, this, &CMDIWindowTabs::Update, Qt::UniqueConnection);
    if (auto *frame = qobject_cast<fw::ChildFrame *>(window); frame && frame->document())
        connect(frame->document(), &fw::Document::titleChanged, this, &CMDIWindowTabs::Update, Qt::UniqueConnection);
}

bool CMDIWindowTabs::eventFilter(QObject *watched, QEvent *event)
{
    // Starting a running timer restarts it, and the event itself is passed on untouched.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
        m_afterVisibilityChange.start();
    return QTabBar::eventFilter(watched, event);
}

void CMDIWindowTabs::onCurrentChanged(int index)
{
    if (!m_updating)
        bringToFront(window(index));
}

void CMDIWindowTabs::bringToFront(QMdiSubWindow *selected)
{
    if (!selected || !area())
        return;
    // Brought to the front alone, a minimised window would stay an icon.
    if (selected->isMinimized())
        selected->showNormal();
    area()->setActiveSubWindow(selected);
}

void CMDIWindowTabs::onDoubleClicked(int index)
{
    // A double-click beside the tabs arrives with index -1 and does nothing.
    if (QMdiSubWindow *selected = index >= 0 ? window(currentIndex()) : nullptr)
        selected->showMaximized();
}

// The window's own menu: no document window offers one of its own, so its system menu.
void CMDIWindowTabs::contextMenuEvent(QContextMenuEvent *event)
{
    const int index = tabAt(event->pos());
    const QPointer<QMdiSubWindow> target = index >= 0 ? window(index) : nullptr;
    if (!target)
        return;
    setCurrentIndex(index);
    // Selecting a tab that is already current emits no change, so the window is brought forward
    // explicitly.
    bringToFront(target);
    QMenu *menu = target->systemMenu();
    if (!menu)
        return;
    // Raised by half its height, the menu opens vertically centred on the pointer.
    menu->exec(event->globalPos() - QPoint(0, menu->sizeHint().height() / 2));
}
