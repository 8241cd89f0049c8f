/*
 * Checks the conversion of colours to hue, lightness and saturation, and the adjustment by
 * percentages built on it. Colours are packed integers, taken apart by the small helpers below;
 * expected values are fixed numbers or are worked out with the same truncating integer arithmetic.
 * Properties that must hold for every colour are tried on a shared sample. The last test goes one
 * level up and checks that FlatPalette picks the direction of a shade by scheme.
 */
#include "app/look/FlatPalette.h"
#include "app/look/Hls.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// The packed result holds hue in the lowest byte, lightness in the next and saturation in the
// third, each scaled to 0 to 255.
int hue(quint32 hls)
{
    return hls & 0xff;
}
int lightness(quint32 hls)
{
    return (hls >> 8) & 0xff;
}
int saturation(quint32 hls)
{
    return (hls >> 16) & 0xff;
}
// Takes byte 0, 1 or 2. Callers compare the same index of two colours, so which component it is
// does not matter.
int component(quint32 c, int index)
{
    return (c >> (8 * index)) & 0xff;
}

// A sample of the colour cube, corners included.
QList<quint32> sampleColours()
{
    QList<quint32> colours;
    // Steps of 51 hit both 0 and 255 and give 6 * 6 * 6 = 216 colours. Four more off this grid
    // follow, among them a nearly black one, where truncation weighs most.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                colours.append(RGBRef(r, g, b));
    colours.append({RGBRef(10, 36, 106), RGBRef(212, 208, 200), RGBRef(49, 106, 197), RGBRef(1, 2, 3)});
    return colours;
}

} // namespace

