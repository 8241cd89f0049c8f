#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentCommandIds.h"
#include "platform/dom/NamespaceScope.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/NodeRowKinds.h"
#include "views/tree/TreeCommandIds.h"
#include "views/tree/TreeTransferRules.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/TypedName.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

using namespace app::cmd;
using Answer = fw::Prompt::Answer;

const QString NoSelection = QStringLiteral("Select a node from the XML tree to insert");

int typeOf(const CTreeCursor &item)
{
    const dom::NodePtr node = item.GetNode();
    return node ? node->nodeType() : dom::NODE_INVALID;
}

// Text, comment, CDATA and attribute items hold no children and have no siblings to insert.
bool isLeafItem(const CTreeCursor &item)
{
    switch (typeOf(item)) {
    case dom::NODE_TEXT:
    case dom::NODE_COMMENT:
    case dom::NODE_CDATA_SECTION:
    case dom::NODE_ATTRIBUTE: return true;
    default: return false;
    }
}

bool isDeclaration(const dom::NodePtr &node)
{
    return node && node->nodeType() == dom::NODE_PROCESSING_INSTRUCTION && node->nodeName() == QLatin1String("xml");
}

// The default name of a node of the kind created under the parent. An instruction is the XML
// declaration where one can stand (first in a document that has none); elsewhere the DOM
// would refuse that target, so it gets one of its own.
QString defaultName(int nodeType, const dom::NodePtr &parent)
{
    switch (nodeType) {
    case dom::NODE_ATTRIBUTE: return QStringLiteral("newAttribute");
    case dom::NODE_PROCESSING_INSTRUCTION:
        return parent->nodeType() == dom::NODE_DOCUMENT && !isDeclaration(parent->firstChild())
                   ? QStringLiteral("xml")
                   : QStringLiteral("newPI");
    default: return {};
    }
}

} // namespace

struct CLexaraTreeView::EditCommand
{
    fw::CommandId id;
    void (*run)(CLexaraTreeView &);
    void (*update)(CLexaraTreeView &, fw::CommandState &);
};

const QList<CLexaraTreeView::EditCommand> &CLexaraTreeView::editCommands()
{
    using T = CLexaraTreeView;
    using S = fw::CommandState;
    static const QList<EditCommand> commands{
        {app::cmd::InsertElement, [](T &t) { t.OnInsertElement(); }, [](T &t, S &s) { t.OnUpdateInsertElement(s); }},
        {app::cmd::InsertChildElement, [](T &t) { t.OnInsertChildElement(); },
         [](T &t, S &s) { t.OnUpdateInsertChildElement(s); }},
        {app::cmd::InsertAttribute, [](T &t) { t.OnInsertAttribute(); }, [](T &t, S &s) { t.OnUpdateInsertLeaf(s); }},
        {app::cmd::InsertText, [](T &t) { t.OnInsertText(); }, [](T &t, S &s) { t.OnUpdateInsertLeaf(s); }},
        {app::cmd::InsertComment, [](T &t) { t.OnInsertComment(); }, [](T &t, S &s) { t.OnUpdateInsertLeaf(s); }},
        {app::cmd::InsertPI, [](T &t) { t.OnInsertProcessInstruction(); }, [](T &t, S &s) { t.OnUpdateInsertLeaf(s); }},
        {app::cmd::InsertCData, [](T &t) { t.OnInsertCDATA(); }, [](T &t, S &s) { t.OnUpdateInsertLeaf(s); }},
        {app::cmd::EditRename, [](T &t) { t.OnRename(); }, nullptr},
        {app::cmd::DeleteSelection, [](T &t) { t.OnDeleteNode(); }, nullptr},
        {app::cmd::EditDelete, [](T &t) { t.OnDeleteKey(); }, nullptr},
        {app::cmd::MoveUp, [](T &t) { t.OnMoveUp(); }, nullptr},
        {app::cmd::MoveDown, [](T &t) { t.OnMoveDown(); }, nullptr},
        {app::cmd::Expand, [](T &t) { t.OnExpand(); }, nullptr},
        {app::cmd::Collapse, [](T &t) { t.OnContract(); }, nullptr},
        {app::cmd::ExpandAll, [](T &t) { t.OnExpandAll(); }, nullptr},
        {app::cmd::CollapseAll, [](T &t) { t.OnContractAll(); }, nullptr},
        {fw::cmd::EditCut, [](T &t) { t.OnCut(); }, nullptr},
        {fw::cmd::EditCopy, [](T &t) { t.OnCopy(); }, nullptr},
        {fw::cmd::EditPaste, [](T &t) { t.OnPaste(); }, nullptr},
    };
    return commands;
}

