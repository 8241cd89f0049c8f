#include "platform/framework/Application.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/TestMain.h"

// The automation tests: every folder the editor writes lies in a private temporary folder, for
// this process and the programs it starts.
LEXARA_TEST_PROGRAM(fw::Application, PrivateUserFolders);