class TestHls : public QObject
{
    Q_OBJECT

private slots:
    void colorToHls_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("lightness");
        QTest::addColumn<int>("saturation");
        QTest::newRow("black") << RGBRef(0, 0, 0) << 0 << 0 << 0;
        QTest::newRow("white") << RGBRef(255, 255, 255) << 0 << 255 << 0;
        // Red's hue comes out as 360 degrees, the top of the scale.
        QTest::newRow("red") << RGBRef(255, 0, 0) << 255 << 127 << 255;
        // Hue is degrees * 255 / 360 with the fraction dropped: 120 gives 85, 240 gives 170, and
        // yellow's 60 gives 42.5, stored as 42. Lightness is half of largest plus smallest
        // component, 255 / 2 = 127.
        QTest::newRow("green") << RGBRef(0, 255, 0) << 85 << 127 << 255;
        QTest::newRow("blue") << RGBRef(0, 0, 255) << 170 << 127 << 255;
        QTest::newRow("yellow: two maxima, hue wraps past 360") << RGBRef(255, 255, 0) << 42 << 127 << 255;
        // Largest and smallest add up to 383, above 255, so saturation is (255 - 128) / (510 -
        // 383) = 127 / 127, full. Lightness is 383 / 2 = 191.
        QTest::newRow("light side uses 510 - sum") << RGBRef(255, 128, 128) << 255 << 191 << 255;
    }

    void colorToHls()
    {
        QFETCH(quint32, colour);
        const quint32 hls = ColorToHLS(colour);
        QTEST(hue(hls), "hue");
        QTEST(lightness(hls), "lightness");
        QTEST(saturation(hls), "saturation");
    }

    void greysHaveNoHueOrSaturation()
    {
        for (int v = 0; v <= 255; ++v) {
            const quint32 hls = ColorToHLS(RGBRef(v, v, v));
            QCOMPARE(hue(hls), 0);
            QCOMPARE(saturation(hls), 0);
            // Truncation may cost one unit, so the lightness need not equal the grey value
            // exactly.
            QVERIFY2(qAbs(lightness(hls) - v) <= 1, qPrintable(QString::number(v)));
        }
    }

    void hueToColorByte_data()
    {
        QTest::addColumn<float>("hue");
        QTest::addColumn<int>("byte");
        // With limits 0 and 1 the curve rises up to 60 degrees, stays full to 180, falls until 240
        // and is zero up to 360. At 30 it is half of 255, cut to 127; 390 is the same angle, and
        // -60 is 300.
        QTest::newRow("rising edge") << 30.0f << 127;
        QTest::newRow("plateau") << 120.0f << 255;
        QTest::newRow("falling edge") << 210.0f << 127;
        QTest::newRow("floor") << 300.0f << 0;
        QTest::newRow("above 360 wraps") << 390.0f << 127;
        QTest::newRow("negative wraps") << -60.0f << 0;
    }

    void hueToColorByte()
    {
        QFETCH(float, hue);
        QTEST(int(HueToColorByte(0.0f, 1.0f, hue)), "byte");
    }

    // Truncating the hue to a byte moves a saturated colour by up to seven units.
    void unchangedAdjustStaysClose()
    {
        for (quint32 colour : sampleColours()) {
            // Zero percent still goes through the conversion and back. Yellow's hue, stored as 42,
            // returns as about 59.3 degrees instead of 60, which shifts a component.
            const quint32 back = AdjustColorHLS(colour, 0, 0);
            for (int i = 0; i < 3; ++i)
                QVERIFY2(qAbs(component(back, i) - component(colour, i)) <= 7,
                         qPrintable(QStringLiteral("%1 -> %2").arg(colour, 6, 16).arg(back, 6, 16)));
        }
    }

    // Full lightness is white and none is black whatever the saturation; the truncating
    // arithmetic alone would leave some colours at 254.
    void lightnessEndsAreExact()
    {
        for (quint32 colour : sampleColours()) {
            for (int saturationPercent : {-100, -50, 0, 30, 100}) {
                QCOMPARE(AdjustColorHLS(colour, 100, saturationPercent), RGBRef(255, 255, 255));
                QCOMPARE(AdjustColorHLS(colour, -100, saturationPercent), RGBRef(0, 0, 0));
            }
        }
    }

    void noSaturationGivesTheLightnessGrey()
    {
        for (quint32 colour : sampleColours()) {
            for (int lightnessPercent : {-60, -18, 0, 20, 75}) {
                const quint32 grey = AdjustColorHLS(colour, lightnessPercent, -100);
                const int l = lightness(ColorToHLS(colour));
                // A positive percentage covers that share of the way to 255, a negative one scales
                // down to 0. From 127, +20 gives 127 + 128 * 20 / 100 = 152 and -60 gives 127 * 40
                // / 100 = 50.
                const int expected =
                    lightnessPercent >= 0 ? l + (255 - l) * lightnessPercent / 100 : l * (lightnessPercent + 100) / 100;
                QCOMPARE(grey, RGBRef(expected, expected, expected));
            }
        }
    }

    void percentagesBeyondHundredAreHeldAtHundred()
    {
        // 250 acts as 100 and gives white; -300 acts as -100 and gives grey.
        QCOMPARE(AdjustColorHLS(RGBRef(49, 106, 197), 250, 0), RGBRef(255, 255, 255));
        QCOMPARE(AdjustColorHLS(RGBRef(49, 106, 197), 20, -300), AdjustColorHLS(RGBRef(49, 106, 197), 20, -100));
    }

    // The shades lighten towards the background on a light scheme and darken on a dark one,
    // so text on them keeps its contrast.
    void shadesFollowTheScheme()
    {
        QPalette light(QColor(240, 240, 240));
        light.setColor(QPalette::ButtonText, Qt::black);
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::ButtonText, Qt::white);
        // The same shade goes to both palettes; only the scheme decides whether 75 lightens or
        // darkens.
        const look::Shade textArea{QPalette::Button, 75};
        const look::FlatPalette lightColours(light);
        const look::FlatPalette darkColours(dark);
        QVERIFY(!lightColours.isDark());
        QVERIFY(darkColours.isDark());
        QVERIFY(lightColours.color(textArea).lightness() > light.color(QPalette::Button).lightness());
        QVERIFY(darkColours.color(textArea).lightness() < dark.color(QPalette::Button).lightness());
        // A shade that names just a role must return the palette's colour unchanged.
        QCOMPARE(darkColours.color(look::Shade{QPalette::Highlight}), dark.color(QPalette::Highlight));
    }
};

LEXARA_TEST(TestHls);

#include "tst_hls.moc"
