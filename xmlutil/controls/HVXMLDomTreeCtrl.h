#pragma once

#include "platform/dom/Dom.h"
#include "xmlutil/controls/CTreeCtrlEx.h"
#include "xmlutil/controls/ShowKinds.h"
#include "xmlutil/controls/TreeItemModel.h"

// A tree window showing a DOM: one item per shown node, the item holding the node. Label
// edits rename nodes; items and nodes are deleted, pasted and moved together. Every member
// works through the tree window's items alone. An element's items are made when its item is
// first opened or asked for its children, so a big document costs only what is shown.
class HVXMLDomTreeCtrl : public CTreeCtrlEx, private TreeItemModel::Filler
{
    Q_OBJECT

public:
    // Where InsertXMLItem puts a new item.
    enum EnumInsertMethod { FirstChild = 0, LastChild = 1, AfterSibling = 2 };

    explicit HVXMLDomTreeCtrl(QWidget *parent = nullptr);
    ~HVXMLDomTreeCtrl() override;

    CTreeCursor InsertXMLItem(const dom::NodePtr &node, CTreeCursor &parent, CTreeCursor &sibling, int method);
    // The same without a cursor, for the walks' many leaf items.
    HTREEITEM insertXMLIndex(const dom::NodePtr &node, const HTREEITEM &parent, const HTREEITEM &sibling, int method);
    // The item of a node just put under the parent's node, where a walk of the parent puts it:
    // an attribute after the other attribute items, a child after the item of the nearest
    // earlier sibling that has one.
    CTreeCursor InsertXMLItemInPlace(const dom::NodePtr &node, CTreeCursor &parent);
    // The item's node's attributes and children of the shown kinds get items when first asked for.
    void fillLater(const HTREEITEM &item, const ShowKinds &show);

    // 1 refuses editing the item's label, 0 allows it.
    int OnBeginLabelEdit(const CTreeCursor &item);
    // text null: the edit was cancelled. 1 accepts the new label, 0 keeps the old one.
    int OnEndLabelEdit(const CTreeCursor &item, const QString *text);

    bool DeleteItem(CTreeCursor &item);
    long HighLightDOMNode(const dom::NodePtr &node);
    void searchItemByDOMNode(CTreeCursor &start, const dom::NodePtr &node, CTreeCursor &found);

    void Cut();
    void Copy();
    void PasteText();

    bool canPasteNode(CTreeCursor &source, CTreeCursor &target);
    // The pasted or moved branch gets the items of the shown kinds; a mapping tree is walked
    // as a mapping document is.
    bool PasteBranch(CTreeCursor source, CTreeCursor target, const ShowKinds &show);
    bool MoveBranchUp(CTreeCursor item, const ShowKinds &show, bool mapping);
    bool MoveBranchDown(CTreeCursor item, const ShowKinds &show, bool mapping);

    bool PasteBranch(CTreeCursor source, CTreeCursor target, [[maybe_unused]] int show1, int showAttributes,
                     int showText, int showPIs, int showComments, int showCDATA)
    {
        return PasteBranch(source, target,
                           ShowKinds::fromFlags(showAttributes, showText, showPIs, showComments, showCDATA));
    }
    bool MoveBranchUp(CTreeCursor item, [[maybe_unused]] int show1, int showAttributes, int showText, int showPIs,
                      int showComments, int showCDATA, int mapping)
    {
        return MoveBranchUp(item, ShowKinds::fromFlags(showAttributes, showText, showPIs, showComments, showCDATA),
                            mapping == 1);
    }
    bool MoveBranchDown(CTreeCursor item, [[maybe_unused]] int show1, int showAttributes, int showText, int showPIs,
                        int showComments, int showCDATA, int mapping)
    {
        return MoveBranchDown(item, ShowKinds::fromFlags(showAttributes, showText, showPIs, showComments, showCDATA),
                              mapping == 1);
    }
    long DeleteTree();
    int GetXMLNodeType(const CTreeCursor &item);

signals:
    // A label edit that the DOM refused; the text is ready to show.
    void labelEditFailed(const QString &message);

protected:
    bool canEditLabel(const QModelIndex &index) override;
    bool labelEdited(const QModelIndex &index, const QString &text) override;

private:
    bool willHaveChildren(const QModelIndex &index, quint8 tag) const override;
    void fill(const QModelIndex &index, quint8 tag) override;
    long EndLabelEdit(CTreeCursor &item, QString &name);
    long renameAttribute(CTreeCursor &item, const dom::AttributePtr &attribute, const QString &name);
    void removeAttributeItem(const CTreeCursor &elementItem, const dom::NodePtr &attribute);
    // Builds the items of a cloned branch with the walk a move asks for.
    void buildBranch(const dom::NodePtr &clone, CTreeCursor &parent, CTreeCursor &sibling, int method,
                     const ShowKinds &show, bool mapping);
};
