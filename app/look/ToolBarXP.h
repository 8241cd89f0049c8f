#pragma once

#include <QToolBar>

class QPainter;
class QStyleOption;
class QStyleOptionToolButton;

// A main-frame tool bar in the flat look of the menus: a light background, light framed
// highlights for hot, checked and pressed buttons, thin separators, and images that rise
// above a shadow under the mouse. The handle and docking stay the base style's.
class CToolBarXP : public QToolBar
{
    Q_OBJECT

public:
    CToolBarXP(const QString &title, QWidget *parent = nullptr);

    // The flat painting, used by the program's style for every tool bar.
    static void DrawBackground(QPainter &painter, const QStyleOption &option);
    static void DrawSeparator(QPainter &painter, const QStyleOption &option);
    // A button that shows its image alone; others draw their label the base style's way.
    static bool ShowsImageOnly(const QStyleOptionToolButton &option);
    // The button's frame, and its image when it shows the image alone.
    static void DrawButton(QPainter &painter, const QStyleOptionToolButton &option);
};
