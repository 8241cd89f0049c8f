/*
 * Keeps a tree of small records for Qt's views and makes the children of marked items only when
 * they are asked for. An index carries the address of its record, and records stay at their
 * address in their block, so the side tables and persistent indexes can be keyed by it. Questions
 * about rows run the filler first if the record still has a tag, while hasChildren only asks what
 * filling would give. Every insert, removal and sort must leave each record's row equal to its
 * place in the parent's array.
 */
#include "xmlutil/controls/TreeItemModel.h"

#include "xmlutil/controls/TreeTypes.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

// An inactive batch keeps a null model, so both ends do nothing.
TreeItemModel::Batch::Batch(TreeItemModel &model, bool active) : m_model(active ? &model : nullptr)
{
    if (m_model) {
        m_model->beginResetModel();
        m_model->m_batch = true;
    }
}

TreeItemModel::Batch::~Batch()
{
    if (m_model) {
        // Cleared before the reset ends, so that changes made by views in answer to the reset are
        // announced again.
        m_model->m_batch = false;
        m_model->endResetModel();
    }
}

// The tree window of a big document holds millions of items.
static_assert(sizeof(TreeItemModel::Item) <= 40, "a tree item should stay small");

// No capacity is stored: the array is reallocated when the count is 0 or a power of two. Going
// from 4 to 5 children makes room for 8, and the next growth comes at 8. After removals the call
// may just ask for the same size again.
void TreeItemModel::Item::insertChild(size_t at, Item *child)
{
    if (childCount == 0 || std::has_single_bit(childCount)) {
        void *grown = std::realloc(childData, (childCount == 0 ? 1 : size_t(childCount) * 2) * sizeof(Item *));
        if (!grown)
            throw std::bad_alloc();
        childData = static_cast<Item **>(grown);
    }
    std::memmove(childData + at + 1, childData + at, (childCount - at) * sizeof(Item *));
    childData[at] = child;
    ++childCount;
}

// Only the pointer leaves the array; the caller still has to recycle the item. The array is not
// shrunk here.
void TreeItemModel::Item::eraseChild(size_t at)
{
    std::memmove(childData + at, childData + at + 1, (childCount - at - 1) * sizeof(Item *));
    --childCount;
}

// Frees the pointer array, not the child items, which belong to the model's blocks.
void TreeItemModel::Item::clearChildren()
{
    std::free(childData);
    childData = nullptr;
    childCount = 0;
}

void TreeItemModel::Item::reset()
{
    clearChildren();
    parent = nullptr;
    node = dom::NodePtr();
    row = 0;
    image = selectedImage = -1;
    state = 0;
    fillTag = 0;
    promisedChildren = 0;
}

TreeItemModel::TreeItemModel(QObject *parent) : QAbstractItemModel(parent) {}

TreeItemModel::~TreeItemModel() = default;

// Takes a removed item first, then the next unused one in the last block. m_blockUsed starts at
// BlockSize, so the first call makes a block.
TreeItemModel::Item *TreeItemModel::newItem()
{
    if (!m_free.empty()) {
        Item *item = m_free.back();
        m_free.pop_back();
        return item;
    }
    if (m_blockUsed == BlockSize) {
        // The block is added before the counter is reset, so a failed allocation leaves the
        // counter still saying "full".
        m_blocks.push_back(std::make_unique<Item[]>(BlockSize));
        m_blockUsed = 0;
    }
    return &m_blocks.back()[m_blockUsed++];
}

void TreeItemModel::recycleSubtree(Item *item)
{
    // Children go first, because reset() frees the array that leads to them.
    for (Item *child : item->children())
        recycleSubtree(child);
    item->reset();
    m_free.push_back(item);
}

// The root has no index of its own: it maps to the invalid index, which is also what parent()
// returns for top-level items.
QModelIndex TreeItemModel::indexOf(const Item *item) const
{
    if (!item || item == &m_root)
        return {};
    return createIndex(item->row, 0, const_cast<Item *>(item));
}

TreeItemModel::Item *TreeItemModel::filledItem(const QModelIndex &parent) const
{
    Item *owner = parent.isValid() ? itemAt(parent) : const_cast<Item *>(&m_root);
    if (owner && owner->fillTag)
        fill(owner);
    return owner;
}