bool CLexaraTreeView::onCommand(fw::CommandId id)
{
    // A command that comes while a label is open ends the editing first, taking the typed
    // name; the clipboard commands work on the label's own text.
    const bool onLabelText = id == fw::cmd::EditCut || id == fw::cmd::EditCopy || id == fw::cmd::EditPaste;
    if (m_bEditingLabel && !onLabelText)
        finishLabelEdit();
    if (id >= SchemaInsertFirst && id <= SchemaInsertLast) {
        OnInsertSchemaElement(id);
        return true;
    }
    for (const EditCommand &command : editCommands()) {
        if (command.id == id) {
            command.run(*this);
            return true;
        }
    }
    return fw::View::onCommand(id);
}

bool CLexaraTreeView::onUpdateCommand(fw::CommandId id, fw::CommandState &state)
{
    for (const EditCommand &command : editCommands()) {
        if (command.id == id && command.update) {
            state.enable();
            command.update(*this, state);
            return true;
        }
    }
    return fw::View::onUpdateCommand(id, state);
}

bool CLexaraTreeView::handlesCommand(fw::CommandId id) const
{
    const auto mine = [id](const EditCommand &command) { return command.id == id; };
    return (id >= SchemaInsertFirst && id <= SchemaInsertLast)
           || std::any_of(editCommands().begin(), editCommands().end(), mine) || fw::View::handlesCommand(id);
}

void CLexaraTreeView::markModified()
{
    if (CLexaraDoc *doc = GetDocument())
        doc->setModifiedFlag(true);
}

CTreeCursor CLexaraTreeView::InsertSiblingElement(const QString &name, CTreeCursor item)
{
    return fw::guarded(
        [&]() -> CTreeCursor {
            const dom::NodePtr node = item.GetNode();
            CLexaraDoc *doc = GetDocument();
            if (!node || !node->parentNode() || !doc || !doc->GetDom())
                return {};
            const dom::ElementPtr element = typedName([&] { return dom::createElementAt(node->parentNode(), name); });
            node->parentNode()->insertBefore(element, node);
            CTreeCursor parent = item.GetParent();
            CTreeCursor previous = item.GetPrevSibling();
            return InsertXMLItem(element, parent, previous, previous.IsEmpty() ? FirstChild : AfterSibling);
        },
        CTreeCursor());
}

void CLexaraTreeView::OnInsertElement()
{
    if (m_curItem.IsEmpty()) {
        fw::Prompt::show(NoSelection);
        return;
    }
    CTreeCursor inserted = InsertSiblingElement(QStringLiteral("newElement"), m_curItem);
    if (inserted.IsEmpty())
        return;
    // The node is in the DOM now, whether or not the user goes on to name it.
    markModified();
    inserted.Select();
    inserted.EditLabel();
}

void CLexaraTreeView::OnInsertChildElement()
{
    if (m_curItem.IsEmpty()) {
        fw::Prompt::show(NoSelection);
        return;
    }
    const bool underDocument = typeOf(m_curItem) == dom::NODE_DOCUMENT;
    CTreeCursor parent = m_curItem;
    if (!InsertChildElement(underDocument ? QStringLiteral("Root") : QStringLiteral("newChild"), parent, 1).IsEmpty())
        markModified();
}

