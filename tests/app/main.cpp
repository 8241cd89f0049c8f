#include "platform/framework/Application.h"

#include <QDir>
#include <QTemporaryDir>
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
    QTemporaryDir home;
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.path() + QLatin1Char('/') + QString::fromLatin1(variable);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(variable, QFile::encodeName(folder));
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Halvery"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexara"));
    fw::Application app(argc, argv);
    int failed = 0;
    for (auto make : {makeTestStartCommandLine, makeTestPrivateTempFolder, makeTestMainFrame, makeTestSplash,
                      makeTestStartup}) {
        const std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
