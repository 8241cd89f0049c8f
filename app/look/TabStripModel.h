#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

// The strip of a tab window without painting: the tabs with their flags, where each one lies
// after a layout, which one a point hits, and where the tabs' windows go. A hidden tab leaves
// no gap and is never hit; the active tab may be hidden and stays active.
class TabStripModel
{
public:
    // The width of a label's text; the active tab's label is bold.
    using LabelWidth = std::function<int(const QString &label, bool active)>;

    struct Tab
    {
        QString label;
        bool enabled = true;
        bool visible = true;
        int left = 0;
        int right = 0;
    };

    // The strip's height; the tabs' windows start one pixel below it.
    static constexpr int kStripHeight = 32;
    // A label is cut at this width (text plus margin).
    static constexpr int kMaxLabelWidth = 200;

    explicit TabStripModel(LabelWidth labelWidth);

    int addTab(const QString &label);
    int count() const { return int(m_tabs.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }
    const Tab &tab(int index) const { return m_tabs.at(index); }
    void setLabel(int index, const QString &label) { m_tabs[index].label = label; }
    void setVisible(int index, bool visible) { m_tabs[index].visible = visible; }
    void setEnabled(int index, bool enabled) { m_tabs[index].enabled = enabled; }

    int activeTab() const { return m_active; }
    void setActiveTab(int index) { m_active = index; }
    // Not -1, not the active tab, and shown and enabled.
    bool canActivate(int index) const;

    // The label's width (text plus margin, at most kMaxLabelWidth) and the whole tab's.
    int labelWidth(int index) const;
    int tabWidth(int index) const { return labelWidth(index) + 17; }
    // Places the shown tabs side by side from the left edge; what a painting does.
    void layoutTabs();
    int totalWidth() const;
    // The first shown tab under the point, or -1; the active tab stands two pixels higher.
    int hitTest(int x, int y) const;
    // Where the tabs' windows go in a tab window of that size.
    static QRect pageRect(const QSize &size);

private:
    LabelWidth m_labelWidth;
    QList<Tab> m_tabs;
    int m_active = 0;
};
