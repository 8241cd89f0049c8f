#pragma once

#include "tests/support/TestPaths.h"
#include "editor/kit/EditorKit.h"
#include "platform/framework/PromptScript.h"

#include <QtGlobal>

// The editor kit started on the program's own data folder; no message box waits for a click.
struct EditorKitRunning
{
    EditorKitRunning()
    {
        qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE);
        tc::EditorKit::instance().initialize();
    }
    ~EditorKitRunning() { tc::EditorKit::instance().shutdown(); }

    fw::PromptScript noMessageBoxes;
};
