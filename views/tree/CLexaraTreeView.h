#pragma once

#include "documents/XmlTabViews.h"
#include "platform/dom/Dom.h"
#include "platform/framework/View.h"
#include "views/panes/ElementInsertTarget.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"
#include "xmlutil/controls/TreeDragImage.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>

class CLexaraDoc;
class CLexaraGridView;
class CLexaraView;
class QAction;
class QMenu;

// The left pane of the TreeView tab: one item per shown DOM node. The property grid and the node
// text pane beside it show the selected node; their edits stay there until a commit writes them
// into the node (another item selected, the grid or pane left, the tab left, Save).
class CLexaraTreeView : public HVXMLDomTreeCtrl, public fw::View, public XmlTreeEditView, public ElementInsertTarget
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
    bool InsertDTDChildElement(const QString &name) override;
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
    // With edit: the parent opened, the new item selected and its label in editing.
    CTreeCursor startEditing(CTreeCursor item, CTreeCursor &parent, bool edit);
    // Shows nothing in the grid and the pane; their edits are dropped.
    void detachPanes();
    void activateSourceTabLater();
    // Opens the pane wide enough for the labels shown (within half the tab), once.
    void widenToLabels();

    dom::NodePtr m_shownNode;
    int m_nFoundIndex = 0;
    bool m_bDtdOpened = false;
    bool m_bInSelChange = false;
    // The window paints while the items are made; nothing may start the making again meanwhile.
    bool m_bRebuilding = false;
    bool m_bWidened = false;
    QList<CTreeCursor> m_foundItems;
    QString m_strLastSearch;

    // Editing, clipboard, context menu and element inserts (declared and built in files of their own)
public:
    // Editing commands (CLexaraTreeViewEdit.cpp)
    // A new element of that name just before the item's node, its item just before the item.
    CTreeCursor InsertSiblingElement(const QString &name, CTreeCursor item);
    // Asks; 1 when the item was deleted.
    int ConfirmDeleteNode(CTreeCursor item);
    // Deletes the item's node and its branch; 1 when they went.
    int DeleteNode(CTreeCursor item);

    void OnInsertElement();
    void OnInsertChildElement();
    void OnInsertAttribute();
    void OnInsertText();
    void OnInsertComment();
    void OnInsertProcessInstruction();
    void OnInsertCDATA();
    void OnRename();
    void OnDeleteNode();
    // The Delete key and Edit > Delete: asks first.
    void OnDeleteKey();
    void OnMoveUp();
    void OnMoveDown();
    void OnUpdateInsertElement(fw::CommandState &state);
    void OnUpdateInsertChildElement(fw::CommandState &state);
    void OnUpdateInsertLeaf(fw::CommandState &state);

    bool onCommand(fw::CommandId id) override;
    bool onUpdateCommand(fw::CommandId id, fw::CommandState &state) override;
    bool handlesCommand(fw::CommandId id) const override;

    // Clipboard and drag and drop (CLexaraTreeViewClipboard.cpp)
    void OnCut();
    void OnCopy();
    void OnPaste();
    // Drops the dragged branch on an item of this tree or of another document's tree.
    void DropOn(CLexaraTreeView &target, CTreeCursor dropItem);
    const TreeDragImage &dragImage() const { return m_dragImage; }

    // Pop-up menu (CLexaraTreeViewMenu.cpp)
    // The pop-up menu for the selected item, unshown; the caller owns it.
    QMenu *BuildContextMenu();
    void ShowContextMenu(const QPoint &globalPos);
    // Runs the entry chosen from the pop-up menu.
    void RunContextChoice(const QAction &chosen);
    void OnContextCommand(fw::CommandId id);

    // Schema and stylesheet inserts (CLexaraTreeViewInserts.cpp)
    void OnInsertSchemaElement(fw::CommandId id);
    CTreeCursor AppendElementNode(const dom::ElementPtr &element);

    CTreeCursor m_dragItem;
    CTreeCursor m_dropItem;
    int m_bDragging = 0;
    int m_bEditingLabel = 0;
    CTreeCursor m_clipItem;
    // 0 a copy is pending, 1 a move, 2 nothing to paste.
    int m_nTransferMode = 2;

protected:
    bool canEditLabel(const QModelIndex &index) override;
    bool labelEdited(const QModelIndex &index, const QString &text) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The label editor leaves the window's command keys to the commands.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void insertLeaf(int nodeType);
    // Takes the open label editor's text, as leaving the editor would.
    void finishLabelEdit();
    void moveBranch(bool up);
    void markModified();
    // Sets the cut look (true) or the node kind's own image.
    static void setCutLook(CTreeCursor item, bool cut);
    void publishTransfer();
    void pasteBranchFrom(CLexaraTreeView &source);
    void pasteClipboardText(const QString &text);
    void OnItemDrag(const QModelIndex &item, const QPoint &globalPos);
    void OnMouseMove(const QPoint &globalPos);
    void OnLButtonUp(const QPoint &globalPos);
    void insertDtdChild(const QString &name);

    struct EditCommand;
    static const QList<EditCommand> &editCommands();

    QPoint m_pressPos;
    QPersistentModelIndex m_pressedItem;
    QPointer<CLexaraTreeView> m_dropView;
    TreeDragImage m_dragImage;
};
