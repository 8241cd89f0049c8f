/*
 * Sets a minimum height, puts the first pane on the stretching left side and the rest on the
 * permanent right side, and outlines panes in the palette's Dark colour.
 */
#include "app/look/StatusBarXP.h"

#include "app/look/DrawingHelpers.h"

#include <QPainter>
#include <QStyleOption>

namespace {
constexpr int MinimumHeight = 20;
} // namespace

CStatusBarXP::CStatusBarXP(QWidget *parent) : QStatusBar(parent)
{
    setMinimumHeight(MinimumHeight);
}

void CStatusBarXP::SetIndicators(const QList<QWidget *> &panes)
{
    for (qsizetype i = 0; i < panes.size(); ++i) {
        if (i == 0)
            addWidget(panes.at(i), 1);
        else
            addPermanentWidget(panes.at(i));
    }
}

void CStatusBarXP::DrawPaneOutline(QPainter &painter, const QStyleOption &option)
{
    CPenSelector pen(painter, option.palette.color(QPalette::Dark));
    CBrushSelector brush(painter, std::nullopt);
    // An outline reaches one pixel past the given width and height.
    painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
}
