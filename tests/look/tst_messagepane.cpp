#include "app/look/MessagePane.h"
#include "app/look/StatusBarXP.h"
#include "tests/support/TestMain.h"

#include <QMainWindow>
#include <QtTest>

// A long message in the status bar is cut where the pane ends; the window keeps its size.
class TestMessagePane : public QObject
{
    Q_OBJECT

private slots:
    void longMessagesLeaveTheWindowAsItIs_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("300 characters") << QString(300, u'w');
        QTest::newRow("200,000 characters") << QString(200000, u'w');
        QTest::newRow("many lines") << QStringLiteral("first line\nsecond\r\nthird").repeated(50);
    }

    void longMessagesLeaveTheWindowAsItIs()
    {
        QFETCH(QString, message);
        QMainWindow window;
        auto *bar = new CStatusBarXP(&window);
        window.setStatusBar(bar);
        auto *pane = new MessagePane(QStringLiteral("Ready"), &window);
        bar->SetIndicators({pane});
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize before = window.size();
        const int barHeight = bar->height();

        pane->setText(message);
        QCoreApplication::processEvents();
        QCOMPARE(window.size(), before);
        QCOMPARE(bar->height(), barHeight);
        QVERIFY(window.minimumSizeHint().width() < before.width());
        // The whole message stays readable to the program; the pane shows one line that fits.
        QCOMPARE(pane->text(), message);
        const QString shown = pane->shownText();
        QVERIFY(!shown.contains(u'\n') && !shown.contains(u'\r'));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(pane->fontMetrics().horizontalAdvance(shown) <= pane->contentsRect().width());
        pane->grab();

        // A short message again shows whole.
        pane->setText(QStringLiteral("Ready"));
        QCOMPARE(pane->shownText(), QStringLiteral("Ready"));
        QCOMPARE(window.size(), before);
    }
};

LEXARA_TEST(TestMessagePane);

#include "tst_messagepane.moc"
