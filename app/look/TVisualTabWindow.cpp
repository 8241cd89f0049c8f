/*
 * Shows one child page at a time under a painted tab strip. The strip model holds labels,
 * positions and the active index, while m_windows holds the pages under the same indexes, so both
 * lists must grow together. A left release goes through OnLButtonUp and HitTest to ActivateTab.
 * Changes to a label, to visibility or to the active tab are followed by a new layout, because tab
 * positions depend on them.
 */
#include "app/look/TVisualTabWindow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

// The model measures labels through this callback, which reads the widget's current font on each
// call.
TVisualTabWindow::TVisualTabWindow(QWidget *parent)
    : QWidget(parent)
    , m_strip([this](const QString &label, bool active) {
        return QFontMetrics(labelFont(active)).horizontalAdvance(label);
    })
{}

TVisualTabWindow::~TVisualTabWindow() = default;

QFont TVisualTabWindow::labelFont(bool active) const
{
    QFont labels = font();
    labels.setPixelSize(10);
    labels.setBold(active);
    return labels;
}

int TVisualTabWindow::AddTab(const QString &label, QWidget *window)
{
    // Refused before either list changes, so tab and page indexes stay aligned.
    if (!window)
        return -1;
    window->setParent(this);
    // Placed at once, since no resize event need follow the adding of a page.
    window->setGeometry(TabStripModel::pageRect(size()));
    const int index = m_strip.addTab(label);
    m_windows.append(window);
    m_strip.layoutTabs();
    const bool first = index == 0;
    window->setEnabled(first);
    window->setVisible(first);
    update();
    return index;
}

void TVisualTabWindow::ActivateTab(int index)
{
    if (!m_strip.canActivate(index))
        return;
    const int from = m_strip.activeTab();
    // The veto comes before any change, so a refusal leaves page, focus and strip as they were.
    if (!CanSwitchTab(from, index))
        return;
    // Null when the page has been destroyed; the switch then goes on without it.
    if (QWidget *old = m_windows.value(from)) {
        old->setEnabled(false);
        old->hide();
    }
    QWidget *next = m_windows.value(index);
    if (next) {
        next->setEnabled(true);
        next->show();
        // Focus comes after enabling, because a disabled widget does not accept it.
        next->setFocus();
    }
    // Set before the layout: the active label is bold, so both tabs change width.
    m_strip.setActiveTab(index);
    m_strip.layoutTabs();
    update();
    // Called last, so an override sees the new tab already active and laid out.
    OnTabSwitched(from, index);
}

bool TVisualTabWindow::CanSwitchTab(int, int)
{
    return true;
}

void TVisualTabWindow::OnTabSwitched(int, int) {}

void TVisualTabWindow::OnLButtonUp(const QPoint &point)
{
    // A click beside the tabs gives -1, which ActivateTab ignores.
    ActivateTab(HitTest(point));
}

void TVisualTabWindow::SetTabLabel(int index, const QString &label)
{
    m_strip.setLabel(index, label);
    m_strip.layoutTabs();
    update();
}

void TVisualTabWindow::ShowTab(int index, bool show)
{
    m_strip.setVisible(index, show);
    m_strip.layoutTabs();
    update();
}

void TVisualTabWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void TVisualTabWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void TVisualTabWindow::RecalcLayout()
{
    const QRect page = TabStripModel::pageRect(size());
    for (QWidget *window : std::as_const(m_windows)) {
        if (window)
            window->setGeometry(page);
    }
}

void TVisualTabWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    const int right = width();
    painter.fillRect(QRect(0, 0, right, TabStripModel::kStripHeight), colours.button());
    // The sunken frame around the pages.
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(0, TabStripModel::kStripHeight, right - 1, height() - TabStripModel::kStripHeight - 1);
    // Label widths follow the widget's font, which can change without a call that lays out the
    // tabs, so positions are renewed before they are painted.
    m_strip.layoutTabs();
    for (int i = 0; i < m_strip.count(); ++i) {
        if (m_strip.tab(i).visible)
            paintTab(painter, i, right);
    }
}

void TVisualTabWindow::paintTab(QPainter &painter, int index, int right)
{
    const QPalette &colours = palette();
    const TabStripModel::Tab &tab = m_strip.tab(index);
    const bool active = index == m_strip.activeTab();
    // These tops equal the ones the strip model uses for hit testing; changing only one side would
    // shift clicks away from the painted tabs.
    const int top = active ? 6 : 8;
    const int x = tab.left;
    const int labelWidth = m_strip.labelWidth(index);
    // A labelWidth of 50 gives a face 67 pixels wide, whose last column, x + 66, is where the
    // right edge is drawn.
    const QRect face(x, top, labelWidth + 17, active ? 24 : 20);
    painter.fillRect(face.adjusted(1, 1, -1, active ? 4 : 0), colours.button());
    painter.setPen(colours.color(QPalette::Shadow));
    if (active) {
        painter.drawLine(x, top + 21, x, top);
        painter.drawLine(x, top, x + labelWidth + 16, top);
        painter.drawLine(x + labelWidth + 16, top, x + labelWidth + 16, top + 22);
        // The base line of the strip, open below the active tab.
        painter.drawLine(0, top + 21, x, top + 21);
        painter.drawLine(x + labelWidth + 18, top + 21, right, top + 21);
    } else {
        painter.drawRect(x, top, labelWidth + 16, 20);
    }
    // Light at the top and left and dark at the right make the tab look raised.
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(x + 1, top + 1, x + labelWidth + 15, top + 1);
    painter.drawLine(x + 1, top + 1, x + 1, top + 19);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(x + labelWidth + 15, top + 1, x + labelWidth + 15, top + 19);
    painter.setFont(labelFont(active));
    painter.setPen(colours.color(QPalette::ButtonText));
    // A long label is cut at the tab's edge.
    const QRect text(x + 8, top + 1, labelWidth, 20);
    // Saved and restored so that this clip does not cut off the tabs painted next.
    painter.save();
    painter.setClipRect(text);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, tab.label);
    painter.restore();
}
