#pragma once

#include "platform/framework/Guarded.h"
#include "tests/editor/EditorKitRunning.h"
#include "xmlutil/dom/ExceptionText.h"

// The editor kit running, and the toolkit's exceptions shown with their texts, as in the program.
struct DocumentsRunning : EditorKitRunning
{
    DocumentsRunning()
    {
        static const bool installed = (fw::addExceptionTranslator(toolkitExceptionText), true);
        Q_UNUSED(installed);
    }
};
