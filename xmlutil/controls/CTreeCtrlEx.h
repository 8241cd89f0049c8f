#pragma once

#include "xmlutil/controls/CTreeCursor.h"
#include "xmlutil/controls/TreeTypes.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTreeView>
#include <memory>

class CTreeDropTarget;
class TreeItemModel;
class TreeLabelDelegate;
class QMimeData;

// The fields of an item to insert.
struct TVITEM
{
    unsigned mask = 0;
    QString text;
    int image = -1;
    int selectedImage = -1;
    unsigned state = 0;
    unsigned stateMask = 0;
    quintptr lParam = 0;
};

struct TVINSERTSTRUCT
{
    HTREEITEM hParent;
    TreeInsertAfter hInsertAfter;
    TVITEM item;
};

struct TVHITTESTINFO
{
    QPoint pt;
    unsigned flags = 0;
    HTREEITEM hItem;
};

// A tree window whose item accessors hand out cursors, with whole-tree services: a text
// search over labels and the DOM nodes behind them, expanding and collapsing branches,
// clipboard commands for the label editor, clearing item data, a tool tip and drag and drop
// of items. Items live in a compact model of our own (TreeItemModel).
class CTreeCtrlEx : public QTreeView
{
    Q_OBJECT

public:
    explicit CTreeCtrlEx(QWidget *parent = nullptr);
    ~CTreeCtrlEx() override;

    // Finishes setting up a tree this class created as its own window: the tool tip.
    int Create();

    QList<QIcon> SetImageList(const QList<QIcon> &images, int kind);
    QList<QIcon> GetImageList(int kind) const;

