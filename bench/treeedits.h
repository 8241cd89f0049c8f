#pragma once

#include <QString>

// The child sides of the tree-editing benchmark, on a document opened into its window.
// Edits deep in the tree (the last record's last child) of the shown window: prints the
// milliseconds of an element inserted before it, a rename, a move up, a move down and a delete,
// each with its tree item and the window's layout, then of opening the root element's item, the
// number of rows that shows and the milliseconds the window took to settle after opening (the
// edits start once it has).
int editDeepInTree(const QString &path);
// Deletes the root element's largest child branch: prints its milliseconds and the resident
// megabytes before and after.
int deleteLargestBranch(const QString &path);
