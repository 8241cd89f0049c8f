#include "platform/framework/Application.h"

#include <QtTest>
#include <memory>

QObject *makeTestDocuments();
QObject *makeTestCommands();
QObject *makeTestSeams();

// One program for the framework's test classes, under the framework's own application class.
int main(int argc, char **argv)
{
    fw::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("LexaraFrameworkTest"));
    int failed = 0;
    for (auto make : {makeTestDocuments, makeTestCommands, makeTestSeams}) {
        const std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
