#pragma once

#include "app/documents/XmlTabViews.h"
#include "platform/dom/Dom.h"
#include "platform/framework/View.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"

#include <QList>
#include <QString>

class CLexaraDoc;
class CLexaraGridView;
class CLexaraView;

// The left pane of the TreeView tab: one item per shown DOM node. The property grid and the node
// text pane beside it show the selected node; their edits stay there until a commit writes them
// into the node (another item selected, the grid or pane left, the tab left, Save).
class CLexaraTreeView : public HVXMLDomTreeCtrl, public fw::View, public XmlTreeEditView
{
    Q_OBJECT

public:
    explicit CLexaraTreeView(QWidget *parent = nullptr);
    ~CLexaraTreeView() override;

    CLexaraDoc *GetDocument() const;
    // The grid and the text pane of the same window.
    CLexaraGridView *GetGridView() const;
    CLexaraView *GetTextPane() const;

    // Builds the items from the DOM again while the document's content changed.
    void RebuildTree() override;
    void ClearTree() override;
    // Writes the pending edits of the shown node into the DOM; always 0.
    long CommitNodeChanges() override;
    long CommitNodeChanges(CTreeCursor &item);
    long UpdateElementFromGrid(CTreeCursor &item);
    // Fills the grid or the text pane for the item; E_FAIL when the item has no node.
    long ShowNodeProperties(CTreeCursor &item);
    long FillGridFromElement(const dom::NodePtr &node);
    CTreeCursor CreateChildNode(const QString &name, const QString &value, int kind, CTreeCursor &parent, int addItem);
    bool IsShownAsTreeNode(const dom::NodePtr &node) const;
    CTreeCursor AddNodeItem(const dom::NodePtr &node, CTreeCursor &parent, bool edit);
    CTreeCursor InsertChildElement(const QString &name, CTreeCursor &parent, int edit);
    bool InsertDTDChildElement(const QString &name);
    void HighLightDOMNode(const dom::NodePtr &node);
    void FindNext(CTreeCursor start, const QString &text, int rename, const QString &replacement, int matchCase,
                  int forward, int wholeWord, int elements, int attributeNames, int attributeValues, int comments,
                  int texts);
    void ResetSearch();

    // The node whose values the grid and the text pane show (the node of m_prevItem when they
    // were filled); a commit writes only into it.
    dom::NodePtr ShownNode() const { return m_shownNode; }

    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

    // The current item: the selection as last reported, also set by find.
    CTreeCursor m_curItem;
    // The item whose node the grid and the text pane show.
    CTreeCursor m_prevItem;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void OnSelChanged();
    void ReadDocType();
    void OpenDtdDocument();
    // Creates the node and puts it under the parent node; null when a row makes nothing.
    dom::NodePtr createChildNodeOf(const dom::NodePtr &parent, const QString &name, const QString &value, int kind);
    void commitTextPane(const dom::NodePtr &node);
    // Shows nothing in the grid and the pane; their edits are dropped.
    void detachPanes();
    void activateSourceTabLater();

    dom::NodePtr m_shownNode;
    int m_nFoundIndex = 0;
    bool m_bDtdOpened = false;
    bool m_bInSelChange = false;
    QList<CTreeCursor> m_foundItems;
    QString m_strLastSearch;

    // Editing, clipboard, context menu and element inserts (declared and built in files of their own)
};
