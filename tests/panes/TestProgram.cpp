#include "platform/framework/Application.h"
#include "platform/framework/Guarded.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/ExceptionText.h"

// The panes' tests: settings, the trash and the temporary folder lie in a private folder, and
// the toolkit's exceptions are shown with their texts, as in the program.
struct PanesRunning : PrivateUserFolders
{
    PanesRunning() { fw::addExceptionTranslator(toolkitExceptionText); }
};

LEXARA_TEST_PROGRAM(fw::Application, PanesRunning);
