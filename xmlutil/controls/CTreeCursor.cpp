/*
 * Carries out a cursor's operations by forwarding them to the tree it belongs to: data, labels,
 * images and removal go to the TreeItemModel, while selection, expansion, scrolling and geometry
 * go to the view. The cursor holds a guarded tree pointer and a persistent index, so it follows
 * its item when rows move and turns empty when the item or tree goes. Operations therefore test
 * IsEmpty first and report false, null or an empty value instead of touching the tree.
 */
#include "xmlutil/controls/CTreeCursor.h"

#include "xmlutil/controls/CTreeCtrlEx.h"
#include "xmlutil/controls/TreeItemModel.h"

CTreeCursor::CTreeCursor(const HTREEITEM &item, CTreeCtrlEx *tree) : m_tree(tree), m_item(item) {}

CTreeCursor::operator HTREEITEM() const
{
    // An empty cursor becomes an invalid index, so it can be passed wherever an item is expected.
    return IsEmpty() ? HTREEITEM() : HTREEITEM(m_item);
}

bool CTreeCursor::IsEmpty() const
{
    return m_tree.isNull() || !m_item.isValid();
}

CTreeCtrlEx *CTreeCursor::GetTree() const
{
    return m_tree.data();
}

bool CTreeCursor::operator==(const CTreeCursor &other) const
{
    // Compares the converted indexes, so two empty cursors are equal whatever tree they came from.
    return HTREEITEM(*this) == HTREEITEM(other);
}

CTreeCursor CTreeCursor::GetNext(unsigned relation) const
{
    // Only the tree is required here, not an item: relations such as root, caret or drop highlight
    // are asked for without a start item.
    if (!m_tree)
        return {};
    return m_tree->GetNextItem(*this, relation);
}

CTreeCursor CTreeCursor::_Insert(const QString &text, int image, const TreeInsertAfter &after)
{
    if (IsEmpty())
        return {};
    // -1 stands for no image given and takes the overload without images; any other number serves
    // as both the normal and the selected image. The new item becomes a child of this one.
    if (image == -1)
        return m_tree->InsertItem(text, *this, after);
    return m_tree->InsertItem(text, image, image, *this, after);
}

CTreeCursor CTreeCursor::AddHead(const QString &text, int image)
{
    return _Insert(text, image, TVI_FIRST);
}

CTreeCursor CTreeCursor::AddTail(const QString &text, int image)
{
    return _Insert(text, image, TVI_LAST);
}

CTreeCursor CTreeCursor::InsertAfter(const QString &text, const HTREEITEM &sibling, int image)
{
    return _Insert(text, image, TreeInsertAfter(sibling));
}

QString CTreeCursor::GetText() const
{
    return IsEmpty() ? QString() : m_tree->itemModel()->label(*this);
}

bool CTreeCursor::SetText(const QString &text)
{
    if (IsEmpty())
        return false;
    m_tree->itemModel()->setLabel(*this, text);
    return true;
}

bool CTreeCursor::GetImage(int &image, int &selectedImage) const
{
    if (IsEmpty())
        return false;
    const TreeItemModel::Item *item = m_tree->itemModel()->itemAt(*this);
    image = item->image;
    selectedImage = item->selectedImage;
    return true;
}

bool CTreeCursor::SetImage(int image, int selectedImage)
{
    if (IsEmpty())
        return false;
    m_tree->itemModel()->setImages(*this, image, selectedImage);
    return true;
}

int CTreeCursor::GetImageID() const
{
    int image = -1, selected = -1;
    // On an empty cursor GetImage leaves its arguments alone, so the -1 set above is what comes
    // back.
    GetImage(image, selected);
    return image;
}

unsigned CTreeCursor::GetState(unsigned mask) const
{
    if (IsEmpty())
        return 0;
    const HTREEITEM item = *this;
    // The model stores the item's own bits, while selected and expanded are read live from the
    // view. For an open item that is not bold, a mask of TVIS_EXPANDED | TVIS_BOLD gives
    // TVIS_EXPANDED.
    unsigned state = m_tree->itemModel()->itemAt(item)->state;
    if (m_tree->selectionModel() && m_tree->selectionModel()->isSelected(item))
        state |= TVIS_SELECTED;
    if (m_tree->isExpanded(item))
        state |= TVIS_EXPANDED;
    return state & mask;
}

