#pragma once

#include <QString>

// The child side of the TreeView bench: opens the file in a document window and prints the
// seconds that selecting an item takes until the grid or the text pane shows its node: the
// deepest element of the last record, then, in documents of its own written beside the file,
// an element with 10,000 attributes and an element holding a 50 MB text, shown once as a grid
// row and once as a tree item whose text goes into the pane.
int selectInTree(const QString &path);
