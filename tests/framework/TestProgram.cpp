#include "platform/framework/Application.h"
#include "tests/support/TestMain.h"

// The framework's tests run under its own application class, with a profile of their own.
struct FrameworkTestProfile
{
    FrameworkTestProfile() { QCoreApplication::setApplicationName(QStringLiteral("LexaraFrameworkTest")); }
};

LEXARA_TEST_PROGRAM(fw::Application, FrameworkTestProfile);
