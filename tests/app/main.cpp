#include "Application.h"
#include "tests/support/PrivateUserFolders.h"

#include <QtTest>
#include <memory>

QObject *makeTestStartCommandLine();
QObject *makeTestPrivateTempFolder();
QObject *makeTestMainFrame();
QObject *makeTestSplash();
QObject *makeTestStartup();

// One program for the shell's test classes. Every folder the program writes (settings, data,
// the temporary folder) lies in a private temporary folder, for this process and the program
// runs it starts.
int main(int argc, char **argv)
{
    const PrivateUserFolders folders;
    fw::Application app(argc, argv);
    int failed = 0;
    for (auto make : {makeTestStartCommandLine, makeTestPrivateTempFolder, makeTestMainFrame, makeTestSplash,
                      makeTestStartup}) {
        const std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
