#pragma once

#include <QString>

// The child side of the preview tab's benchmark: opens the file into its window, then times
// the switch to the PreView tab until the tab answers: the page shown, or the message that the
// document is too large to preview. Prints those seconds and 1 when the page was shown, 0 for
// the message.
int showPreviewTab(const QString &path);

// The largest document the preview takes, in bytes.
qint64 previewLimitBytes();
