/*
 * Builds the tree's context menu and carries out the entry chosen from it. A click selects the
 * item under the pointer, then ShowContextMenu builds the menu for m_curItem and hands the chosen
 * action to RunContextChoice. That goes to a DTD child insert, to OnContextCommand or to the
 * view's general onCommand, all of which work on the current item.
 */
#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/Guarded.h"
#include "views/tree/TreeCommandIds.h"
#include "views/tree/TreeContextMenu.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

using namespace app::cmd;

bool hasElementChild(const CTreeCursor &item)
{
    for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        if (const dom::NodePtr node = child.GetNode(); node && node->nodeType() == dom::NODE_ELEMENT)
            return true;
    }
    return false;
}

bool isSchemaKind(int docKind)
{
    return docKind == XmlDocKindXsd || docKind == XmlDocKindXdr || docKind == XmlDocKindXsl;
}

} // namespace

void CLexaraTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    // The event brings a screen position, while the hit test is made in viewport coordinates. A
    // click beside the items opens no menu.
    CTreeCursor item = HitTest(viewport()->mapFromGlobal(event->globalPos()));
    if (item.IsEmpty())
        return;
    item.Select();
    ShowContextMenu(event->globalPos());
}

QMenu *CLexaraTreeView::BuildContextMenu()
{
    const dom::NodePtr node = m_curItem.GetNode();
    // Type 0 stands for a current item without a node; such a menu is returned below with no model
    // or DTD inserts.
    const treemenu::Target target{node ? int(node->nodeType()) : 0,
                                  GetXMLNodeType(m_curItem.GetParent()) == dom::NODE_DOCUMENT,
                                  hasElementChild(m_curItem)};
    QMenu *menu = treemenu::Build(target, this);
    CLexaraDoc *doc = GetDocument();
    if (!doc || !node)
        return menu;
    // The two sources exclude each other: a schema or stylesheet document takes its inserts from
    // the menu model, and DTD children are looked up for elements in the other kinds of document.
    if (isSchemaKind(doc->GetDocKind())) {
        fw::guarded([&] { treemenu::AddModelInserts(*menu, node, doc->GetMenuModelNode()); });
    } else if (node->nodeType() == dom::NODE_ELEMENT) {
        // A document with a DTD offers the children the DTD allows.
        QStringList names;
        doc->GetAllowedChildElements(node->nodeName(), false, names);
        treemenu::AddDtdInserts(*menu, names);
    }
    return menu;
}

void CLexaraTreeView::ShowContextMenu(const QPoint &globalPos)
{
    // The menu stays alive until this method returns, so the chosen action can still be read while
    // its command runs. Closing the menu without a choice gives null and nothing happens.
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (const QAction *chosen = menu->exec(globalPos))
        RunContextChoice(*chosen);
}

void CLexaraTreeView::RunContextChoice(const QAction &chosen)
{
    // A DTD entry is known by the child name in its property, so this is tested before the
    // action's data is read as a command id.
    if (const QString child = chosen.property(treemenu::DtdChildProperty).toString(); !child.isEmpty()) {
        insertDtdChild(child);
        return;
    }
    const fw::CommandId id = chosen.data().toInt();
    if (id >= ContextInsertElement && id <= ContextLast)
        OnContextCommand(id);
    else
        onCommand(id);
}

void CLexaraTreeView::insertDtdChild(const QString &name)
{
    CTreeCursor parent = m_curItem;
    if (!InsertChildElement(name, parent, 0).IsEmpty())
        markModified();
}

void CLexaraTreeView::OnContextCommand(fw::CommandId id)
{
    switch (id) {
    case ContextInsertElement: OnInsertElement(); break;
    case ContextInsertChild: {
        CTreeCursor parent = m_curItem;
        if (!InsertChildElement(QStringLiteral("newChild"), parent, 1).IsEmpty())
            markModified();
        break;
    }
    case ContextPaste: OnPaste(); break;
    case ContextCopy: OnCopy(); break;
    case ContextCut:
        OnCut();
        markModified();
        break;
    case ContextRename:
        OnRename();
        markModified();
        break;
    case ContextDelete: ConfirmDeleteNode(m_curItem); break;
    default: markModified(); break;
    }
}
