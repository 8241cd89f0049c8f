#pragma once

#include "xmlutil/controls/CTreeCursor.h"

// When moving or copying a branch onto an item does nothing: onto itself, into its own
// subtree, or (a move) onto the parent it already has. Items of two trees never share a
// branch, so between documents only the node kinds decide (the paste itself refuses those).
namespace treetransfer {

bool IsAncestorOrSelf(const CTreeCursor &ancestor, CTreeCursor item);

// A drop of dragged onto target that changes nothing and says nothing.
bool IgnoresDrop(const CTreeCursor &dragged, const CTreeCursor &target);

} // namespace treetransfer
