#pragma once

#include <QChar>
#include <QSize>

class QCoreApplication;
class QFontMetrics;
class QMenu;
class QObject;
class QPainter;
class QStyleOptionMenuItem;
class QWidget;

// The flat popup menus: sizes and painting of their items, and the mnemonic rule (a typed
// character runs the first item that marks it, at once, even when others mark it too). The
// menu bar and the document windows' system menus keep the base look.
class CFlatMenu
{
public:
    // True for a popup menu other than a document window's system menu.
    static bool IsOwnerDrawn(const QWidget *menu);

    static int ItemHeight(const QFontMetrics &metrics);
    static int SeparatorHeight(const QFontMetrics &metrics);
    // The item's own size; the menu adds its widest shortcut to every item's width.
    static QSize OnMeasureItem(const QStyleOptionMenuItem &option);
    static void OnDrawItem(QPainter &painter, const QStyleOptionMenuItem &option, bool underlineMnemonics);

    // The position of the first item that marks the typed character, or -1.
    static int OnMenuChar(const QMenu *menu, QChar typed);

    // Owner-drawn menus hear typed characters through this filter while it is installed.
    static void installMnemonics(QCoreApplication *application);
    static void removeMnemonics(QCoreApplication *application);
};
