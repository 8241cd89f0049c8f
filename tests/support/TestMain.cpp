/*
 * Collects the test classes and program factories that static initialisers hand over before main
 * starts, then runs them. main makes the application object first, then the surroundings, and
 * builds, runs and drops one test object at a time. The exit code adds up what QTest reports for
 * each class, so 0 means that no test failed.
 */
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace testmain {

namespace {

std::vector<TestClassFactory> &testClasses()
{
    // Built on first use, because the LEXARA_TEST initialisers of other source files may run
    // before this file's own globals exist.
    static std::vector<TestClassFactory> registered;
    return registered;
}

struct Program
{
    ApplicationFactory makeApplication = [](int &argc, char **argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(argc, argv);
    };
    SurroundingsFactory makeSurroundings = [] { return std::shared_ptr<void>(); };
};

Program &program()
{
    static Program registered;
    return registered;
}

} // namespace

bool addTestClass(TestClassFactory makeTest)
{
    testClasses().push_back(std::move(makeTest));
    return true;
}

bool setProgram(ApplicationFactory makeApplication, SurroundingsFactory makeSurroundings)
{
    program() = {std::move(makeApplication), std::move(makeSurroundings)};
    return true;
}

} // namespace testmain

int main(int argc, char **argv)
{
    using namespace testmain;
    const std::unique_ptr<QCoreApplication> application = program().makeApplication(argc, argv);
    // Widget tests measure in pixels: the same fonts on every screen, as QTEST_MAIN sets them.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is dropped first and its destructors still find an
    // application object.
    const std::shared_ptr<void> surroundings = program().makeSurroundings();
    int failures = 0;
    for (const TestClassFactory &makeTest : testClasses()) {
        const std::unique_ptr<QObject> test = makeTest();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}
