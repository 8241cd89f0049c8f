/*
 * Keeps the tabs' labels, states and horizontal positions without doing any painting. layoutTabs
 * stores the edges that hitTest reads, so it must run after a change to labels, visibility or the
 * active tab.
 */
#include "app/look/TabStripModel.h"

#include <algorithm>

namespace {

constexpr int kActiveTop = 6;
constexpr int kInactiveTop = 8;
constexpr int kTabBottom = 28;

} // namespace

TabStripModel::TabStripModel(LabelWidth labelWidth) : m_labelWidth(std::move(labelWidth)) {}

int TabStripModel::addTab(const QString &label)
{
    m_tabs.append(Tab{label});
    return count() - 1;
}

bool TabStripModel::canActivate(int index) const
{
    return isValidIndex(index) && index != m_active && m_tabs[index].enabled && m_tabs[index].visible;
}

// A label measured at 40 pixels takes 50, unless the upper limit is lower. The active state is
// passed on because it can change the measured width.
int TabStripModel::labelWidth(int index) const
{
    return std::min(m_labelWidth(m_tabs[index].label, index == m_active) + 10, kMaxLabelWidth);
}

void TabStripModel::layoutTabs()
{
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        // A hidden tab keeps its old edges, so hitTest checks visibility as well.
        if (!m_tabs[i].visible)
            continue;
        m_tabs[i].left = x;
        x += tabWidth(i);
        m_tabs[i].right = x;
    }
}

int TabStripModel::totalWidth() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i) {
        if (m_tabs[i].visible)
            width += tabWidth(i);
    }
    return width;
}

int TabStripModel::hitTest(int x, int y) const
{
    for (int i = 0; i < count(); ++i) {
        const Tab &tab = m_tabs[i];
        const int top = i == m_active ? kActiveTop : kInactiveTop;
        // Both edges count as inside; on an edge shared by two neighbours the lower index wins.
        if (tab.visible && tab.left <= x && x <= tab.right && top <= y && y <= kTabBottom)
            return i;
    }
    return -1;
}

QRect TabStripModel::pageRect(const QSize &size)
{
    return QRect(1, kStripHeight + 1, size.width() - 2, size.height() - kStripHeight - 2);
}
