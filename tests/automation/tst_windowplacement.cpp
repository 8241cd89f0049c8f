/*
 * Checks that the free function placedOnScreen turns a requested position and size into the
 * expected rectangle. The _data slot fills a table, and Qt Test runs the slot of the same name
 * once per row, with one fixed available area. The rows show the size being settled first and the
 * position then moved to suit it.
 */
#include "automation/WindowPlacement.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <limits>

// The place a client asks for lands within the screen's available area, whatever the numbers.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placedOnScreen_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("placed");
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        // On a screen whose available area is 1000x700 at 0,30.
        QTest::newRow("fits") << 10 << 40 << 640 << 480 << QSize(0, 0) << QRect(10, 40, 640, 480);
        QTest::newRow("too big") << 0 << 0 << 40000 << 40000 << QSize(0, 0) << QRect(0, 30, 1000, 700);
        QTest::newRow("largest numbers") << 0 << 0 << most << most << QSize(0, 0) << QRect(0, 30, 1000, 700);
        QTest::newRow("far right and below") << most << most << 300 << 200 << QSize(0, 0) << QRect(700, 530, 300, 200);
        QTest::newRow("far left and above") << least << least << most << 200 << QSize(0, 0) << QRect(0, 30, 1000, 200);
        QTest::newRow("no size") << 50 << 50 << 0 << -5 << QSize(0, 0) << QRect(50, 50, 1, 1);
        // The right edge 900 + 300 = 1200 passes 1000, so left becomes 700; the bottom 800 passes
        // 730, so top becomes 530.
        QTest::newRow("over the edge") << 900 << 600 << 300 << 200 << QSize(0, 0) << QRect(700, 530, 300, 200);
        QTest::newRow("below the minimum") << 900 << 100 << 100 << 50 << QSize(320, 240) << QRect(680, 100, 320, 240);
        // The minimum wins over the screen: 1200x900 is kept and the corner is held at 0,30.
        QTest::newRow("minimum above the screen")
            << 10 << 40 << most << most << QSize(1200, 900) << QRect(0, 30, 1200, 900);
    }

    void placedOnScreen()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, minimum);
        QFETCH(QRect, placed);
        // The leading :: is needed because this slot hides the free function of the same name.
        QCOMPARE(::placedOnScreen(left, top, width, height, minimum, QRect(0, 30, 1000, 700)), placed);
    }
};

LEXARA_TEST(TestWindowPlacement);

#include "tst_windowplacement.moc"
