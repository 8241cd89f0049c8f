/*
 * Checks that the splash window has its picture's size, sits centred on top, and goes by itself
 * after its period or at once on a key or click. The window is deleted after it closes, so the
 * tests hold it through a QPointer, which then turns null.
 */
#include "app/SplashWindow.h"
#include "tests/support/TestMain.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>

class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void showsThePictureCentred()
    {
        QPointer<CSplashWindow> splash = new CSplashWindow;
        QVERIFY(splash->ShowSplashScreen());
        const QPixmap picture(CSplashWindow::picturePath());
        QCOMPARE(splash->size(), picture.size());
        QCOMPARE(splash->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        splash->close();
        // The deletion follows the close with a delay, so the test waits for it with events
        // running.
        QTRY_VERIFY(!splash);
    }

    void closesAfterTheSecondPeriod()
    {
        QPointer<CSplashWindow> splash = new CSplashWindow;
        QElapsedTimer shown;
        QVERIFY(splash->ShowSplashScreen());
        shown.start();
        // The first period (750 ms) was replaced: still there after it.
        while (shown.elapsed() < CSplashWindow::CreationDelayMs + 25)
            QTest::qWait(5);
        QVERIFY(splash && splash->isVisible());
        // The 5000 ms only bound the wait; the next line checks that the window did not go too
        // early.
        QTRY_VERIFY_WITH_TIMEOUT(!splash, 5000);
        QVERIFY(shown.elapsed() >= CSplashWindow::ShowDelayMs);
    }

    void aKeyOrAClickClosesAtOnce()
    {
        QPointer<CSplashWindow> keyed = new CSplashWindow;
        QVERIFY(keyed->ShowSplashScreen());
        QTest::keyClick(keyed.data(), Qt::Key_Space);
        QVERIFY(!keyed->isVisible());
        QTRY_VERIFY(!keyed);

        QPointer<CSplashWindow> clicked = new CSplashWindow;
        QVERIFY(clicked->ShowSplashScreen());
        // The right button, so closing is not tied to a left click.
        QTest::mouseClick(clicked.data(), Qt::RightButton);
        QVERIFY(!clicked->isVisible());
        QTRY_VERIFY(!clicked);
    }
};

LEXARA_TEST(TestSplash);

#include "tst_splash.moc"
