/*
 * Runs several QtTest classes one after another in one process and returns the sum of their
 * failure counts, so 0 means success.
 */
#include <QApplication>
#include <QtTest>
#include <memory>

QObject *makeTestHls();
QObject *makeTestMenuText();
QObject *makeTestFlatStyle();
QObject *makeTestColorPicker();
QObject *makeTestDibImage();
QObject *makeTestMdiWindowTabs();

// One program for the look's test classes.
int main(int argc, char **argv)
{
    // Must exist before a test creates a widget.
    QApplication app(argc, argv);
    int failed = 0;
    for (auto make : {makeTestHls, makeTestMenuText, makeTestFlatStyle, makeTestColorPicker, makeTestDibImage, makeTestMdiWindowTabs}) {
        const std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
