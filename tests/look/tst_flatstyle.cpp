/*
 * Paints menu items, tool buttons, tool bars and status panes through look::FlatStyle into images
 * and compares single pixels with colours derived from the palette. The tests fill style options
 * by hand, so an item can be drawn in a given state and scheme without showing a widget; shade
 * supplies the expected colours through AdjustColorHLS, which leaves the percentages and positions
 * as the thing tested. Another group opens real QMenu popups to check layout and mnemonics. The
 * rest covers measuring, the scoped painter selectors and the menus that keep the base look.
 */
#include "tests/look/PaintedBy.h"
#include "tests/support/TestMain.h"

#include "app/look/DrawingHelpers.h"
#include "app/look/FlatMenu.h"
#include "app/look/FlatStyle.h"
#include "app/look/Hls.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

QPalette lightPalette()
{
    // Created once and kept for later calls. The palette comes from Fusion itself, whatever style
    // the application runs with.
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

QPalette darkPalette()
{
    // The constructor derives the remaining roles from the button and window colours; the roles
    // set below replace derived ones.
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    return dark;
}

// A scheme counts as dark when its buttons are darker than the text on them.
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Button).lightness() < palette.color(QPalette::ButtonText).lightness();
}

// A colour of the look's tables: lightness moves towards the background of the scheme.
QColor shade(const QPalette &palette, QPalette::ColorRole role, int lightness, int saturation = 0)
{
    // Only the lightness changes sign. A positive value goes towards white on a light scheme and
    // towards black on a dark one; a negative one, such as the -18 of a separator line, goes the
    // other way and stands out from the background in both.
    return AdjustColorHLS(palette.color(role), isDark(palette) ? -lightness : lightness, saturation);
}

// The palette's colour as the painted pixels carry it.
QColor role(const QPalette &palette, QPalette::ColorRole colorRole)
{
    // QColor compares its colour model and 16-bit components as well. Going through rgb() reduces
    // the colour to opaque 8-bit RGB, the form read back from an image.
    return QColor(palette.color(colorRole).rgb());
}

QIcon redIcon()
{
    // Filled to the edges, so that testing two opposite corners shows where the image lies.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Difference in lightness alone, from 0 to 255; two hues of equal lightness have no contrast here.
int contrast(const QColor &a, const QColor &b)
{
    return qAbs(a.lightness() - b.lightness());
}

} // namespace

// The style, menu, bar and button are shared by the tests. The menu and the button are only handed
// to the style as the widget being drawn. m_bar has to be declared before m_button, whose
// initialiser makes the bar its parent and so its owner. Popups local to a test borrow m_style
// without owning it, which works because the fixture outlives them.
class TestFlatStyle : public QObject
{
    Q_OBJECT

    look::FlatStyle m_style;
    QMenu m_menu;
    QToolBar m_bar;
    QToolButton *m_button = new QToolButton(&m_bar);

    QStyleOptionMenuItem menuItem(const QPalette &palette, const QString &text,
                                  QStyle::State state = QStyle::State_Enabled) const
    {
        QStyleOptionMenuItem option;
        option.rect = QRect(0, 0, 200, 23);
        option.palette = palette;
        option.font = QApplication::font();
        option.text = text;
        option.state = state;
        // An empty text stands for a separator; separator() relies on this.
        option.menuItemType = text.isEmpty() ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        return option;
    }

    QImage drawnItem(const QStyleOptionMenuItem &option) const
    {
        // m_menu goes along as the widget because the style treats menus differently: IsOwnerDrawn
        // is true for this one and false for the system menu of an MDI window.
        return paintedBy(option.rect.size(),
                         [&](QPainter &p) { m_style.drawControl(QStyle::CE_MenuItem, &option, &p, &m_menu); });
    }

    QStyleOptionToolButton toolButton(const QPalette &palette, QStyle::State state) const
    {
        QStyleOptionToolButton option;
        option.rect = QRect(0, 0, 23, 22);
        option.palette = palette;
        option.icon = redIcon();
        option.iconSize = QSize(16, 16);
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        // State_AutoRaise marks a button as flat at rest, as in a tool bar. The caller's state
        // decides the rest, and without State_Enabled the button is disabled.
        option.state = state | QStyle::State_AutoRaise;
        option.subControls = QStyle::SC_ToolButton;
        return option;
    }