// The tag is cleared before the filler runs, because the filler inserts through insertItem, which
// would otherwise start filling the same item again. Without a filler the item simply ends up
// childless.
void TreeItemModel::fill(Item *item) const
{
    const quint8 tag = item->fillTag;
    item->fillTag = 0;
    if (!m_filler)
        return;
    const bool outer = !m_filling;
    m_filling = true;
    try {
        m_filler->fill(indexOf(item), tag);
    } catch (...) {
        // Views ask for children from inside Qt's event handling: what was made stays.
    }
    // Only the outermost fill turns the flag off; a nested one leaves it set for the fill around
    // it.
    m_filling = !outer;
}

// Ignored for an item that already has children, and for an invalid index, so the root cannot be
// marked. The old promise is dropped because a new tag may give another answer.
void TreeItemModel::setUnfilled(const QModelIndex &index, quint8 tag)
{
    if (Item *item = itemAt(index); item && item->childCount == 0) {
        item->fillTag = tag;
        item->promisedChildren = 0;
    }
}

bool TreeItemModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    const Item *owner = parent.isValid() ? itemAt(parent) : &m_root;
    if (!owner)
        return false;
    if (owner->fillTag) {
        // The filler is asked once per marking and the answer is kept as 1 or 2, so laying out
        // rows neither fills the item nor repeats the question.
        if (!owner->promisedChildren)
            owner->promisedChildren = m_filler && m_filler->willHaveChildren(parent, owner->fillTag) ? 2 : 1;
        return owner->promisedChildren == 2;
    }
    return owner->childCount > 0;
}

QModelIndex TreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    // A parent index of another model gives a null item and so an invalid result, not the root.
    Item *owner = parent.isValid() ? itemAt(parent) : const_cast<Item *>(&m_root);
    if (!owner)
        return {};
    if (owner->fillTag) [[unlikely]]
        fill(owner);
    if (column != 0 || row < 0 || size_t(row) >= owner->childCount)
        return {};
    return createIndex(row, 0, owner->childData[row]);
}

QModelIndex TreeItemModel::parent(const QModelIndex &child) const
{
    const Item *item = itemAt(child);
    return item ? indexOf(item->parent) : QModelIndex();
}

int TreeItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Item *owner = filledItem(parent);
    return owner ? int(owner->childCount) : 0;
}

int TreeItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// A label set by hand wins over the node's name; an item with neither gives a null string.
QString TreeItemModel::label(const QModelIndex &index) const
{
    const Item *item = itemAt(index);
    if (!item)
        return {};
    auto own = m_labels.constFind(item);
    if (own != m_labels.constEnd())
        return *own;
    return item->node ? item->node->nodeName() : QString();
}

QVariant TreeItemModel::data(const QModelIndex &index, int role) const
{
    const Item *item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return label(index);
    case Qt::DecorationRole: {
        if (item->image < 0 || item->image >= m_icons.size())
            return {};
        const QIcon &icon = m_icons.at(item->image);
        // A cut item shows the greyed form of its icon.
        return (item->state & TVIS_CUT) ? QIcon(icon.pixmap(16, QIcon::Disabled)) : icon;
    }
    case Qt::FontRole:
        if (item->state & TVIS_BOLD) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (item->state & TVIS_DROPHILITED)
            return QApplication::palette().highlight();
        return {};
    case Qt::ForegroundRole:
        if (item->state & TVIS_DROPHILITED)
            return QApplication::palette().highlightedText();
        return {};
    case ImageRole: return int(item->image);
    case SelectedImageRole: return int(item->selectedImage);
    case StateRole: return int(item->state);
    default: return {};
    }
}

bool TreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!itemAt(index) || role != Qt::EditRole)
        return false;
    setLabel(index, value.toString());
    return true;
}

Qt::ItemFlags TreeItemModel::flags(const QModelIndex &index) const
{
    // The empty area of the tree has no item but still accepts drops.
    if (!index.isValid() || index.model() != this)
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
           | Qt::ItemIsDropEnabled;
}

