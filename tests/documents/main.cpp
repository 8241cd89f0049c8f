/*
 * Runs three document test objects in one process, between the start and the shutdown of the
 * editor kit, and returns the sum of their failures, so zero means that they passed. The data
 * folder is set before the kit starts.
 */
#include "editor/kit/EditorKit.h"

#include "platform/framework/PromptScript.h"

#include <QApplication>
#include <QTest>

#include <memory>

std::unique_ptr<QObject> makeColouringTest();
std::unique_ptr<QObject> makeTextBufferTest();
std::unique_ptr<QObject> makeTextDocumentsTest();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE);
    fw::PromptScript noMessageBoxes;
    tc::EditorKit::instance().initialize();
    int failures = 0;
    for (const auto make : {makeColouringTest, makeTextBufferTest, makeTextDocumentsTest}) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    tc::EditorKit::instance().shutdown();
    return failures;
}
