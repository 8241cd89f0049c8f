#pragma once

#include "preferences/LexaraPreferences.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/PromptScript.h"

#include <QString>
#include <QTemporaryDir>

// What a benchmark needs to open documents as a user does: a new user's preferences (elements
// as tree items, the other kinds as grid rows, not whatever the machine's user has set), the
// editor kit, message boxes answered at once, and a document manager with the XML template.
struct BenchWindows
{
    BenchWindows();
    ~BenchWindows();

    QTemporaryDir settings;
    CLexaraPreferences preferences;
    fw::PromptScript noMessageBoxes;
    fw::DocManager manager;
};

class CChildFrame;

// Opens the file into its document window, 1200 x 800 and shown; null, with the reason on stderr,
// when it did not open or a message came.
CChildFrame *openShownFrame(BenchWindows &windows, const QString &path);

// The child side of the document-window benchmark: opens the file as a user does, through the
// XML template into a window whose tree tab fills itself, shows the window, then closes it. Prints
// the seconds until the tree is on screen, the resident megabytes while the window is open and
// after it closed.
int openInWindow(const QString &path);

// The process's resident megabytes.
double residentMB();

// The child side of the source tab's benchmark: opens the file into its window, then times the
// tab's entry (text written and set), its first paint, a jump to the end and back at once, the
// text set again and styled ahead while idle, the jumps once more, and the DOM's own
// serialisation next to the source text's, both into memory. Prints those seconds and the peak
// megabytes before the in-memory copies.
int showSourceTab(const QString &path);
