/*
 * Decides by climbing parent links whether a drop would have no effect.
 */
#include "views/tree/TreeTransferRules.h"

namespace treetransfer {

bool IsAncestorOrSelf(const CTreeCursor &ancestor, CTreeCursor item)
{
    for (; !item.IsEmpty(); item = item.GetParent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

bool IgnoresDrop(const CTreeCursor &dragged, const CTreeCursor &target)
{
    // The parent test looks one level up only: dropping onto a grandparent is a real move.
    return dragged.IsEmpty() || target.IsEmpty() || dragged.GetParent() == target || IsAncestorOrSelf(dragged, target);
}

} // namespace treetransfer