void CLexaraTreeView::insertLeaf(int nodeType)
{
    const dom::NodePtr parentNode = m_curItem.GetNode();
    if (!parentNode)
        return;
    if (IsShownAsGridRow(nodeType)) {
        // The row enters the DOM with the element's next commit.
        if (CLexaraGridView *grid = GetGridView())
            grid->InsertNodeRow(nodeType);
        return;
    }
    CTreeCursor parent = m_curItem;
    if (!CreateChildNode(defaultName(nodeType, parentNode), QString(), nodeType, parent, 1).IsEmpty())
        markModified();
}

void CLexaraTreeView::OnInsertAttribute()
{
    insertLeaf(dom::NODE_ATTRIBUTE);
}

void CLexaraTreeView::OnInsertText()
{
    insertLeaf(dom::NODE_TEXT);
}

void CLexaraTreeView::OnInsertComment()
{
    insertLeaf(dom::NODE_COMMENT);
}

void CLexaraTreeView::OnInsertProcessInstruction()
{
    insertLeaf(dom::NODE_PROCESSING_INSTRUCTION);
}

void CLexaraTreeView::OnInsertCDATA()
{
    insertLeaf(dom::NODE_CDATA_SECTION);
}

void CLexaraTreeView::OnUpdateInsertElement(fw::CommandState &state)
{
    if (m_curItem.IsEmpty())
        return;
    const bool rootLevel = typeOf(m_curItem.GetParent()) == dom::NODE_DOCUMENT;
    state.enable(!(typeOf(m_curItem) == dom::NODE_DOCUMENT || isLeafItem(m_curItem) || rootLevel));
}

void CLexaraTreeView::OnUpdateInsertChildElement(fw::CommandState &state)
{
    if (m_curItem.IsEmpty())
        return;
    const bool documentWithRoot =
        typeOf(m_curItem) == dom::NODE_DOCUMENT && typeOf(m_curItem.GetChild()) == dom::NODE_ELEMENT;
    state.enable(!(documentWithRoot || isLeafItem(m_curItem)));
}

void CLexaraTreeView::OnUpdateInsertLeaf(fw::CommandState &state)
{
    if (!m_curItem.IsEmpty())
        state.enable(!isLeafItem(m_curItem));
}

int CLexaraTreeView::DeleteNode(CTreeCursor item)
{
    // The grid and the pane may show the node that goes: what they hold is not committed
    // anywhere (the parent takes only its own rows).
    if (treetransfer::IsAncestorOrSelf(item, m_prevItem))
        m_prevItem = item.GetParent();
    return fw::guarded([&] { return DeleteItem(item) ? 1 : 0; }, 0);
}

int CLexaraTreeView::ConfirmDeleteNode(CTreeCursor item)
{
    if (item.IsEmpty())
        return 0;
    if (fw::Prompt::show(QStringLiteral("Are you sure you want to delete ?"), fw::Prompt::Buttons::YesNo)
        != Answer::Yes)
        return 0;
    if (!DeleteNode(item))
        return 0;
    markModified();
    return 1;
}

void CLexaraTreeView::OnDeleteNode()
{
    if (!m_curItem.IsEmpty() && DeleteNode(m_curItem))
        markModified();
}

void CLexaraTreeView::OnDeleteKey()
{
    ConfirmDeleteNode(m_curItem);
}

void CLexaraTreeView::OnRename()
{
    if (!m_curItem.IsEmpty())
        m_curItem.EditLabel();
}

bool CLexaraTreeView::canEditLabel(const QModelIndex &index)
{
    const bool accepted = HVXMLDomTreeCtrl::canEditLabel(index);
    if (accepted)
        m_bEditingLabel = 1;
    return accepted;
}

