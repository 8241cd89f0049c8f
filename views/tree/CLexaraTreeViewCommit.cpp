/*
 * Writes what was typed in the grid or the text pane into the DOM, and creates new child nodes
 * with their tree items. A commit goes ahead only if the item's node is m_shownNode; elements and
 * documents then take their changes from the grid rows, other nodes from the text pane. Grid rows
 * and CreateChildNode share the same helpers to check, make and place a node, so both follow the
 * same rules. InsertChildElement makes its element directly and appends it last.
 */
#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/dom/HResult.h"
#include "platform/dom/NamespaceScope.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraView.h"
#include "views/tree/NodeRowKinds.h"
#include "views/tree/NodeValueRules.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/dom/TypedName.h"

namespace {

// A text pane holding this namespace never writes it into the node.
const QString kXsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Decides which pane holds a node's edits: the grid for these two kinds, the text pane for the
// rest.
bool isBranchNode(const dom::NodePtr &node)
{
    return node->nodeType() == dom::NODE_ELEMENT || node->nodeType() == dom::NODE_DOCUMENT;
}

// The problem that keeps a row out of the DOM, empty when it may go in.
QString rowProblem(const CGridRowItem &row)
{
    // Names are checked for these two kinds only, values for every kind; a bad name is reported
    // before a bad value.
    const bool named = row.GetType() == dom::NODE_ATTRIBUTE || row.GetType() == dom::NODE_PROCESSING_INSTRUCTION;
    if (named) {
        if (const QString problem = NodeNameProblem(row.GetName()); !problem.isEmpty())
            return problem;
    }
    return NodeValueProblem(row.GetType(), row.GetName(), row.GetValue());
}

// The node of a row that goes below parent, not yet placed. A prefixed attribute name takes the
// namespace its prefix is bound to there; a prefix bound nowhere is refused with its reason.
dom::NodePtr makeRowNode(const dom::NodePtr &parent, const CGridRowItem &row)
{
    const dom::DocumentPtr doc = HVXmlDom::GetOwnerDocument(parent);
    switch (row.GetType()) {
    case dom::NODE_ATTRIBUTE: {
        const dom::AttributePtr attribute =
            typedName([&] { return dom::createAttributeOn(parent, row.GetName()); });
        attribute->setNodeValue(row.GetValue());
        return attribute;
    }
    case dom::NODE_PROCESSING_INSTRUCTION: return doc->createProcessingInstruction(row.GetName(), row.GetValue());
    default: {
        const dom::NodePtr node =
            HVXmlDom::CreateDOMNode(doc, static_cast<dom::NodeType>(row.GetType()), row.GetName());
        // An element has no node value in the DOM, so the row's value is not written for it.
        if (node && node->nodeType() != dom::NODE_ELEMENT)
            node->setNodeValue(row.GetValue());
        return node;
    }
    }
}

// Attributes go on the element; an XML declaration goes first; any other node before the first
// child element, so leaf rows stand in front of the element children.
void placeRowNode(const dom::NodePtr &parent, const dom::NodePtr &node)
{
    // setAttributeNode replaces an attribute of the same name, which is why UpdateElementFromGrid
    // asks nameTaken first.
    if (node->nodeType() == dom::NODE_ATTRIBUTE) {
        dom::ElementPtr(parent)->setAttributeNode(dom::AttributePtr(node));
        return;
    }
    // XML allows the declaration only at the very start. In an empty parent firstChild is null and
    // the node is simply appended.
    if (node->nodeType() == dom::NODE_PROCESSING_INSTRUCTION && node->nodeName() == QLatin1String("xml")) {
        parent->insertBefore(node, parent->firstChild());
        return;
    }
    // With the children text, a, b, a new comment lands between the text and a. Without a child
    // element the reference is null and the node goes last.
    parent->insertBefore(node, HVXmlDom::GetFirstChildElement(parent));
}

void removeRowNode(const dom::NodePtr &owner, const dom::NodePtr &node)
{
    // An attribute has no parent node in the DOM and must be removed through its element. Other
    // nodes are removed through their own parent, and one already detached is left alone.
    if (node->nodeType() == dom::NODE_ATTRIBUTE) {
        if (const dom::ElementPtr element{owner})
            element->removeAttributeNode(dom::AttributePtr(node));
    } else if (const dom::NodePtr parent = node->parentNode()) {
        parent->removeChild(node);
    }
}

// Another attribute of the element already has the name.
bool nameTaken(const dom::NodePtr &owner, const QString &name, const dom::NodePtr &except)
{
    const dom::ElementPtr element{owner};
    if (!element)
        return false;
    const dom::AttributePtr existing = element->getAttributeNode(name);
    // The row's own attribute does not count as a clash. For a new row except is null, so an
    // existing attribute of that name always does.
    return existing && !(dom::NodePtr(existing) == except);
}

} // namespace