    CTreeCursor GetNextItem(const HTREEITEM &item, unsigned relation);
    CTreeCursor GetChildItem(const HTREEITEM &item) { return GetNextItem(item, TVGN_CHILD); }
    CTreeCursor GetNextSiblingItem(const HTREEITEM &item) { return GetNextItem(item, TVGN_NEXT); }
    CTreeCursor GetPrevSiblingItem(const HTREEITEM &item) { return GetNextItem(item, TVGN_PREVIOUS); }
    CTreeCursor GetParentItem(const HTREEITEM &item) { return GetNextItem(item, TVGN_PARENT); }
    CTreeCursor GetNextVisibleItem(const HTREEITEM &item) { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    CTreeCursor GetPrevVisibleItem(const HTREEITEM &item) { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
    CTreeCursor GetFirstVisibleItem() { return GetNextItem({}, TVGN_FIRSTVISIBLE); }
    CTreeCursor GetSelectedItem() { return GetNextItem({}, TVGN_CARET); }
    CTreeCursor GetDropHilightItem() { return GetNextItem({}, TVGN_DROPHILITE); }
    CTreeCursor GetRootItem() { return GetNextItem({}, TVGN_ROOT); }

    CTreeCursor InsertItem(const TVINSERTSTRUCT &insert);
    CTreeCursor InsertItem(unsigned mask, const QString &text, int image, int selectedImage, unsigned state,
                           unsigned stateMask, quintptr data, const HTREEITEM &parent, const TreeInsertAfter &after);
    CTreeCursor InsertItem(const QString &text, const HTREEITEM &parent = TVI_ROOT,
                           const TreeInsertAfter &after = TVI_LAST);
    CTreeCursor InsertItem(const QString &text, int image, int selectedImage, const HTREEITEM &parent = TVI_ROOT,
                           const TreeInsertAfter &after = TVI_LAST);
    // Inserts an item showing a DOM node: the label follows the node's name.
    HTREEITEM InsertNodeItem(const dom::NodePtr &node, int image, const HTREEITEM &parent,
                             const TreeInsertAfter &after);

    CTreeCursor HitTest(const QPoint &point, unsigned *flags = nullptr);
    CTreeCursor HitTest(TVHITTESTINFO *info);

    HTREEITEM AddItem(const HTREEITEM &parent, const QString &text, const TreeInsertAfter &after, int image,
                      int selectedImage, quintptr data);
    void AddToolText(CTreeCursor &item, const QString &text);

    // What searchItem looks at and how.
    struct SearchOptions
    {
        bool matchCase = false;
        // Downwards: the start item and its branch. Upwards: the start item, its parent and
        // the parent's earlier siblings, each going on upwards.
        bool down = true;
        // An occurrence counts only when no letter or underscore touches it.
        bool wholeWord = false;
        bool labels = false;
        bool attributeNames = false;
        bool attributeValues = false;
        // Comment and text values are both the values of the item's node's children: either
        // option searches them all.
        bool comments = false;
        bool texts = false;
    };

    // Collects the items whose label, node attributes or child values hold the text, once per
    // matching text. Returns the start item.
    CTreeCursor searchItem(QList<CTreeCursor> &found, CTreeCursor start, QString text, const SearchOptions &options);
    // The positional form: match case, downwards, whole words, labels, attribute names,
    // attribute values, comment values, text values.
    CTreeCursor searchItem(QList<CTreeCursor> &found, CTreeCursor start, QString text, int matchCase, int down,
                           int wholeWord, int labels, int attributeNames, int attributeValues, int comments, int texts)
    {
        return searchItem(found, start, text,
                          {matchCase != 0, down != 0, wholeWord != 0, labels != 0, attributeNames != 0,
                           attributeValues != 0, comments != 0, texts != 0});
    }

    void MemDeleteAllItems(const HTREEITEM &item);
    bool DeleteAllItems();

    void OnExpand();
    void OnContract();
    void OnExpandAll();
    void OnContractAll();

    void OnCopy();
    void OnPaste();
    void OnCut();

    void RegisterOleDragDrop();
    virtual bool OnDrop(const QMimeData *data, Qt::DropAction effect, const QPoint &point);

    // For cursors and the DOM tree: the model behind the window and the open label editor.
    TreeItemModel *itemModel() const { return m_model; }
    QLineEdit *labelEditor() const;
    // Opens the label editor of an item; false when the item refuses editing.
    bool editLabel(const QModelIndex &index);
    CTreeDropTarget *dropTarget() const;
    // The item's image from the normal image list, as a drag shows it.
    QPixmap itemImage(const QModelIndex &index) const;

    // Expanding a whole branch opens no further level once this many rows show below it.
    static constexpr qsizetype ExpandedRowLimit = 20000;

signals:
    // Tells the owner that something was dropped on this tree.
    void dropped(CTreeCtrlEx *tree);
    // Sent by the target tree after a drag of items was dropped on it.
    void itemsDropped();

protected:
    int OnCreate();
    void ExpandNode(const CTreeCursor &item);
    void ContractNode(const CTreeCursor &item);

    // Label editing: whether an item may take a new label, and the end of an edit
    // (text null when cancelled); true keeps the text as the new label.
    virtual bool canEditLabel(const QModelIndex &index);
    virtual bool labelEdited(const QModelIndex &index, const QString &text);

    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    friend class TreeLabelDelegate;
    // Rows inserted or removed below an open item lay out that item's branch only
    // (CTreeCtrlExLayout.cpp).
    void connectBranchLayout();
    bool keepsBranchOpen(const QModelIndex &parent, int changedRows) const;
    void reopenBranch(const QModelIndex &parent);
    void branchRowsRemoved(const QModelIndex &parent, int first, int last);

    void searchCandidates(QList<CTreeCursor> &found, const CTreeCursor &item, const QString &text,
                          const SearchOptions &options);

    TreeItemModel *m_model;
    TreeLabelDelegate *m_delegate;
    std::unique_ptr<CTreeDropTarget> m_dropTarget;
    QList<QIcon> m_stateImages;
    QPersistentModelIndex m_reopenAfterRemoval;
};