Qt::DropActions TreeItemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// Returns the index of the new item, or an invalid one if the parent is unknown or the sibling is
// not a child of it. When filling has already made an item for the node, that item is returned as
// it is, and place and label are not used.
QModelIndex TreeItemModel::insertItem(const QModelIndex &parent, Place place, const QModelIndex &after,
                                      const QString &label, const dom::NodePtr &node)
{
    Item *owner = parent.isValid() ? itemAt(parent) : &m_root;
    if (!owner)
        return {};
    if (owner->fillTag) {
        // The node is in the DOM already, so filling made its item.
        fill(owner);
        for (Item *child : owner->children())
            if (node && child->node.get() == node.get())
                return indexOf(child);
    }
    size_t row = owner->childCount;
    if (place == Place::First) {
        row = 0;
    } else if (place == Place::After) {
        const Item *sibling = itemAt(after);
        if (!sibling || sibling->parent != owner)
            return {};
        row = size_t(sibling->row) + 1;
    } else if (place == Place::Sorted) {
        const std::span<Item *> children = owner->children();
        // Stops at the first label that is greater, so equal labels keep their order of insertion:
        // "b" put among "a", "B", "c" gets row 2. This expects the children to be sorted already.
        auto at = std::find_if(children.begin(), children.end(), [&](const Item *child) {
            return QString::compare(this->label(indexOf(child)), label, Qt::CaseInsensitive) > 0;
        });
        row = size_t(at - children.begin());
    }

    Item *item = newItem();
    item->parent = owner;
    item->node = node;
    item->row = int(row);
    const bool quiet = isQuiet();
    if (!quiet)
        beginInsertRows(parent, int(row), int(row));
    owner->insertChild(row, item);
    // The siblings behind the new item have moved one place.
    renumber(owner, row + 1);
    // Only a label that differs from the node's name takes space in the side table. A null label
    // means "use the node's name", while an empty one that is not null is stored and shows as
    // blank.
    if (!label.isNull() && (!node || label != node->nodeName()))
        m_labels.insert(item, label);
    if (!quiet)
        endInsertRows();
    return createIndex(int(row), 0, item);
}

void TreeItemModel::removeItem(const QModelIndex &index)
{
    Item *item = itemAt(index);
    if (!item)
        return;
    Item *owner = item->parent;
    const int row = item->row;
    if (!m_batch)
        beginRemoveRows(index.parent(), row, row);
    owner->eraseChild(size_t(row));
    // The next sibling now stands at the removed row, so renumbering starts there.
    renumber(owner, size_t(row));
    // Must come before recycling, which cuts the links to the children and makes the addresses
    // reusable: a leftover entry would give its label or data to a later item.
    forgetSubtree(item);
    recycleSubtree(item);
    if (!m_batch)
        endRemoveRows();
}

void TreeItemModel::clear()
{
    beginResetModel();
    // The items die with their blocks, so the root's array and the free list, which point into
    // them, are emptied as well. Setting m_blockUsed back to BlockSize makes the next insert start
    // a new block and itemCount() return 0.
    m_root.clearChildren();
    m_free.clear();
    m_blocks.clear();
    m_blockUsed = BlockSize;
    m_labels.clear();
    m_data.clear();
    endResetModel();
}

void TreeItemModel::sortChildren(const QModelIndex &parent)
{
    Item *owner = filledItem(parent);
    if (!owner || owner->childCount < 2)
        return;
    emit layoutAboutToBeChanged({QPersistentModelIndex(parent)});
    const QModelIndexList before = persistentIndexList();
    const std::span<Item *> children = owner->children();
    // Row numbers are out of date while sorting, which does no harm, as label() finds the item by
    // the address in the index. Equal labels keep their order.
    std::stable_sort(children.begin(), children.end(), [&](const Item *a, const Item *b) {
        return QString::compare(label(indexOf(a)), label(indexOf(b)), Qt::CaseInsensitive) < 0;
    });
    renumber(owner, 0);
    QModelIndexList after;
    after.reserve(before.size());
    // The old indexes still carry the addresses of their items, so after renumbering each is
    // rebuilt with the new row. Items elsewhere in the tree map to themselves.
    for (const QModelIndex &old : before)
        after << indexOf(itemAt(old));
    changePersistentIndexList(before, after);
    emit layoutChanged({QPersistentModelIndex(parent)});
}

