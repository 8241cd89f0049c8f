#include "platform/framework/Application.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/TestMain.h"

// The shell's tests: every folder the program writes (settings, data, the temporary folder)
// lies in a private temporary folder, for this process and the program runs it starts.
LEXARA_TEST_PROGRAM(fw::Application, PrivateUserFolders);
