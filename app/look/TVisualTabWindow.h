#pragma once

#include "app/look/TabStripModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// A window that shows one of several child windows at a time, each behind a tab of a strip
// painted along its top edge. Every path to another tab (a click, a command) goes through
// ActivateTab, so subclasses put their rules for leaving a tab into CanSwitchTab.
class TVisualTabWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TVisualTabWindow(QWidget *parent = nullptr);
    ~TVisualTabWindow() override;

    // Adds a tab showing the window, which the tab window takes over. The first tab is shown;
    // later ones wait hidden and disabled. -1 without a window.
    int AddTab(const QString &label, QWidget *window);

    // Nothing happens for -1, the active tab, or a hidden or disabled one, nor when
    // CanSwitchTab refuses.
    virtual void ActivateTab(int index);
    int HitTest(const QPoint &point) const { return m_strip.hitTest(point.x(), point.y()); }

    int GetTabCount() const { return m_strip.count(); }
    int GetActiveTab() const { return m_strip.activeTab(); }
    // The tab's window while it lives, else null. These take a valid index.
    QWidget *GetTabWindow(int index) const { return m_windows.at(index); }
    QString GetTabLabel(int index) const { return m_strip.tab(index).label; }
    void SetTabLabel(int index, const QString &label);
    // Shows or hides the tab's label in the strip; its window is not touched.
    void ShowTab(int index, bool show);
    bool IsTabVisible(int index) const { return m_strip.tab(index).visible; }
    void EnableTab(int index, bool enable) { m_strip.setEnabled(index, enable); }
    const TabStripModel &strip() const { return m_strip; }

protected:
    // Asked before the active tab gives way to another; false keeps it.
    virtual bool CanSwitchTab(int from, int to);
    // After the switch.
    virtual void OnTabSwitched(int from, int to);
    // A click on the strip: activates the tab under the point.
    virtual void OnLButtonUp(const QPoint &point);

    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFont labelFont(bool active) const;
    void paintTab(QPainter &painter, int index, int right);
    void RecalcLayout();

    TabStripModel m_strip;
    QList<QPointer<QWidget>> m_windows;
};
