#pragma once

#include <QString>

// The child side of the document-window benchmark: opens the file as a user does, through the
// XML template into a window whose tree tab fills itself, then closes it. Prints the open's
// seconds, the resident megabytes while the window is open and after it closed.
int openInWindow(const QString &path);