long CLexaraTreeView::CommitNodeChanges()
{
    return CommitNodeChanges(m_prevItem);
}

// Returns 0 whether edits were written, refused or absent, so callers cannot learn the outcome
// from it.
long CLexaraTreeView::CommitNodeChanges(CTreeCursor &item)
{
    fw::guarded([&] {
        const dom::NodePtr node = item.GetNode();
        // The grid and the pane hold edits of the node they were filled from and of no other.
        if (!node || !(node == m_shownNode))
            return;
        if (isBranchNode(node))
            UpdateElementFromGrid(item);
        else
            commitTextPane(node);
    });
    return 0;
}

void CLexaraTreeView::commitTextPane(const dom::NodePtr &node)
{
    CLexaraView *pane = GetTextPane();
    if (!pane || !pane->IsEdited())
        return;
    const QString text = pane->GetNodeText();
    if (text == kXsdNamespace)
        return;
    // Refused text is reported and stays in the pane; the node keeps its old value and AcceptText
    // is not reached.
    if (const QString problem = NodeValueProblem(node->nodeType(), node->nodeName(), text); !problem.isEmpty()) {
        fw::Prompt::show(problem);
        return;
    }
    node->setNodeValue(text);
    pane->AcceptText();
}

// Applies removed rows first, then goes through the remaining ones. An unchanged row is skipped, a
// changed value is set on the existing node, and a changed name or kind replaces the node.
long CLexaraTreeView::UpdateElementFromGrid(CTreeCursor &item)
{
    CLexaraGridView *grid = GetGridView();
    const dom::NodePtr node = item.GetNode();
    if (!grid || !node)
        return E_FAIL;
    if (!(node == m_shownNode))
        return S_OK;
    // Ends the cell edit before any row is read, so the rows are not read in the middle of it.
    grid->EndEdit();
    grid->setUpdatesEnabled(false);
    // Done before the rows: if the attribute id was deleted and a new row id added, nameTaken
    // would otherwise still find the old one and refuse the new.
    for (const dom::NodePtr &gone : grid->TakeRemovedOrigins())
        fw::guarded([&] { removeRowNode(node, gone); });
    for (int i = 0; i < grid->GetNodeRowCount(); ++i) {
        CGridRowItem row;
        grid->GetNodeRow(i, row);
        const dom::NodePtr origin = grid->GetRowOrigin(i);
        // Untouched rows keep their nodes as they are; so does a row whose kind is no longer
        // offered (the settings changed since it was filled).
        if ((origin && row == grid->GetRowAsFilled(i)) || row.GetType() == 0)
            continue;
        // A new attribute or processing instruction without a name is passed over without a
        // message. Kinds that need no name, such as text, go on.
        if (!origin && row.GetName().isEmpty()
            && (row.GetType() == dom::NODE_ATTRIBUTE || row.GetType() == dom::NODE_PROCESSING_INSTRUCTION))
            continue;
        // Each row has its own guard and leaves it by return, so a refused row does not keep the
        // following rows from being written.
        fw::guarded([&] {
            if (const QString problem = rowProblem(row); !problem.isEmpty()) {
                fw::Prompt::show(problem);
                return;
            }
            const CGridRowItem filled = grid->GetRowAsFilled(i);
            // Only the value differs, so the node itself is kept along with its place.
            if (origin && row.GetType() == filled.GetType() && row.GetName() == filled.GetName()) {
                origin->setNodeValue(row.GetValue());
                grid->SetRowOrigin(i, origin);
                return;
            }
            // Renaming a to b while the element also has b is refused; placing the new attribute
            // would overwrite the other one.
            if (row.GetType() == dom::NODE_ATTRIBUTE && nameTaken(node, row.GetName(), origin)) {
                fw::Prompt::show(QStringLiteral("The element already has an attribute \"%1\".").arg(row.GetName()));
                return;
            }
            const dom::NodePtr created = makeRowNode(node, row);
            if (!created)
                return;
            // A leaf changed into another leaf kind takes the old node's exact place, so the old
            // node must still be in the tree here.
            if (origin && IsLeafChildKind(row.GetType()) && IsLeafChildKind(filled.GetType()))
                origin->parentNode()->insertBefore(created, origin);
            else
                placeRowNode(node, created);
            // Removed only after the replacement is in place; if making the new node fails, the
            // old one is still there.
            if (origin)
                removeRowNode(node, origin);
            // Ties the row to the new node. Without this the next commit would see a new row as
            // still unmade, or work on a node already removed.
            grid->SetRowOrigin(i, created);
        });
    }
    grid->setUpdatesEnabled(true);
    return S_OK;
}