bool CLexaraTreeView::labelEdited(const QModelIndex &index, const QString &text)
{
    CTreeCursor item(index, this);
    // A renamed element is a new node: pending edits go into the old one first, and the grid
    // then shows the new one.
    const bool shown = item == m_prevItem;
    if (shown)
        CommitNodeChanges(m_prevItem);
    const bool accepted = fw::guarded([&] { return OnEndLabelEdit(item, &text) == 1; }, false);
    if (accepted) {
        markModified();
        if (shown)
            ShowNodeProperties(item);
    }
    return accepted;
}

bool CLexaraTreeView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = HVXMLDomTreeCtrl::edit(index, trigger, event);
    if (QLineEdit *editor = editing ? labelEditor() : nullptr)
        editor->installEventFilter(this);
    return editing;
}

void CLexaraTreeView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    HVXMLDomTreeCtrl::closeEditor(editor, hint);
    m_bEditingLabel = 0;
}

void CLexaraTreeView::finishLabelEdit()
{
    if (QLineEdit *editor = labelEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool CLexaraTreeView::eventFilter(QObject *watched, QEvent *event)
{
    // A line editor takes keys such as Ctrl+U for itself; a key of one of the window's
    // commands goes to the command (a click on the selected item opens the editor unasked).
    if (event->type() == QEvent::ShortcutOverride && watched == labelEditor()) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        const QList<QAction *> commands = window()->actions();
        if (std::any_of(commands.begin(), commands.end(), [&](const QAction *command) {
                return command->isEnabled() && command->shortcuts().contains(pressed);
            }))
            return true;
    }
    return HVXMLDomTreeCtrl::eventFilter(watched, event);
}

void CLexaraTreeView::moveBranch(bool up)
{
    CTreeCursor item = m_curItem;
    CTreeCursor neighbour = up ? item.GetPrevSibling() : item.GetNextSibling();
    const dom::NodePtr node = item.GetNode();
    const dom::NodePtr other = neighbour.GetNode();
    // Attributes have no place among the children; the first and the last item stay.
    if (!node || !other || node->nodeType() == dom::NODE_ATTRIBUTE || other->nodeType() == dom::NODE_ATTRIBUTE)
        return;
    // The branch's items are made anew: pending edits go in first.
    if (item == m_prevItem)
        CommitNodeChanges(m_prevItem);
    // The node itself moves past the neighbour's node, so nodes shown as grid rows keep their
    // places and the items keep the DOM's order.
    const bool moved = fw::guarded(
        [&] {
            node->parentNode()->insertBefore(node, up ? other : other->nextSibling());
            return true;
        },
        false);
    if (!moved)
        return;
    CTreeCursor parent = item.GetParent();
    item.Delete();
    CTreeCursor sibling = up ? neighbour.GetPrevSibling() : neighbour;
    fw::guarded([&] {
        CXmlDom::WalkNode(node, 1, *this, parent, sibling, sibling.IsEmpty() ? FirstChild : AfterSibling,
                          TreeItemKinds());
    });
    markModified();
    CTreeCursor movedItem = up ? neighbour.GetPrevSibling() : neighbour.GetNextSibling();
    m_curItem = movedItem;
    movedItem.Select();
}

void CLexaraTreeView::OnMoveUp()
{
    moveBranch(true);
}

void CLexaraTreeView::OnMoveDown()
{
    moveBranch(false);
}

bool CLexaraTreeView::event(QEvent *event)
{
    // The Delete key asks before deleting the node, whatever a menu's shortcut says.
    if (event->type() == QEvent::ShortcutOverride && !m_bEditingLabel
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        event->accept();
        return true;
    }
    return HVXMLDomTreeCtrl::event(event);
}

void CLexaraTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && !m_bEditingLabel) {
        ConfirmDeleteNode(m_curItem);
        return;
    }
    HVXMLDomTreeCtrl::keyPressEvent(event);
}
