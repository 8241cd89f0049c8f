#include "platform/framework/Application.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/TestMain.h"

// The panes' tests: settings, the trash and the temporary folder lie in a private folder.
LEXARA_TEST_PROGRAM(fw::Application, PrivateUserFolders);