void TreeItemModel::setLabel(const QModelIndex &index, const QString &label)
{
    Item *item = itemAt(index);
    if (!item)
        return;
    // A label equal to the node's name needs no entry, and from then on the item follows the node
    // again.
    if (item->node && label == item->node->nodeName())
        m_labels.remove(item);
    else
        m_labels.insert(item, label);
    emitChanged(index);
}

dom::NodePtr TreeItemModel::node(const QModelIndex &index) const
{
    const Item *item = itemAt(index);
    return item ? item->node : dom::NodePtr();
}

void TreeItemModel::setNode(const QModelIndex &index, const dom::NodePtr &node)
{
    Item *item = itemAt(index);
    if (!item)
        return;
    // Keep the label the item shows now: the node's name no longer supplies it.
    if (!m_labels.contains(item) && item->node)
        m_labels.insert(item, item->node->nodeName());
    item->node = node;
    // An item has either a node or data set by hand, so taking a node drops the data.
    m_data.remove(item);
    if (node && m_labels.value(item) == node->nodeName())
        m_labels.remove(item);
    emitChanged(index);
}

quintptr TreeItemModel::pointerData(const QModelIndex &index) const
{
    const Item *item = itemAt(index);
    if (!item)
        return 0;
    if (item->node)
        return quintptr(item->node.identity());
    return m_data.value(item, 0);
}

// Setting the address of the current node changes nothing. Other data detaches the node, and
// setNode() keeps the label shown so far. Zero is stored as no entry, which pointerData() reads
// back as 0.
void TreeItemModel::setPointerData(const QModelIndex &index, quintptr data)
{
    Item *item = itemAt(index);
    if (!item || (item->node && data == quintptr(item->node.identity())))
        return;
    if (item->node)
        setNode(index, dom::NodePtr());
    if (data)
        m_data.insert(item, data);
    else
        m_data.remove(item);
}

void TreeItemModel::setImages(const QModelIndex &index, int image, int selectedImage)
{
    Item *item = itemAt(index);
    if (!item || (item->image == image && item->selectedImage == selectedImage))
        return;
    item->image = qint16(image);
    item->selectedImage = qint16(selectedImage);
    emitChanged(index);
}

// Only bits in mask change: state 0101 with mask 0011 and new bits 0010 becomes 0110.
void TreeItemModel::setState(const QModelIndex &index, quint16 state, quint16 mask)
{
    Item *item = itemAt(index);
    if (!item)
        return;
    if ((mask & TVIS_DROPHILITED) && (state & TVIS_DROPHILITED) && m_dropHighlight != index) {
        // One item at a time carries the drop highlight.
        const QModelIndex previous = m_dropHighlight;
        // The new holder is recorded before the old one is cleared; otherwise the nested call
        // would take its item for the current holder and reset m_dropHighlight.
        m_dropHighlight = index;
        setState(previous, 0, TVIS_DROPHILITED);
    } else if ((mask & TVIS_DROPHILITED) && !(state & TVIS_DROPHILITED) && m_dropHighlight == index) {
        m_dropHighlight = QPersistentModelIndex();
    }
    item->state = quint16((item->state & ~mask) | (state & mask));
    emitChanged(index);
}

void TreeItemModel::setImageList(const QList<QIcon> &icons)
{
    m_icons = icons;
    if (m_root.childCount > 0)
        emit dataChanged(index(0, 0), index(int(m_root.childCount) - 1, 0), {Qt::DecorationRole});
}

void TreeItemModel::renumber(Item *parent, size_t from)
{
    for (size_t i = from; i < parent->childCount; ++i)
        parent->childData[i]->row = int(i);
}

void TreeItemModel::forgetSubtree(Item *item)
{
    // With both tables empty, removing a big subtree needs no walk here.
    if (m_labels.isEmpty() && m_data.isEmpty())
        return;
    m_labels.remove(item);
    m_data.remove(item);
    for (Item *child : item->children())
        forgetSubtree(child);
}

void TreeItemModel::emitChanged(const QModelIndex &index)
{
    if (!isQuiet())
        emit dataChanged(index, index);
}
