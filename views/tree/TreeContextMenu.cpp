/*
 * Builds the tree's pop-up menu in two stages. Build makes the fixed entries and disables those
 * that do not suit the selected item; then AddModelInserts or AddDtdInserts can put element
 * inserts behind the Insert Child Element entry. That entry is found again by its command id, so
 * the later stage needs no state from the first beyond the menu itself.
 */
#include "views/tree/TreeContextMenu.h"

#include "documents/XmlDocumentCommandIds.h"
#include "views/tree/TreeCommandIds.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QMenu>
#include <QSet>

namespace treemenu {

namespace {

using namespace app::cmd;

struct Entry
{
    fw::CommandId id; // 0: a separator
    const char *text;
};

// The order here is the order on screen. Text after the tab is only displayed in the shortcut
// column by this menu.
const Entry Entries[] = {
    {ContextInsertElement, "Insert &Element (newElement)\tCtrl+E"},
    {ContextInsertChild, "Insert Chi&ld Element (newChild)\tCtrl+L"},
    {0, nullptr},
    {InsertAttribute, "Insert Attri&bute\tCtrl+B"},
    {InsertText, "Insert &Text\tCtrl+T"},
    {InsertComment, "Insert Co&mment\tCtrl+M"},
    {InsertPI, "Insert Process &Instruction\tCtrl+I"},
    {InsertCData, "Insert C&DATA Section\tCtrl+D"},
    {0, nullptr},
    {ContextCut, "Cu&t\tCtrl+X"},
    {ContextCopy, "&Copy\tCtrl+C"},
    {ContextPaste, "&Paste\tCtrl+V"},
    {ContextDelete, "&Delete"},
    {ContextRename, "&Rename"},
    {0, nullptr},
    {MoveUp, "Move &Up\tCtrl+U"},
    {MoveDown, "Move &Down\tCtrl+W"},
};

const QSet<fw::CommandId> LeafInserts{InsertAttribute, InsertText, InsertComment, InsertPI, InsertCData};

// Collects the ids to disable; whatever is not named stays enabled, including everything for an
// unknown node type outside the document level.
QSet<fw::CommandId> greyed(const Target &target)
{
    QSet<fw::CommandId> off;
    if (target.underDocument)
        off << MoveUp << MoveDown;
    switch (target.nodeType) {
    case dom::NODE_ELEMENT:
        // A document has a single root element, so it gets no element sibling and cannot be cut or
        // deleted; attributes and children can still be added.
        if (target.underDocument)
            off << ContextInsertElement << ContextCut << ContextCopy << ContextDelete;
        break;
    case dom::NODE_ATTRIBUTE:
    case dom::NODE_PROCESSING_INSTRUCTION:
        off << ContextInsertElement << ContextInsertChild << MoveUp << MoveDown << ContextPaste;
        off.unite(LeafInserts);
        break;
    case dom::NODE_TEXT:
    case dom::NODE_CDATA_SECTION:
    case dom::NODE_COMMENT:
        // These kinds have no name, so Rename is off; moving stays possible, unlike for
        // attributes.
        off << ContextInsertElement << ContextInsertChild << ContextRename << ContextPaste;
        off.unite(LeafInserts);
        break;
    case dom::NODE_DOCUMENT:
        // Comments and processing instructions may stand beside the root, so their inserts stay
        // enabled.
        off << ContextDelete << ContextCut << ContextCopy << ContextPaste << ContextRename << MoveUp << MoveDown
            << ContextInsertElement << InsertAttribute << InsertText << InsertCData;
        if (target.hasElementItem)
            off << ContextInsertChild;
        break;
    default: break;
    }
    return off;
}

QAction *insertChildEntry(QMenu &menu)
{
    for (QAction *action : menu.actions()) {
        // Separators and DTD inserts carry no data, which reads as 0 and never matches.
        if (action->data().toInt() == ContextInsertChild)
            return action;
    }
    return nullptr;
}

// The action after the Insert Child Element entry, before which inserts go.
QAction *afterInsertChild(QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    const qsizetype at = actions.indexOf(insertChildEntry(menu));
    // Null when the entry is absent or last; insertAction then appends at the end of the menu.
    return at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
}

dom::NodePtr modelEntry(const dom::NodePtr &modelNode, const QString &name)
{
    return HVXmlDom::selectSingleNodeUsingXPATH(modelNode, QStringLiteral("./Element[@name = \"%1\"]").arg(name));
}

} // namespace

QMenu *Build(const Target &target, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QSet<fw::CommandId> off = greyed(target);
    for (const Entry &entry : Entries) {
        if (!entry.id) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(entry.text));
        // Set for each entry because the handler and insertChildEntry both identify actions by it.
        action->setData(entry.id);
        action->setEnabled(!off.contains(entry.id));
    }
    return menu;
}

bool AddModelInserts(QMenu &menu, const dom::NodePtr &node, const dom::NodePtr &modelNode)
{
    if (!insertChildEntry(menu))
        return false;
    // A missing node, model or entry is not a failure: the menu simply gains no inserts.
    const dom::NodePtr entry = node && modelNode ? modelEntry(modelNode, node->baseName()) : dom::NodePtr();
    if (!entry)
        return true;
    for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeName() != QLatin1String("Content"))
            continue;
        QString name;
        HVXmlDom::GetStringAttribute(child, QStringLiteral("name"), name);
        const dom::NodePtr childEntry = modelEntry(modelNode, name);
        // Lies below SchemaInsertFirst, so a child without an entry of its own fails the range
        // test.
        long id = -1;
        if (childEntry)
            HVXmlDom::GetLongAttribute(childEntry, QStringLiteral("menuID"), id);
        if (id < SchemaInsertFirst || id > SchemaInsertLast)
            continue;
        auto *action = new QAction(name, &menu);
        action->setData(int(id));
        // The position is looked up anew each time, so a then b gives the entry, b, a.
        menu.insertAction(afterInsertChild(menu), action);
    }
    return true;
}

void AddDtdInserts(QMenu &menu, const QStringList &names)
{
    // Looked up once, so each name goes before the same action and a then b stays a, b.
    QAction *before = afterInsertChild(menu);
    for (const QString &name : names) {
        // The menu is the parent and deletes the action; insertAction alone does not take
        // ownership.
        auto *action = new QAction(name, &menu);
        action->setProperty(DtdChildProperty, name);
        menu.insertAction(before, action);
    }
}

} // namespace treemenu
