#pragma once

#include <QString>

// The child side of the tree benchmark: loads the file, walks it into a tree window (every
// node kind shown, or elements only) and opens it as the tree tab does; prints the seconds of
// the walk and the opening, and the number of items made.
int walkIntoTree(const QString &path, bool allKinds);
