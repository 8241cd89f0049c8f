#include "platform/framework/Application.h"
#include "tests/documents/DocumentsRunning.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/TestMain.h"

// The XML document windows' tests: private user folders, the editor kit running and the
// toolkit's errors shown with their texts.
struct XmlWindowRunning
{
    PrivateUserFolders folders;
    DocumentsRunning documents;
};

LEXARA_TEST_PROGRAM(fw::Application, XmlWindowRunning);
