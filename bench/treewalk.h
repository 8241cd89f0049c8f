#pragma once

#include <QString>

// The child side of the tree benchmark: loads the file, walks it into a tree window (every
// node kind shown, or elements only) and prints the walk's own seconds and the item count.
int walkIntoTree(const QString &path, bool allKinds);
