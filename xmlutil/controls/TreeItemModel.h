#pragma once

#include "platform/dom/Dom.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <memory>
#include <span>
#include <vector>

// The items of a tree window: one small record per item, the label and image derived from
// the DOM node the item shows. Big documents put millions of items here, so an item holds
// only its links, its node, two image numbers and its state bits; labels set by hand and
// pointer-sized data of items without a node live in side tables.
class TreeItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // One shown item. Big documents hold millions of these, so the children are a bare array
    // whose capacity follows from the count (the next power of two).
    struct Item
    {
        Item() = default;
        ~Item() { clearChildren(); }
        Item(const Item &) = delete;
        Item &operator=(const Item &) = delete;

        std::span<Item *> children() const { return {childData, childCount}; }
        void insertChild(size_t at, Item *child);
        void eraseChild(size_t at);
        void clearChildren();
        // Back to a fresh item, giving up its node and children.
        void reset();

        Item *parent = nullptr;
        dom::NodePtr node;
        Item **childData = nullptr;
        quint32 childCount = 0;
        int row = 0;
        qint16 image = -1;
        qint16 selectedImage = -1;
        quint16 state = 0;
        // Non-zero: the children are still to be made by the filler, which reads the tag.
        quint8 fillTag = 0;
        // Until then, the filler's answer whether there will be any (a view asks it of every
        // row it lays out): 0 not asked yet, 1 none, 2 some.
        mutable quint8 promisedChildren = 0;
    };

    enum Role {
        ImageRole = Qt::UserRole + 1,
        SelectedImageRole,
        StateRole,
    };

    enum class Place { First, Last, After, Sorted };

    // Makes the children of an item marked unfilled when they are first asked for, so a big
    // document gets items only for what is opened. The filler inserts them as usual; nobody
    // has seen them yet, so no notification goes out.
    class Filler
    {
    public:
        virtual ~Filler() = default;
        // Whether filling would give the item children; must not fill.
        virtual bool willHaveChildren(const QModelIndex &index, quint8 tag) const = 0;
        virtual void fill(const QModelIndex &index, quint8 tag) = 0;
    };

    // Fills an empty tree without a notification per item: views see one reset at the end.
    class Batch
    {
    public:
        Batch(TreeItemModel &model, bool active);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        TreeItemModel *m_model;
    };

    explicit TreeItemModel(QObject *parent = nullptr);
    ~TreeItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;

    // parent invalid: a root item. after is used with Place::After only.
    QModelIndex insertItem(const QModelIndex &parent, Place place, const QModelIndex &after, const QString &label,
                           const dom::NodePtr &node);
    void removeItem(const QModelIndex &index);
    void clear();
    void sortChildren(const QModelIndex &parent);

    // Items made and not removed.
    size_t itemCount() const { return m_blocks.size() * BlockSize - (BlockSize - m_blockUsed) - m_free.size(); }

    void setFiller(Filler *filler) { m_filler = filler; }
    // The children of an item that has none yet come from the filler when first asked for;
    // the tag (not 0) tells the filler what to make.
    void setUnfilled(const QModelIndex &index, quint8 tag);
    // The item whose children are asked for, filled first; the root for an invalid index.
    Item *filledItem(const QModelIndex &parent) const;

    // Views ask for every shown row at each layout: the item of an index is read inline.
    Item *itemAt(const QModelIndex &index) const
    {
        return index.isValid() && index.model() == this ? static_cast<Item *>(index.internalPointer()) : nullptr;
    }
    QModelIndex indexOf(const Item *item) const;

    QString label(const QModelIndex &index) const;
    void setLabel(const QModelIndex &index, const QString &label);
    dom::NodePtr node(const QModelIndex &index) const;
    void setNode(const QModelIndex &index, const dom::NodePtr &node);
    // The item's pointer-sized data: the address of its node, or what was set by hand.
    quintptr pointerData(const QModelIndex &index) const;
    void setPointerData(const QModelIndex &index, quintptr data);
    void setImages(const QModelIndex &index, int image, int selectedImage);
    void setState(const QModelIndex &index, quint16 state, quint16 mask);
    QModelIndex dropHighlight() const { return m_dropHighlight; }

    void setImageList(const QList<QIcon> &icons);
    QList<QIcon> imageList() const { return m_icons; }

private:
    void renumber(Item *parent, size_t from);
    void forgetSubtree(Item *item);
    Item *newItem();
    void recycleSubtree(Item *item);
    void emitChanged(const QModelIndex &index);
    void fill(Item *item) const;
    bool isQuiet() const { return m_batch || m_filling; }

    // Items come from large blocks: millions of small allocations would cost more than the
    // items themselves. Removed items are reused.
    static constexpr size_t BlockSize = 4096;
    std::vector<std::unique_ptr<Item[]>> m_blocks;
    size_t m_blockUsed = BlockSize;
    std::vector<Item *> m_free;
    bool m_batch = false;
    mutable bool m_filling = false;
    Filler *m_filler = nullptr;

    Item m_root;
    QList<QIcon> m_icons;
    QHash<const Item *, QString> m_labels;
    QHash<const Item *, quintptr> m_data;
    QPersistentModelIndex m_dropHighlight;
};
