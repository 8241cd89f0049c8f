#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The test classes of the editor kit; main runs them one after another.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& editorTests();

template <class Test>
struct RegisterTest {
    RegisterTest() { editorTests().push_back([] { return std::make_unique<Test>(); }); }
};