// An empty result does not mean that nothing was made: the node is also created when addItem is 0
// or its kind is not shown in the tree.
CTreeCursor CLexaraTreeView::CreateChildNode(const QString &name, const QString &value, int kind, CTreeCursor &parent,
                                             int addItem)
{
    return fw::guarded(
        [&]() -> CTreeCursor {
            const dom::NodePtr parentNode = parent.GetNode();
            if (!parentNode)
                return {};
            const dom::NodePtr created = createChildNodeOf(parentNode, name, value, kind);
            if (!created || !addItem || !IsShownAsTreeNode(created))
                return {};
            // The node need not be the last child: its item goes where the DOM has it.
            return startEditing(InsertXMLItemInPlace(created, parent), parent, true);
        },
        CTreeCursor());
}

dom::NodePtr CLexaraTreeView::createChildNodeOf(const dom::NodePtr &parent, const QString &name, const QString &value,
                                                int kind)
{
    // Packed as a grid row so that the checks and the making are the same as for rows typed in the
    // grid.
    CGridRowItem row;
    row.SetType(kind);
    row.SetName(name);
    row.SetValue(value);
    const bool named = kind == dom::NODE_ATTRIBUTE || kind == dom::NODE_PROCESSING_INSTRUCTION;
    // A missing name, or an attribute on something other than an element, gives null without a
    // message; a bad name or value is reported.
    if (named && name.isEmpty())
        return {};
    if (kind == dom::NODE_ATTRIBUTE && parent->nodeType() != dom::NODE_ELEMENT)
        return {};
    if (const QString problem = rowProblem(row); !problem.isEmpty()) {
        fw::Prompt::show(problem);
        return {};
    }
    const dom::NodePtr created = makeRowNode(parent, row);
    if (created)
        placeRowNode(parent, created);
    return created;
}

// Makes only the item, as the last child of parent. Placing the node in the DOM is the caller's
// part, as InsertChildElement does before calling this.
CTreeCursor CLexaraTreeView::AddNodeItem(const dom::NodePtr &node, CTreeCursor &parent, bool edit)
{
    CTreeCursor noSibling;
    return startEditing(InsertXMLItem(node, parent, noSibling, LastChild), parent, edit);
}

CTreeCursor CLexaraTreeView::startEditing(CTreeCursor item, CTreeCursor &parent, bool edit)
{
    // Selected first: a selection change would end the label edit.
    if (edit && !item.IsEmpty()) {
        parent.Expand();
        item.Select();
        item.EditLabel();
    }
    return item;
}

CTreeCursor CLexaraTreeView::InsertChildElement(const QString &name, CTreeCursor &parent, int edit)
{
    return fw::guarded(
        [&]() -> CTreeCursor {
            const dom::NodePtr parentNode = parent.GetNode();
            CLexaraDoc *doc = GetDocument();
            if (!parentNode || !doc || !doc->GetDom())
                return {};
            // Created before anything is attached, so a name that cannot be used leaves the parent
            // unchanged.
            const dom::ElementPtr element = typedName([&] { return dom::createElementAt(parentNode, name); });
            parentNode->appendChild(element);
            // The element was appended last, so an item in last place matches the DOM. Editing is
            // left off here because the parent is expanded below in either case.
            CTreeCursor item = AddNodeItem(element, parent, false);
            parent.Expand();
            if (edit && !item.IsEmpty()) {
                item.Select();
                item.EditLabel();
            }
            return item;
        },
        CTreeCursor());
}
