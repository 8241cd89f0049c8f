/*
 * Runs the panes' test objects in turn in one process and returns the sum of their failures, zero
 * when all pass; the private folders are set up before the application and outlive it.
 */
#include "Application.h"
#include "tests/support/PrivateUserFolders.h"

#include <QtTest>
#include <memory>

QObject *makeTestProjectTree();
QObject *makeTestProjectCommands();
QObject *makeTestFtpClient();
QObject *makeTestFtpTree();
QObject *makeTestPicker();

int main(int argc, char **argv)
{
    const PrivateUserFolders folders;
    fw::Application app(argc, argv);
    int failed = 0;
    for (auto make :
         {makeTestProjectTree, makeTestProjectCommands, makeTestFtpClient, makeTestFtpTree, makeTestPicker}) {
        const std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
