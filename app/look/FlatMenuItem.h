#pragma once

#include <QString>

class QFont;
class QPalette;
class QPainter;
class QRect;
class QStyleOptionMenuItem;

// One item of a flat popup menu as the menu describes it to the style: a light icon column,
// the label (bold for the default item), the shortcut right-aligned, a framed check box for
// checked items and a framed light selection.
class CFlatMenuItem
{
public:
    explicit CFlatMenuItem(const QStyleOptionMenuItem &option, bool underlineMnemonics = true);

    bool IsSeparator() const;
    bool IsChecked() const;
    bool IsDisabled() const;
    bool IsDefault() const;
    bool HasSubmenu() const;

    // The caption's label (with its "&" marker) and shortcut.
    QString GetText() const;
    QString GetShortcut() const;
    // Pixels in the item's font, bold for the default item; 0 for a separator or an empty part.
    int GetTextWidth() const;
    int GetShortcutWidth() const;

    void Draw(QPainter &painter, const QRect &rect, bool selected) const;

    // The menu's own background around and below its items.
    static void DrawMenuBackground(QPainter &painter, const QRect &rect, const QPalette &palette);

private:
    int widthOf(const QString &text) const;
    QFont itemFont() const;
    void drawContents(QPainter &painter, const QRect &rect, bool selected) const;
    void drawText(QPainter &painter, const QRect &rect) const;
    void drawBackground(QPainter &painter, const QRect &rect, bool selected) const;
    void drawCheckBox(QPainter &painter, const QRect &rect, bool selected) const;
    void drawImage(QPainter &painter, const QRect &rect, bool selected) const;
    void drawCheckMark(QPainter &painter, const QRect &rect) const;
    void drawSubmenuArrow(QPainter &painter, const QRect &rect) const;

    const QStyleOptionMenuItem &m_option;
    bool m_underlineMnemonics;
};
