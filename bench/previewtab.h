#pragma once

#include <QString>

// The child side of the preview tab's benchmark: opens the file into its window, then times
// the switch to the PreView tab until the tab answers: the page shown, or a message (the
// document is too large to preview, or its page is still being rendered). Prints those
// seconds, 1 when the page answered and 0 for a message, the longest time the window did not
// answer events meanwhile, and the seconds until the page was shown (-1: not within a minute).
int showPreviewTab(const QString &path);

// Writes a records document just under the size the preview takes.
void writeJustUnderPreviewLimit(const QString &path);
