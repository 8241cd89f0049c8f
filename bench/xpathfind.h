#pragma once

#include <QString>

// The child side of the XPath find bench: opens the file in a document window and, in turns,
// times libxml2's own xmlXPathEval of //record[@id='N'] on the document's tree, the find
// path's selection of the same query, and the XPath find dialog's Find Next until the record's
// item is selected in the tree. Prints the fastest seconds of each.
int findInTree(const QString &path);
