/*
 * Runs the listing tests and then the session tests in one process, and returns their failures
 * added up.
 */
#include <QCoreApplication>
#include <QtTest>
#include <memory>

QObject *makeTestFtpListing();
QObject *makeTestFtpSession();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (auto make : {makeTestFtpListing, makeTestFtpSession}) {
        const std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
