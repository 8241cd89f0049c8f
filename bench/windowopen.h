#pragma once

#include <QString>

// The child side of the document-window benchmark: opens the file as a user does, through the
// XML template into a window whose tree tab fills itself, then closes it. Prints the open's
// seconds, the resident megabytes while the window is open and after it closed.
int openInWindow(const QString &path);

// The child side of the source tab's benchmark: opens the file into its window, then times the
// DOM's own serialisation next to the source text's, the tab's entry (text written and set),
// its first paint and a jump to the end and back. Prints those seconds and the peak megabytes.
int showSourceTab(const QString &path);
