/*
 * Checks the geometry and rules of a strip of tabs first on the bare model, then through the
 * window that uses it. The model gets a fake text measure, so each expected pixel can be worked
 * out by hand. The window tests then show that clicks and commands obey the same activation rules
 * and that pages are shown and hidden to match.
 */
#include "app/look/TVisualTabWindow.h"
#include "app/look/TabStripModel.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Every label is as wide in pixels as it has characters, bold or not.
TabStripModel stripOf(const QStringList &labels)
{
    // Stands in for real font metrics, so the results do not depend on the fonts installed.
    TabStripModel strip([](const QString &label, bool) { return int(label.size()); });
    for (const QString &label : labels)
        strip.addTab(label);
    // Positions are read only after this call; a test that changes visibility has to repeat it.
    strip.layoutTabs();
    return strip;
}

// A tab window that refuses to leave tab 1 and records the switches.
class RefusingTabWindow : public TVisualTabWindow
{
public:
    QList<QPair<int, int>> switches;

protected:
    bool CanSwitchTab(int from, int) override { return from != 1; }
    void OnTabSwitched(int from, int to) override { switches.append({from, to}); }
};

} // namespace

class TestTabStrip : public QObject
{
    Q_OBJECT

private slots:
    void tabsLieSideBySideAndLongLabelsAreCut()
    {
        const TabStripModel strip = stripOf({QString(5, u'a'), QString(300, u'b')});
        QCOMPARE(strip.tab(0).left, 0);
        // The 10 is part of the label's width and the 17 is added by the tab: 5 + 10 + 17 = 32.
        // The cap applies to the label, so the long one gives 200 + 17 = 217.
        QCOMPARE(strip.tab(0).right, 5 + 10 + 17);
        QCOMPARE(strip.tab(1).left, strip.tab(0).right);
        // 190 pixels of text and more: the label is 200 wide, the tab 217.
        QCOMPARE(strip.labelWidth(1), 200);
        QCOMPARE(strip.tab(1).right - strip.tab(1).left, 217);
    }

    void hiddenTabLeavesNoGapAndIsNeverHit()
    {
        TabStripModel strip = stripOf({QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc")});
        // Each tab is 4 + 10 + 17 = 31 wide, so the second starts at 31 and this is x = 36. With
        // it hidden, the third covers 31 to 62 and is hit there, still under its own index 2.
        const int whereSecondWas = strip.tab(1).left + 5;
        QCOMPARE(strip.hitTest(whereSecondWas, 20), 1);
        strip.setVisible(1, false);
        strip.layoutTabs();
        QCOMPARE(strip.tab(2).left, strip.tab(0).right);
        QCOMPARE(strip.hitTest(whereSecondWas, 20), 2);
        QCOMPARE(strip.totalWidth(), 2 * (4 + 10 + 17));
    }

    // The active tab answers from row 6 to 28, the others from row 8 to 28.
    void activeTabStandsTwoPixelsHigher_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("hitOnActive");
        QTest::addColumn<int>("hitOnInactive");
        QTest::newRow("above") << 5 << -1 << -1;
        QTest::newRow("6 px") << 6 << 0 << -1;
        QTest::newRow("7 px") << 7 << 0 << -1;
        QTest::newRow("8 px") << 8 << 0 << 1;
        QTest::newRow("bottom") << 28 << 0 << 1;
        QTest::newRow("below") << 29 << -1 << -1;
    }
    void activeTabStandsTwoPixelsHigher()
    {
        QFETCH(int, y);
        QFETCH(int, hitOnActive);
        QFETCH(int, hitOnInactive);
        // Tab 0 is the active one without any call, as the first tab added.
        const TabStripModel strip = stripOf({QStringLiteral("one"), QStringLiteral("two")});
        QCOMPARE(strip.hitTest(strip.tab(0).left + 3, y), hitOnActive);
        QCOMPARE(strip.hitTest(strip.tab(1).left + 3, y), hitOnInactive);
    }

    void besideTheTabsNothingIsHit()
    {
        const TabStripModel strip = stripOf({QStringLiteral("one")});
        QCOMPARE(strip.hitTest(strip.tab(0).right + 1, 20), -1);
    }

    void activationRules()
    {
        TabStripModel strip = stripOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        strip.setEnabled(1, false);
        strip.setVisible(2, false);
        // -1 and 3 lie just outside the valid indexes 0 to 2; both are refused like a disabled or
        // hidden tab.
        QVERIFY(!strip.canActivate(-1));
        QVERIFY(!strip.canActivate(0)); // already active
        QVERIFY(!strip.canActivate(1));
        QVERIFY(!strip.canActivate(2));
        QVERIFY(!strip.canActivate(3));
    }

    // One pixel of frame stays at the left, right and bottom and 33 rows at the top: 1 + 398 + 1 =
    // 400 and 33 + 266 + 1 = 300.
    void pagesStayInsideTheFrame() { QCOMPARE(TabStripModel::pageRect(QSize(400, 300)), QRect(1, 33, 398, 266)); }

    void windowSwitchesOnlyWhereTheRulesAllow()
    {
        RefusingTabWindow window;
        window.resize(400, 300);
        for (const char *label : {"zero", "one", "two"})
            window.AddTab(QString::fromLatin1(label), new QWidget);
        QVERIFY(!window.GetTabWindow(1)->isVisibleTo(&window));
        window.ActivateTab(1);
        QCOMPARE(window.GetActiveTab(), 1);
        QVERIFY(window.GetTabWindow(1)->isVisibleTo(&window));
        QVERIFY(!window.GetTabWindow(0)->isVisibleTo(&window));
        QCOMPARE(window.GetTabWindow(1)->geometry(), QRect(1, 33, 398, 266));
        // Leaving tab 1 is refused, by a click as by a command.
        const QPoint onTwo(window.strip().tab(2).left + 3, 20);
        QTest::mouseClick(&window, Qt::LeftButton, {}, onTwo);
        window.ActivateTab(2);
        QCOMPARE(window.GetActiveTab(), 1);
        // Neither refused attempt reaches OnTabSwitched(), and adding the tabs recorded no switch
        // either.
        QCOMPARE(window.switches, (QList<QPair<int, int>>{{0, 1}}));
    }

    void hidingTheActiveTabKeepsItsWindow()
    {
        TVisualTabWindow window;
        window.AddTab(QStringLiteral("zero"), new QWidget);
        window.AddTab(QStringLiteral("one"), new QWidget);
        window.ShowTab(0, false);
        QCOMPARE(window.GetActiveTab(), 0);
        QVERIFY(window.GetTabWindow(0)->isVisibleTo(&window));
        window.ActivateTab(1);
        // Tab 0 is still hidden, so it cannot be made active again and tab 1 stays.
        window.ActivateTab(0);
        QCOMPARE(window.GetActiveTab(), 1);
    }
};

LEXARA_TEST(TestTabStrip);
#include "tst_tabstrip.moc"
