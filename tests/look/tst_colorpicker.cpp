/*
 * Checks a palette of 20 colours ranked by recent use, the placing of its popup on a screen, and
 * the button that opens it. The palette and placement tests work on plain values. The button tests
 * meet a modal popup: click() returns once the popup has closed, so whatever should happen inside
 * is queued beforehand with whenOpen(). The buttons share one palette, which init() resets before
 * each test.
 */
#include "app/look/ColorPickerButton.h"
#include "app/look/ColorPickerPalette.h"
#include "app/look/ColorPickerPopup.h"
#include "app/look/Hls.h"
#include "app/look/PopupPlacement.h"
#include "tests/support/TestMain.h"

#include <QColorDialog>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

using look::ColorPickerPalette;

namespace {

// Lists ranks in the order of the entries, not entries in the order of ranks. Rank 1 is the most
// recent, 20 the least.
QList<int> ranks(const ColorPickerPalette &palette)
{
    QList<int> all;
    for (int i = 0; i < ColorPickerPalette::Size; ++i)
        all.append(palette.rank(i));
    return all;
}

// The ranks run inwards from both ends: entry 0 has 1, entry 19 has 2, entry 1 has 3. Entry 10
// ends up with 20 and is the first to be replaced.
const QList<int> FirstRanks = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2};

CColorPickerPopup *openPopup()
{
    // Null when no popup is open or the open one is of another type.
    return qobject_cast<CColorPickerPopup *>(QApplication::activePopupWidget());
}

