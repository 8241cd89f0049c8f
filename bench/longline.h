#pragma once

#include <QString>

// The child side of the long-line benchmark: the file opened as a user opens it (its messages
// answered at once), into its shown window, then the SourceView tab clicked, the caret taken to
// the end of the first line and to the end of the text. A status line asks to be painted
// throughout. Prints the seconds of the open, the longest gap between paints during it, the
// seconds of the tab's entry, the longest of the moves, the longest gap after the open, and
// the length of the longest line the source view holds.
int measureLongLine(const QString &path);
