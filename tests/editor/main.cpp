/*
 * Runs the test classes that registered themselves, inside one started editor kit, and returns the
 * sum of their failures.
 */
#include "tests/editor/EditorTests.h"

#include "editor/kit/EditorKit.h"

#include "platform/framework/PromptScript.h"

#include <QApplication>
#include <QTest>

std::vector<TestFactory>& editorTests()
{
    // Being local, the list exists before the first registration, whatever order the static
    // initializers run in.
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
