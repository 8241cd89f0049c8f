/*
 * Builds and shows the right-click menu of the property grid. CreateContextMenu decides by the
 * node selected in the tree whether there is a menu and which inserts are enabled, and its actions
 * run through onCommand like commands from elsewhere. OnRightClick shows the menu at the mouse
 * position.
 */
#include "views/tree/CLexaraGridView.h"

#include "documents/XmlDocumentCommandIds.h"
#include "platform/framework/Document.h"
#include "platform/framework/Guarded.h"
#include "platform/grid/CGridCtrl.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/NodeRowKinds.h"

#include <QMenu>

namespace {

// Must equal the id registered in the grid's constructor, or the menu entry no longer reaches
// DeleteFocusRow.
constexpr fw::CommandId kDeleteRow = 1164;

struct MenuEntry
{
    fw::CommandId id;
    const char *text;
    int type;
};
// The id does the inserting; the type here only decides whether the entry is enabled, so both must
// name the same kind.
constexpr MenuEntry kInsertEntries[] = {
    {app::cmd::InsertAttribute, "Insert Attri&bute", dom::NODE_ATTRIBUTE},
    {app::cmd::InsertText, "Insert &Text", dom::NODE_TEXT},
    {app::cmd::InsertComment, "Insert Co&mment", dom::NODE_COMMENT},
    {app::cmd::InsertPI, "Insert Process &Instruction", dom::NODE_PROCESSING_INSTRUCTION},
    {app::cmd::InsertCData, "Insert C&DATA Section", dom::NODE_CDATA_SECTION},
};

} // namespace

std::unique_ptr<QMenu> CLexaraGridView::CreateContextMenu()
{
    CLexaraTreeView *tree = GetTreeView();
    const dom::NodePtr selected = tree ? tree->m_curItem.GetNode() : dom::NodePtr();
    const int selectedType = selected ? selected->nodeType() : dom::NODE_INVALID;
    // For these nodes ShowNodeProperties empties and disables the grid, so there are no rows to
    // work on.
    if (selectedType == dom::NODE_TEXT || selectedType == dom::NODE_COMMENT || selectedType == dom::NODE_CDATA_SECTION
        || selectedType == dom::NODE_ATTRIBUTE)
        return nullptr;
    // With any other selection, or none, the inserts all stay enabled.
    const bool branch = selectedType == dom::NODE_ELEMENT || selectedType == dom::NODE_DOCUMENT;
    auto menu = std::make_unique<QMenu>(this);
    for (const MenuEntry &entry : kInsertEntries) {
        QAction *action = menu->addAction(QString::fromLatin1(entry.text));
        // A kind shown as tree items cannot be a row of the grid.
        action->setEnabled(!branch || IsShownAsGridRow(entry.type));
        connect(action, &QAction::triggered, this, [this, id = entry.id] { fw::guarded([&] { onCommand(id); }); });
    }
    menu->addSeparator();
    QAction *deleteRow = menu->addAction(QStringLiteral("Delete &row"));
    connect(deleteRow, &QAction::triggered, this, [this] { fw::guarded([&] { onCommand(kDeleteRow); }); });
    return menu;
}

void CLexaraGridView::OnRightClick(const CCellID &cell, const QPoint &globalPos)
{
    if (std::unique_ptr<QMenu> menu = CreateContextMenu())
        menu->exec(globalPos);
    // The clicked cell gets the focus even when no menu came up.
    m_grid->SetFocusCell(cell);
}
