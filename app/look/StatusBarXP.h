#pragma once

#include <QList>
#include <QStatusBar>

class QPainter;
class QStyleOption;

// The main frame's status bar in the flat look: a minimum height, and panes outlined with a
// thin line in the shadow colour instead of sunken borders.
class CStatusBarXP : public QStatusBar
{
    Q_OBJECT

public:
    explicit CStatusBarXP(QWidget *parent = nullptr);

    // The first pane stretches (the message pane); the others keep their width at the right.
    void SetIndicators(const QList<QWidget *> &panes);

    // One pane's outline, drawn by the program's style for every status bar.
    static void DrawPaneOutline(QPainter &painter, const QStyleOption &option);
};