// Runs the step once the palette (or a dialog) is open, inside its event loop.
void whenOpen(std::function<void()> step)
{
    // A zero timer fires from a running event loop. Queued before click(), it gets its turn in the
    // loop that the popup runs.
    QTimer::singleShot(0, qApp, std::move(step));
}

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The shared palette and the chooser outlive a test. An empty chooser brings back the real
        // colour dialog, which cancelledColourDialogReturnsToThePalette() needs.
        ColorPickerPalette::shared() = ColorPickerPalette();
        CColorPickerPopup::setColorChooser({});
    }

    void firstTables()
    {
        const ColorPickerPalette palette;
        QCOMPARE(palette.color(0), RGBRef(0, 0, 0));
        QCOMPARE(palette.color(16), RGBRef(0, 0, 255));
        QCOMPARE(palette.color(19), RGBRef(255, 255, 255));
        QCOMPARE(ranks(palette), FirstRanks);
    }

    // Blue (entry 16, rank 8) becomes rank 1; the seven more recent entries move down one.
    void choosingRaisesTheMoreRecent()
    {
        ColorPickerPalette palette;
        palette.promote(16);
        // Entry 0 goes from 1 to 2 and entry 19 from 2 to 3, while ranks 9 to 20 stay, such as
        // entry 4 with 9.
        QCOMPARE(ranks(palette), (QList<int>{2, 4, 6, 8, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 1, 7, 5, 3}));
    }

    void otherWithAKnownColourSelectsItsCell()
    {
        ColorPickerPalette palette;
        // adopt() returns the index of the entry that holds the colour. Blue is there already, so
        // entry 10 is not overwritten and only the ranks change.
        QCOMPARE(palette.adopt(RGBRef(0, 0, 255)), 16);
        QCOMPARE(palette.color(16), RGBRef(0, 0, 255));
        QCOMPARE(palette.color(10), RGBRef(255, 251, 240));
        QCOMPARE(palette.rank(16), 1);
    }

    // A new colour replaces the least recently used entry: 10 after start, then 9.
    void otherWithNewColoursReplacesTheLeastRecent()
    {
        ColorPickerPalette palette;
        QCOMPARE(palette.adopt(RGBRef(1, 2, 3)), 10);
        QCOMPARE(palette.color(10), RGBRef(1, 2, 3));
        // Entry 10 went from rank 20 to 1 and moved the others down, so entry 9 fell from 19 to 20
        // and is next in line.
        QCOMPARE(palette.rank(9), 20);
        QCOMPARE(palette.adopt(RGBRef(4, 5, 6)), 9);
        QCOMPARE(palette.color(9), RGBRef(4, 5, 6));
        QCOMPARE(palette.color(10), RGBRef(1, 2, 3));
    }

    void ranksStayAPermutation()
    {
        ColorPickerPalette palette;
        for (int step = 0; step < 200; ++step) {
            if (step % 3 == 0)
                palette.adopt(RGBRef(step, 7 * step, 13 * step));
            else
                palette.promote((step * 7) % ColorPickerPalette::Size);
            // Sorted, the ranks must read 1 to 20. A duplicate or a gap could leave no entry, or
            // two, with the rank that picks the one to replace.
            QList<int> sorted = ranks(palette);
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < ColorPickerPalette::Size; ++i)
                QCOMPARE(sorted.at(i), i + 1);
        }
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("popup");
        const QRect screen(0, 0, 1000, 800);
        // Spans x 1000 to 1800 and y -200 to 400, so limits counted from 0 instead of from the
        // screen's own corner would show.
        const QRect second(1000, -200, 800, 600);
        // The popup is 80 by 150.
        QTest::newRow("below the button") << QRect(100, 100, 60, 20) << screen << QPoint(100, 120);
        // Below, the popup would end at 720 + 150 = 870, past 800, so it goes above: 700 - 150 =
        // 550. In the next row 650 + 150 is exactly 800 and still fits.
        QTest::newRow("near the bottom: above") << QRect(100, 700, 60, 20) << screen << QPoint(100, 550);
        QTest::newRow("bottom edge exactly fits") << QRect(100, 630, 60, 20) << screen << QPoint(100, 650);
        QTest::newRow("near the right edge: moved left") << QRect(950, 100, 40, 20) << screen << QPoint(920, 120);
        QTest::newRow("bottom right corner") << QRect(960, 780, 40, 20) << screen << QPoint(920, 630);
        QTest::newRow("button partly beyond the left edge") << QRect(-30, 100, 60, 20) << screen << QPoint(0, 120);
        // Below ends at 270, past 200, and above would start at -50, so the top is held at 0.
        QTest::newRow("no room above either: top edge")
            << QRect(100, 100, 60, 20) << QRect(0, 0, 1000, 200) << QPoint(100, 0);
        // 1800 - 80 gives x 1720. Below would end at 470, past 400, so y is 300 - 150 = 150.
        QTest::newRow("second screen, right edge") << QRect(1750, 300, 40, 20) << second << QPoint(1720, 150);
        QTest::newRow("second screen, top") << QRect(1100, -200, 40, 20) << second << QPoint(1100, -180);
    }

    void placement()
    {
        QFETCH(QRect, button);
        QFETCH(QRect, screen);
        QTEST(look::placePopup(button, QSize(80, 150), screen), "popup");
    }

    void choosingACellSetsTheColour()
    {
        CColorPickerButton button;
        button.show();
        whenOpen([] { openPopup()->cell(16)->click(); });
        button.click();
        QCOMPARE(button.color(), RGBRef(0, 0, 255));
        QCOMPARE(ColorPickerPalette::shared().rank(16), 1);
    }

    void clickOutsideChangesNothing()
    {
        CColorPickerButton button;
        button.setColor(RGBRef(1, 1, 1));
        button.show();
        // The point lies outside the popup but is sent to it, since an open popup also receives
        // the clicks beside it.
        whenOpen([] { QTest::mouseClick(openPopup(), Qt::LeftButton, {}, QPoint(-5, -5)); });
        button.click();
        QVERIFY(!openPopup());
        QCOMPARE(button.color(), RGBRef(1, 1, 1));
        QCOMPARE(ranks(ColorPickerPalette::shared()), FirstRanks);
    }

    void escapeChangesNothing()
    {
        CColorPickerButton button;
        button.show();
        whenOpen([] { QTest::keyClick(openPopup(), Qt::Key_Escape); });
        button.click();
        // White is the colour a new button holds, as none was set here.
        QCOMPARE(button.color(), RGBRef(255, 255, 255));
    }

    // The real colour dialog, cancelled: the palette is open again and takes a choice.
    void cancelledColourDialogReturnsToThePalette()
    {
        CColorPickerButton button;
        button.show();
        QPoint palettePlace;
        bool reopened = false;
        // Three event loops follow one another: the palette's, the dialog's and the reopened
        // palette's. Each step is queued before the call that leads to its loop, because that call
        // may not return until the loop has ended.
        whenOpen([&] {
            palettePlace = openPopup()->pos();
            whenOpen([&] {
                auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                whenOpen([&] {
                    reopened = openPopup() && openPopup()->pos() == palettePlace;
                    openPopup()->cell(1)->click();
                });
                dialog->reject();
            });
            openPopup()->otherButton()->click();
        });
        button.click();
        // Also fails if the innermost step did not run, since the flag starts as false.
        QVERIFY(reopened);
        QCOMPARE(button.color(), RGBRef(128, 0, 0));
    }

    // A new colour from "Other..." lands in the least recent entry, and every other button's
    // palette shows it.
    void otherColourIsShared()
    {
        // Answers in place of the dialog without a loop of its own, so one queued step is enough.
        CColorPickerPopup::setColorChooser([] { return QColor(10, 20, 30); });
        CColorPickerButton first;
        CColorPickerButton second;
        first.show();
        second.show();
        whenOpen([] { openPopup()->otherButton()->click(); });
        first.click();
        QCOMPARE(first.color(), RGBRef(10, 20, 30));
        QColor shown;
        whenOpen([&] {
            QAbstractButton *cell = openPopup()->cell(10);
            shown = cell->grab().toImage().pixelColor(cell->width() / 2, cell->height() / 2);
            // Closes the popup without a choice; second.click() would not return otherwise.
            openPopup()->reject();
        });
        second.click();
        QCOMPARE(shown, QColor(10, 20, 30));
    }

    // Enabled: a swatch framed in the text colour. Pressed: everything a pixel lower and
    // further right. Disabled: no swatch.
    void buttonLook_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QPoint>("swatchCorner");
        QTest::newRow("resting") << false << true << QPoint(5, 4);
        QTest::newRow("pressed") << true << true << QPoint(6, 5);
        // The null point marks the row without a swatch, and buttonLook() branches on it.
        QTest::newRow("disabled") << false << false << QPoint();
    }

    void buttonLook()
    {
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(QPoint, swatchCorner);
        CColorPickerButton button;
        button.setColor(RGBRef(255, 0, 0));
        button.resize(60, 24);
        button.setDown(pressed);
        button.setEnabled(enabled);
        const QImage image = button.grab().toImage();
        const QColor frame(button.palette().color(QPalette::ButtonText).rgb());
        if (swatchCorner.isNull()) {
            // The point (20, 12) is well inside the area an enabled button's swatch starts from,
            // so plain button colour there means none was drawn.
            QCOMPARE(image.pixelColor(20, 12), QColor(button.palette().color(QPalette::Button).rgb()));
            return;
        }
        // Three pixels on a diagonal pin the frame down: button face outside, frame at the corner,
        // red inside. The frame is therefore one pixel thick and starts exactly here.
        QCOMPARE(image.pixelColor(swatchCorner), frame);
        QCOMPARE(image.pixelColor(swatchCorner - QPoint(1, 1)), QColor(button.palette().color(QPalette::Button).rgb()));
        QCOMPARE(image.pixelColor(swatchCorner + QPoint(1, 1)), QColor(Qt::red));
    }
};

LEXARA_TEST(TestColorPicker);

#include "tst_colorpicker.moc"