bool CTreeCursor::SetState(unsigned state, unsigned mask)
{
    if (IsEmpty())
        return false;
    const HTREEITEM item = *this;
    // Changes this item's selection only and leaves the current item as it is, unlike Select().
    if (mask & TVIS_SELECTED)
        m_tree->selectionModel()->select(item, (state & TVIS_SELECTED) ? QItemSelectionModel::Select
                                                                       : QItemSelectionModel::Deselect);
    if (mask & TVIS_EXPANDED)
        m_tree->setExpanded(item, state & TVIS_EXPANDED);
    // Selected and expanded belong to the view and are kept out of the model's bits. SetState(0,
    // TVIS_DROPHILITED) passes state 0 with that one bit as the mask, which ends a drop highlight.
    const unsigned own = mask & (TVIS_CUT | TVIS_BOLD | TVIS_DROPHILITED);
    m_tree->itemModel()->setState(item, quint16(state & own), quint16(own));
    return true;
}

quintptr CTreeCursor::GetData() const
{
    return IsEmpty() ? 0 : m_tree->itemModel()->pointerData(*this);
}

bool CTreeCursor::SetData(quintptr data)
{
    if (IsEmpty())
        return false;
    m_tree->itemModel()->setPointerData(*this, data);
    return true;
}

dom::NodePtr CTreeCursor::GetNode() const
{
    return IsEmpty() ? dom::NodePtr() : m_tree->itemModel()->node(*this);
}

void CTreeCursor::SetNode(const dom::NodePtr &node)
{
    if (!IsEmpty())
        m_tree->itemModel()->setNode(*this, node);
}

bool CTreeCursor::HasChildren() const
{
    return !IsEmpty() && m_tree->itemModel()->hasChildren(*this);
}

bool CTreeCursor::GetRect(QRect &rect, bool textOnly) const
{
    if (IsEmpty())
        return false;
    rect = m_tree->visualRect(*this);
    // Widens the rectangle to the viewport's left edge, over the indentation. An item inside a
    // closed branch has an invalid rectangle and still gives false.
    if (!textOnly)
        rect.setLeft(0);
    return rect.isValid();
}

bool CTreeCursor::Delete()
{
    if (IsEmpty())
        return false;
    m_tree->itemModel()->removeItem(*this);
    return true;
}

bool CTreeCursor::Expand(unsigned code)
{
    if (IsEmpty())
        return false;
    const HTREEITEM item = *this;
    // Bits outside TVE_TOGGLE are dropped before the action is chosen. The result tells whether
    // the code was known, not whether the branch changed.
    switch (code & TVE_TOGGLE) {
    case TVE_EXPAND: m_tree->expand(item); break;
    case TVE_COLLAPSE: m_tree->collapse(item); break;
    case TVE_TOGGLE: m_tree->setExpanded(item, !m_tree->isExpanded(item)); break;
    default: return false;
    }
    return true;
}

bool CTreeCursor::Select(unsigned relation)
{
    if (IsEmpty())
        return false;
    switch (relation) {
    case TVGN_CARET: return Select();
    case TVGN_DROPHILITE: return SelectDropTarget();
    case TVGN_FIRSTVISIBLE: return SelectSetFirstVisible();
    default: return false;
    }
}

bool CTreeCursor::Select()
{
    if (IsEmpty())
        return false;
    // Moves the current item, and the selection follows by the view's selection mode.
    m_tree->setCurrentIndex(*this);
    return true;
}

bool CTreeCursor::SelectDropTarget()
{
    if (IsEmpty())
        return false;
    m_tree->itemModel()->setState(*this, TVIS_DROPHILITED, TVIS_DROPHILITED);
    return true;
}

bool CTreeCursor::SelectSetFirstVisible()
{
    if (IsEmpty())
        return false;
    // Opens closed ancestors too; near the end of the tree the scroll range may keep the item
    // below the top.
    m_tree->scrollTo(*this, QAbstractItemView::PositionAtTop);
    return true;
}

QLineEdit *CTreeCursor::EditLabel()
{
    if (IsEmpty() || !m_tree->editLabel(*this))
        return nullptr;
    return m_tree->labelEditor();
}

QPixmap CTreeCursor::CreateDragImage()
{
    QRect rect;
    // An item with no valid rectangle, such as one in a closed branch, gives a null pixmap.
    if (!GetRect(rect, true))
        return {};
    return m_tree->viewport()->grab(rect);
}

bool CTreeCursor::SortChildren()
{
    if (IsEmpty())
        return false;
    m_tree->itemModel()->sortChildren(*this);
    return true;
}

bool CTreeCursor::EnsureVisible()
{
    if (IsEmpty())
        return false;
    // QTreeView opens closed ancestors before it scrolls, so this can expand branches.
    m_tree->scrollTo(*this);
    return true;
}
