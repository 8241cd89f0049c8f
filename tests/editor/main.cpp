#include "EditorTests.h"

#include "kit/EditorKit.h"

#include <PromptScript.h>

#include <QApplication>
#include <QTest>

std::vector<TestFactory>& editorTests()
{
    static std::vector<TestFactory> tests;
    return tests;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE);
    fw::PromptScript noMessageBoxes;
    tc::EditorKit::instance().initialize();
    int failures = 0;
    for (const TestFactory& factory : editorTests()) {
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    tc::EditorKit::instance().shutdown();
    return failures;
}
