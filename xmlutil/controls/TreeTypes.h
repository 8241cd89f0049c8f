#pragma once

#include <QModelIndex>

// The tree control's vocabulary: item handles, relation codes, state bits and positions.

// A transient item handle; keep a CTreeCursor to hold on to an item.
using HTREEITEM = QModelIndex;

// Relations between items, for GetNext and Select.
enum TreeRelation : unsigned {
    TVGN_ROOT = 0x0,
    TVGN_NEXT = 0x1,
    TVGN_PREVIOUS = 0x2,
    TVGN_PARENT = 0x3,
    TVGN_CHILD = 0x4,
    TVGN_FIRSTVISIBLE = 0x5,
    TVGN_NEXTVISIBLE = 0x6,
    TVGN_PREVIOUSVISIBLE = 0x7,
    TVGN_DROPHILITE = 0x8,
    TVGN_CARET = 0x9,
};

// Item state bits.
enum TreeItemState : unsigned {
    TVIS_SELECTED = 0x0002,
    TVIS_CUT = 0x0004,
    TVIS_DROPHILITED = 0x0008,
    TVIS_BOLD = 0x0010,
    TVIS_EXPANDED = 0x0020,
};

// Expand codes.
enum TreeExpand : unsigned {
    TVE_COLLAPSE = 0x1,
    TVE_EXPAND = 0x2,
    TVE_TOGGLE = 0x3,
};

// Image list kinds.
enum TreeImageListKind : int {
    TVSIL_NORMAL = 0,
    TVSIL_STATE = 2,
};

// Insert-structure mask bits.
enum TreeItemMask : unsigned {
    TVIF_TEXT = 0x0001,
    TVIF_IMAGE = 0x0002,
    TVIF_PARAM = 0x0004,
    TVIF_STATE = 0x0008,
    TVIF_SELECTEDIMAGE = 0x0020,
};

// Hit-test answers.
enum TreeHitTest : unsigned {
    TVHT_NOWHERE = 0x0001,
    TVHT_ONITEM = 0x0046,
};

// Where a new item goes among its siblings: first, last, sorted by label, or after an item.
struct TreeInsertAfter
{
    enum Kind { First, Last, Sort, After };
    Kind kind = Last;
    QModelIndex item;

    TreeInsertAfter(Kind k = Last) : kind(k) {}
    TreeInsertAfter(const QModelIndex &sibling) : kind(After), item(sibling) {}
};

inline const TreeInsertAfter TVI_FIRST{TreeInsertAfter::First};
inline const TreeInsertAfter TVI_LAST{TreeInsertAfter::Last};
inline const TreeInsertAfter TVI_SORT{TreeInsertAfter::Sort};
// The parent of root items.
inline const QModelIndex TVI_ROOT{};
