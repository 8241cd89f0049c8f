#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QCoreApplication;

// Every test program has the one main of tests/support/TestMain.cpp: it makes the program's
// application object and surroundings, runs each registered test class in registration order
// and answers the number of failed tests.
namespace testmain {

using TestClassFactory = std::function<std::unique_ptr<QObject>()>;
using ApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
// What the program needs around its tests (private folders, the editor kit): made after the
// application object, dropped after the last test.
using SurroundingsFactory = std::function<std::shared_ptr<void>()>;

bool addTestClass(TestClassFactory makeTest);
bool setProgram(ApplicationFactory makeApplication, SurroundingsFactory makeSurroundings);

} // namespace testmain

// Registers a QtTest class with the program's main.
#define LEXARA_TEST(TestClass)                                                                                         \
    [[maybe_unused]] static const bool lexaraTestRegistered##TestClass =                                               \
        testmain::addTestClass([] { return std::make_unique<TestClass>(); })

// Names the program's application class and the class of its surroundings; once per program.
// A program without it runs in a plain QApplication with no surroundings.
#define LEXARA_TEST_PROGRAM(ApplicationClass, SurroundingsClass)                                                       \
    [[maybe_unused]] static const bool lexaraTestProgram = testmain::setProgram(                                       \
        [](int &argc, char **argv) -> std::unique_ptr<QCoreApplication> {                                              \
            return std::make_unique<ApplicationClass>(argc, argv);                                                     \
        },                                                                                                             \
        []() -> std::shared_ptr<void> { return std::make_shared<SurroundingsClass>(); })
