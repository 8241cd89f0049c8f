/*
 * Finds the first tree view among a document's views, passing over other view types and accepting
 * a null document.
 */
#include "tools/find/FindTarget.h"

#include "documents/CLexaraDoc.h"
#include "views/tree/CLexaraTreeView.h"

CLexaraTreeView *treeViewOf(CLexaraDoc *document)
{
    if (!document)
        return nullptr;
    for (fw::View *view : document->views()) {
        if (auto *tree = dynamic_cast<CLexaraTreeView *>(view))
            return tree;
    }
    return nullptr;
}
