#pragma once

#include <QString>

// The child side of the paint-gap benchmark: a shown status line, which asks to be painted
// again after every paint and shows the status texts as the main window's does, then the file
// opened as a user opens it, into its window, until that window is painted. Prints the seconds
// of the open, the longest gap between two paints of the status line meanwhile, and the number
// of its paints.
int measurePaintGaps(const QString &path);