    QImage drawnButton(const QStyleOptionToolButton &option) const
    {
        return paintedBy(option.rect.size(), [&](QPainter &p) {
            m_style.drawComplexControl(QStyle::CC_ToolButton, &option, &p, m_button);
        });
    }

    // Fills the table for tests that need nothing but a scheme. They must fetch the column as
    // "palette".
    static void schemes()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << lightPalette();
        QTest::newRow("dark") << darkPalette();
    }

private slots:
    void menuItemAtRest_data() { schemes(); }
    void menuItemAtRest()
    {
        QFETCH(QPalette, palette);
        const QImage image = drawnItem(menuItem(palette, QStringLiteral("&Save\tCtrl+S")));
        // Column 5 lies in the image strip, column 25 already in the text area, which is closer to
        // the background. Row 2 is above the glyphs.
        QCOMPARE(at(image, 5, 2), shade(palette, QPalette::Button, 20));
        QCOMPARE(at(image, 25, 2), shade(palette, QPalette::Button, 75));
        QVERIFY(contrast(at(image, 25, 2), role(palette, QPalette::WindowText)) > 120);
        // The label starts at x = 30, the shortcut ends 12 pixels before the right edge.
        auto inked = [&](int from, int to) {
            for (int x = from; x < to; ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (contrast(at(image, x, y), at(image, 25, 2)) > 60)
                        return true;
            return false;
        };
        // The item is 200 wide, so the shortcut ends at 200 - 12 = 188. The blank ranges catch
        // text that starts too early or runs too far; column 188 itself is in neither range.
        QVERIFY(!inked(22, 30));
        QVERIFY(inked(30, 40));
        QVERIFY(inked(170, 188));
        QVERIFY(!inked(189, 200));
    }

    void selectedItem_data() { schemes(); }
    void selectedItem()
    {
        QFETCH(QPalette, palette);
        const QImage image =
            drawnItem(menuItem(palette, QStringLiteral("Open"), QStyle::State_Enabled | QStyle::State_Selected));
        // Opposite corners show that the frame runs around the whole item, over the image strip as
        // well.
        QCOMPARE(at(image, 0, 0), role(palette, QPalette::Highlight));
        QCOMPARE(at(image, 199, 22), role(palette, QPalette::Highlight));
        // A saturation of -100 takes all colour out of the highlight, so the fill is grey inside a
        // coloured frame.
        QCOMPARE(at(image, 5, 2), shade(palette, QPalette::Highlight, 70, -100));
        QVERIFY(contrast(at(image, 5, 2), role(palette, QPalette::WindowText)) > 100);
    }

    void separator_data() { schemes(); }
    void separator()
    {
        QFETCH(QPalette, palette);
        QStyleOptionMenuItem option = menuItem(palette, QString());
        option.rect = QRect(0, 0, 200, 10);
        const QImage image = drawnItem(option);
        const QColor line = shade(palette, QPalette::Button, -18);
        // The line lies at half the height, row 5 of 10, and runs from the label's start at 30 to
        // 198. The neighbours at 29 and 199 and the row above must still show the text background.
        QCOMPARE(at(image, 30, 5), line);
        QCOMPARE(at(image, 198, 5), line);
        QCOMPARE(at(image, 29, 5), shade(palette, QPalette::Button, 75));
        QCOMPARE(at(image, 199, 5), shade(palette, QPalette::Button, 75));
        QCOMPARE(at(image, 40, 4), shade(palette, QPalette::Button, 75));
    }

    // A checked item with an image shows the image inside the check box, no check mark.
    void checkedItemWithImage_data() { schemes(); }
    void checkedItemWithImage()
    {
        QFETCH(QPalette, palette);
        QStyleOptionMenuItem option = menuItem(palette, QStringLiteral("Folder View"));
        option.checkType = QStyleOptionMenuItem::NonExclusive;
        option.checked = true;
        option.icon = redIcon();
        const QImage image = drawnItem(option);
        // The frame of the check box has its corners at (1, 1) and (19, 21). The image fills 3 to
        // 18 in both directions, 16 pixels, which leaves one column of box fill at x = 2.
        QCOMPARE(at(image, 1, 1), role(palette, QPalette::Highlight));
        QCOMPARE(at(image, 19, 21), role(palette, QPalette::Highlight));
        QCOMPARE(at(image, 2, 12), shade(palette, QPalette::Highlight, 70, -57));
        QCOMPARE(at(image, 3, 3), QColor(Qt::red));
        QCOMPARE(at(image, 18, 18), QColor(Qt::red));
    }

    void checkedItemWithoutImageShowsMark_data() { schemes(); }
    void checkedItemWithoutImageShowsMark()
    {
        QFETCH(QPalette, palette);
        QStyleOptionMenuItem option = menuItem(palette, QStringLiteral("Status Bar"));
        option.checkType = QStyleOptionMenuItem::NonExclusive;
        option.checked = true;
        const QImage image = drawnItem(option);
        // Counts the pixels inside the box that have exactly the text colour. Asking for more than
        // ten proves a mark is there without fixing its shape.
        int marked = 0;
        for (int x = 3; x < 19; ++x)
            for (int y = 3; y < 20; ++y)
                marked += at(image, x, y) == role(palette, QPalette::WindowText);
        QVERIFY(marked > 10);
    }

    // Selected and enabled: raised over a shadow. Disabled: only a silhouette.
    void itemImages_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("enabled");
        for (const auto &[name, palette] : {std::pair{"light", lightPalette()}, std::pair{"dark", darkPalette()}}) {
            QTest::addRow("%s enabled", name) << palette << true;
            QTest::addRow("%s disabled", name) << palette << false;
        }
    }
    void itemImages()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, enabled);
        // Both rows are selected, so the disabled one also shows that selection does not highlight
        // an item that can't be used.
        QStyleOptionMenuItem option =
            menuItem(palette, QStringLiteral("Save"),
                     enabled ? QStyle::State_Enabled | QStyle::State_Selected : QStyle::State_Selected);
        option.icon = redIcon();
        const QImage image = drawnItem(option);
        if (enabled) {
            // Raised, the image covers 2 to 17 and its shadow lies two pixels further, up to 19.
            // So (19, 19) can only be shadow.
            QCOMPARE(at(image, 2, 2), QColor(Qt::red));
            QCOMPARE(at(image, 19, 19), shade(palette, QPalette::Highlight, 50, -66));
        } else {
            // Both points lie inside the silhouette, which ends at 18 and so is not raised. The
            // pixel at x = 2 is left of it and has a shade of the button colour, not of the
            // highlight.
            QCOMPARE(at(image, 10, 10), shade(palette, QPalette::Button, -27));
            QCOMPARE(at(image, 18, 18), shade(palette, QPalette::Button, -27));
            QCOMPARE(at(image, 2, 12), shade(palette, QPalette::Button, 73));
        }
    }

    // Each row gives a state and what it must show: the frame at the corners, the fill, the top
    // left pixel of the image and the colour two pixels right of and below a raised image. States
    // travel as int and are turned back into QStyle::State by the test.
    void toolButtons_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QPoint>("imageAt");
        QTest::addColumn<QColor>("shadow");
        // The colour of the untouched canvas, so "none" means the style must paint nothing there.
        const QColor none(Qt::magenta);
        for (const auto &[name, p] : {std::pair{"light", lightPalette()}, std::pair{"dark", darkPalette()}}) {
            const QColor highlight = role(p, QPalette::Highlight);
            const int on = QStyle::State_Enabled;
            QTest::addRow("%s resting", name) << p << on << none << none << QPoint(3, 2) << none;
            // Under the mouse the image moves up and left by one, from (3, 2) to (2, 1), and gets
            // a shadow darker than the fill on a light scheme.
            QTest::addRow("%s hot", name)
                << p << (on | QStyle::State_MouseOver) << highlight << shade(p, QPalette::Highlight, 70, -57)
                << QPoint(2, 1) << shade(p, QPalette::Highlight, 50, -66);
            // Pressed, the image is back at its resting place and has no shadow: the expected
            // shadow colour is simply that of the fill.
            QTest::addRow("%s pressed", name)
                << p << (on | QStyle::State_MouseOver | QStyle::State_Sunken) << highlight
                << shade(p, QPalette::Highlight, 50, -50) << QPoint(3, 2) << shade(p, QPalette::Highlight, 50, -50);
            QTest::addRow("%s checked", name)
                << p << (on | QStyle::State_On) << highlight << shade(p, QPalette::Highlight, 80, -66) << QPoint(3, 2)
                << shade(p, QPalette::Highlight, 80, -66);
            QTest::addRow("%s hot and checked", name)
                << p << (on | QStyle::State_On | QStyle::State_MouseOver) << highlight
                << shade(p, QPalette::Highlight, 50, -50) << QPoint(2, 1) << shade(p, QPalette::Highlight, 50, -66);
            // State_Enabled is missing, so hovering must change nothing. The null point tells the
            // test to look for a silhouette instead of a red image.
            QTest::addRow("%s disabled under the mouse", name)
                << p << int(QStyle::State_MouseOver) << none << none << QPoint() << none;
        }
    }
    void toolButtons()
    {
        QFETCH(QPalette, palette);
        QFETCH(int, state);
        QFETCH(QColor, frame);
        QFETCH(QColor, fill);
        QFETCH(QPoint, imageAt);
        QFETCH(QColor, shadow);
        const QImage image = drawnButton(toolButton(palette, QStyle::State(state)));
        QCOMPARE(at(image, 0, 0), frame);
        QCOMPARE(at(image, 22, 21), frame);
        QCOMPARE(at(image, 1, 20), fill);
        if (imageAt.isNull()) {
            QCOMPARE(at(image, 10, 10), shade(palette, QPalette::Button, -27));
            return;
        }
        // The image is 16 pixels square, centred at rest; raised, its shadow shows below right.
        QCOMPARE(at(image, imageAt.x(), imageAt.y()), QColor(Qt::red));
        QCOMPARE(at(image, imageAt.x() + 15, imageAt.y() + 15), QColor(Qt::red));
        // A raised image ends at (17, 16), so this point is in its shadow. At rest the image ends
        // at (18, 17) and the same point shows the fill, or the bare canvas if there is none.
        QCOMPARE(at(image, 19, 18), shadow);
    }

    // A disabled image keeps its outline and drops its light fill.
    void disabledImageShowsItsInk()
    {
        QPixmap halves(16, 16);
        halves.fill(Qt::white);
        // The temporary painter is destroyed at the end of this statement, so painting has
        // finished before the pixmap is copied into the icon.
        QPainter(&halves).fillRect(0, 0, 16, 4, Qt::black);
        QStyleOptionToolButton option = toolButton(lightPalette(), QStyle::State_None);
        option.icon = QIcon(halves);
        const QImage image = drawnButton(option);
        // The image starts at row 2, so its black band covers rows 2 to 5 and row 3 must become
        // silhouette. Row 12 is in the white part and must stay bare canvas.
        QCOMPARE(at(image, 10, 3), shade(lightPalette(), QPalette::Button, -27));
        QCOMPARE(at(image, 10, 12), QColor(Qt::magenta));
    }

    void toolBarBackgroundAndSeparator_data() { schemes(); }
    void toolBarBackgroundAndSeparator()
    {
        QFETCH(QPalette, palette);
        QStyleOption option;
        option.rect = QRect(0, 0, 6, 22);
        option.palette = palette;
        option.state = QStyle::State_Horizontal;
        // The order matters: the bar's background covers the whole rectangle, so the separator has
        // to come second.
        const QImage image = paintedBy(option.rect.size(), [&](QPainter &p) {
            m_style.drawControl(QStyle::CE_ToolBar, &option, &p, &m_bar);
            m_style.drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &p, &m_bar);
        });
        const QColor background = shade(palette, QPalette::Button, 20);
        QCOMPARE(at(image, 0, 11), background);
        // The line fills column 2 from row 2 to row 19 of 22. Row 1 and column 3 must keep the
        // background.
        QCOMPARE(at(image, 2, 2), shade(palette, QPalette::Button, -15));
        QCOMPARE(at(image, 2, 19), shade(palette, QPalette::Button, -15));
        QCOMPARE(at(image, 2, 1), background);
        QCOMPARE(at(image, 3, 11), background);
    }

    void statusPaneOutline_data() { schemes(); }
    void statusPaneOutline()
    {
        QFETCH(QPalette, palette);
        QStyleOption option;
        option.rect = QRect(0, 0, 50, 20);
        option.palette = palette;
        const QImage image = paintedBy(option.rect.size(), [&](QPainter &p) {
            m_style.drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &p);
        });
        QCOMPARE(at(image, 0, 0), role(palette, QPalette::Dark));
        QCOMPARE(at(image, 49, 19), role(palette, QPalette::Dark));
        // The middle stays untouched: the pane draws only its outline and leaves the content to
        // others.
        QCOMPARE(at(image, 25, 10), QColor(Qt::magenta));
    }

    // Every item of a popup is as wide as the widest label plus the widest shortcut plus 42.
    void popupLayout()
    {
        QMenu menu;
        menu.setStyle(&m_style);
        menu.addAction(QStringLiteral("&Save\tCtrl+S"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("Save &As..."));
        menu.addAction(QStringLiteral("A\tCtrl+Shift+F12"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QFontMetrics metrics(menu.font());
        // Label and shortcut come from different items: "Save As..." has the widest label but no
        // shortcut, the last item the widest shortcut. The sum is therefore wider than either item
        // needs alone. Mnemonic ampersands take no width. The 42 is 30 before the label and 12
        // after the shortcut.
        const int width = metrics.horizontalAdvance(QStringLiteral("Save As..."))
                          + metrics.horizontalAdvance(QStringLiteral("Ctrl+Shift+F12")) + 42;
        const QList<QAction *> actions = menu.actions();
        QCOMPARE(menu.actionGeometry(actions.at(0)).size(), QSize(width, CFlatMenu::ItemHeight(metrics)));
        QCOMPARE(menu.actionGeometry(actions.at(1)).size(), QSize(width, CFlatMenu::SeparatorHeight(metrics)));
        QCOMPARE(menu.actionGeometry(actions.at(3)).width(), width);
        const QImage shot = menu.grab().toImage();
        const QPalette palette = menu.palette();
        // 25 pixels into the item is text area, so this shows that a real popup is painted by the
        // same style as the hand-made options.
        QCOMPARE(shot.pixelColor(menu.actionGeometry(actions.at(2)).topLeft() + QPoint(25, 1)),
                 shade(palette, QPalette::Button, 75));
        menu.close();
    }

    // Items are "&Name"; "!" before one disables it, ">" gives it a submenu.
    void mnemonics_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("triggered");
        QTest::addColumn<QString>("opened");
        const QStringList save = {"&Open", "&Save", "&Save All", "Save &As..."};
        QTest::newRow("two items share S: the first runs at once") << save << "s" << "&Save" << "";
        QTest::newRow("typed in upper case") << save << "A" << "Save &As..." << "";
        QTest::newRow("no item: nothing runs") << save << "x" << "" << "";
        // The search ends at the first match even if it is disabled; "Save All" must not run in
        // its place.
        QTest::newRow("a disabled first match runs nothing") << QStringList{"!&Save", "&Save All"} << "s" << ""
                                                             << "";
        QTest::newRow("a submenu opens") << QStringList{">&Recent", "&Run"} << "r" << "" << ">&Recent";
    }
    void mnemonics()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, typed);
        // Installed on the application before the popup opens and removed at the end, so that
        // other tests see QMenu's own key handling.
        CFlatMenu::installMnemonics(qApp);
        QMenu menu;
        QMenu submenu;
        submenu.addAction(QStringLiteral("&One"));
        // Taken by value because remove() below strips the prefix in place. Both flags must be
        // read before that.
        for (QString item : items) {
            const bool disabled = item.startsWith(QLatin1Char('!'));
            const bool opens = item.startsWith(QLatin1Char('>'));
            QAction *action = menu.addAction(item.remove(QRegularExpression(QStringLiteral("^[!>]"))));
            action->setEnabled(!disabled);
            if (opens)
                action->setMenu(&submenu);
        }
        QString triggered;
        // Appends instead of assigning, so an action that ran twice would show up as a doubled
        // text.
        connect(&menu, &QMenu::triggered, [&](QAction *action) { triggered += action->text(); });
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, typed.at(0).toLatin1());
        QTEST(triggered, "triggered");
        QFETCH(QString, opened);
        // Only whether the column is empty counts here; there is just one submenu that could open.
        QCOMPARE(submenu.isVisible(), !opened.isEmpty());
        // Running an item closes the popup. With no match, a disabled match or an opened submenu
        // it stays.
        QCOMPARE(menu.isVisible(), triggered.isEmpty());
        CFlatMenu::removeMnemonics(qApp);
    }

    void defaultItemIsMeasuredBold()
    {
        QStyleOptionMenuItem option = menuItem(lightPalette(), QStringLiteral("&Open\tF3"));
        option.menuItemType = QStyleOptionMenuItem::DefaultItem;
        QFont bold = option.font;
        bold.setWeight(QFont::Bold);
        // The label, the gap before its shortcut and the chrome.
        QCOMPARE(CFlatMenu::OnMeasureItem(option).width(),
                 QFontMetrics(bold).horizontalAdvance(QStringLiteral("Open")) + 16 + 42);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        QCOMPARE(CFlatMenu::OnMeasureItem(option).width(),
                 QFontMetrics(option.font).horizontalAdvance(QStringLiteral("Open")) + 16 + 42);
    }

    // The widest label of a popup keeps its distance from its own shortcut.
    void shortcutApartFromLabel()
    {
        QMenu menu;
        menu.setStyle(&m_style);
        QAction *item = menu.addAction(QStringLiteral("DTD to &W3C-Schema\tCtrl+Y"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QFontMetrics metrics(menu.font());
        // The label starts at 30, the shortcut ends 12 before the item's right edge.
        const int labelEnd = 30 + metrics.horizontalAdvance(QStringLiteral("DTD to W3C-Schema"));
        // Worked back from the real item width. If the layout left out the gap, the label's end
        // and the shortcut's start would meet and the difference below would be 0.
        const int shortcutStart =
            menu.actionGeometry(item).width() - 12 - metrics.horizontalAdvance(QStringLiteral("Ctrl+Y"));
        QCOMPARE(shortcutStart - labelEnd, 16);
        menu.close();
    }

    // Asked for the weight the font has, the selector leaves the painter's font alone.
    void fontWeightSelector_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("during");
        QTest::newRow("bold stays bold") << 700 << true << 700;
        QTest::newRow("demi-bold becomes bold") << 600 << true << 700;
        // Going to normal applies to a font of weight 700. The next row shows that 600 is left as
        // it is, although the same weight is raised to 700 when bold is asked for.
        QTest::newRow("bold becomes normal") << 700 << false << 400;
        QTest::newRow("demi-bold asked for normal stays") << 600 << false << 600;
    }
    void fontWeightSelector()
    {
        QFETCH(int, weight);
        QFETCH(bool, bold);
        QImage canvas(4, 4, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        QFont font = painter.font();
        font.setWeight(QFont::Weight(weight));
        painter.setFont(font);
        {
            // The block ends the selector's life; its destructor has to put back the exact weight,
            // 600 included, not just bold or normal.
            CFontWeightSelector selector(painter, bold);
            QTEST(int(painter.font().weight()), "during");
        }
        QCOMPARE(int(painter.font().weight()), weight);
    }

    // No brush colour: a rectangle gets only its outline; both come back afterwards.
    void hollowBrushDrawsOnlyTheOutline()
    {
        const QImage image = paintedBy(QSize(10, 10), [&](QPainter &p) {
            // A brush other than the default, so that the check after the block can tell a
            // restored brush from a reset one.
            p.setBrush(Qt::blue);
            {
                CPenSelector pen(p, Qt::red);
                CBrushSelector brush(p, std::nullopt);
                // With a pen one pixel wide this covers columns and rows 0 to 9, the whole 10 by
                // 10 canvas.
                p.drawRect(0, 0, 9, 9);
                // Changed after drawing, so the outline stays red. The block's end must still
                // bring back the painter's first pen, the default black, and not red.
                pen.SetColor(Qt::green);
                QCOMPARE(pen.GetColor(), QColor(Qt::green));
            }
            QCOMPARE(p.brush().color(), QColor(Qt::blue));
            QCOMPARE(p.pen().color(), QColor(Qt::black));
        });
        QCOMPARE(at(image, 0, 0), QColor(Qt::red));
        QCOMPARE(at(image, 9, 5), QColor(Qt::red));
        QCOMPARE(at(image, 5, 5), QColor(Qt::magenta));
    }

    void systemMenuKeepsTheBaseLook()
    {
        // The system menu of an MDI window is made by Qt and not by the application, and the flat
        // look leaves it alone.
        QMdiArea area;
        auto *window = area.addSubWindow(new QWidget);
        QVERIFY(!CFlatMenu::IsOwnerDrawn(window->systemMenu()));
        QVERIFY(CFlatMenu::IsOwnerDrawn(&m_menu));
        QStyleOptionMenuItem option = menuItem(QPalette(), QStringLiteral("&Close"));
        // For such a menu the style must give the same size as its base style for identical
        // arguments, so the item keeps its base measurements.
        QCOMPARE(
            m_style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(40, 10), window->systemMenu()),
            m_style.baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(40, 10), window->systemMenu()));
    }
};

LEXARA_TEST(TestFlatStyle);

#include "tst_flatstyle.moc"
