/*
 * Shows the document's DOM as a tree and keeps the property grid and the text pane on the selected
 * node. Activating the view leads to RebuildTree, which makes the items anew when the content has
 * changed. A selection change runs through OnSelChanged, which commits the edits of the item being
 * left and then shows the new one. m_curItem is the selection, m_prevItem the item whose edits may
 * still be waiting, and m_shownNode the node the panes stand for; ClearTree lets go of them before
 * the items are deleted.
 */
#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/dom/HResult.h"
#include "platform/dom/Progress.h"
#include "platform/framework/ChildFrame.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "views/panes/DTDElementBar.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraView.h"
#include "views/tree/NodeKindImages.h"
#include "views/tree/NodeRowKinds.h"
#include "views/tree/TreeTabViews.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

CLexaraTreeView::CLexaraTreeView(QWidget *parent) : HVXMLDomTreeCtrl(parent)
{
    setObjectName(QStringLiteral("TreeView"));
    setRootIsDecorated(true);
    SetImageList(NodeKindImages(), TVSIL_NORMAL);
    // Drops from other programs are refused; moving items is the tree's own drag.
    setAcceptDrops(false);
}

CLexaraTreeView::~CLexaraTreeView() = default;

CLexaraDoc *CLexaraTreeView::GetDocument() const
{
    return qobject_cast<CLexaraDoc *>(document());
}

CLexaraGridView *CLexaraTreeView::GetGridView() const
{
    return treeTabView<CLexaraGridView>(*this);
}

CLexaraView *CLexaraTreeView::GetTextPane() const
{
    return treeTabView<CLexaraView>(*this);
}

bool CLexaraTreeView::IsShownAsTreeNode(const dom::NodePtr &node) const
{
    if (!node)
        return false;
    const int type = node->nodeType();
    if (type == dom::NODE_ELEMENT)
        return true;
    // Attributes and leaf kinds become items only when the grid does not list them, so a node is
    // not shown in both places.
    return (type == dom::NODE_ATTRIBUTE || IsLeafChildKind(type)) && !IsShownAsGridRow(type);
}

void CLexaraTreeView::RebuildTree()
{
    CLexaraDoc *doc = GetDocument();
    // While the content flag is down the existing items stay, so coming back to the tab is cheap
    // and keeps the selection.
    if (!doc || !doc->IsContentChanged() || !doc->GetDom() || m_bRebuilding)
        return;
    // The flag is restored on each way out, early returns included. It keeps an activation that
    // arrives during the long walk from starting a second rebuild.
    const QScopedValueRollback rebuilding(m_bRebuilding, true);
    fw::guarded([&] {
        const dom::DocumentPtr xml = doc->GetDom();
        if (HVXmlDom::HasParseErrors(xml)) {
            // The old items and the content flag are left alone, so the next activation of the
            // tree tries again.
            activateSourceTabLater();
            return;
        }
        // Edits waiting for a node of this DOM go in before its items go.
        if (m_shownNode && m_shownNode->document() == xml.get())
            CommitNodeChanges(m_prevItem);
        // Comes after the commit, which needs m_prevItem and the grid rows that are dropped here.
        // A node of a DOM that has since been replaced is not committed.
        ClearTree();
        if (!xml->firstChild()) {
            // An empty document counts as built; with the flag still up, each activation would
            // start over.
            doc->SetContentChanged(false);
            return;
        }
        // The items of a big document take a while: the windows stay painted.
        fw::LongWork work(fw::StringTable::text(fw::str::LoadingDocument));
        const dom::ProgressListener progress(work.callback());
        CTreeCursor noParent;
        CXmlDom::WalkTree(xml, 0, *this, noParent, TreeItemKinds());
        const CTreeCursor top = GetRootItem().GetChild();
        if (!top.IsEmpty()) {
            if (const dom::ElementPtr root{top.GetNode()}) {
                // A top element with xmlns="urn:a" sets the schema name to "urn:a"; without the
                // attribute the earlier name stays.
                if (const dom::AttributePtr ns = root->getAttributeNode(QStringLiteral("xmlns")))
                    doc->m_strSchemaName = ns->nodeValue();
            }
            ReadDocType();
        }
        doc->SetContentChanged(false);
        OnExpandAll();
        // ClearTree left both cursors empty; selecting the root brings OnSelChanged into play,
        // which sets them and fills the panes.
        GetRootItem().Select();
        // Once the window has its size: a new window is laid out after its first rebuild.
        QTimer::singleShot(0, this, &CLexaraTreeView::widenToLabels);
    });
}

void CLexaraTreeView::widenToLabels()
{
    // Once per window, with the first items: the user's own width stands after that.
    auto *splitter = qobject_cast<QSplitter *>(parentWidget());
    // A window that is hidden or not yet in its splitter returns before the flag is set, so a
    // later rebuild gets another try.
    if (m_bWidened || !splitter || splitter->count() < 2 || splitter->widget(0) != this || !isVisible())
        return;
    m_bWidened = true;
    QList<int> sizes = splitter->sizes();
    // With panes of 200 and 600 and labels that need 500, the total is 800, wanted is the smaller
    // of 500 and 400, and both panes end at 400. The sum stays the same, and the tree is only ever
    // widened.
    const int total = sizes[0] + sizes[1];
    // The grid and the text pane keep at least half the tab.
    const int wanted =
        std::min(sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(), total / 2);
    if (wanted <= sizes[0])
        return;
    sizes[1] = total - wanted;
    sizes[0] = wanted;
    splitter->setSizes(sizes);
}

void CLexaraTreeView::ClearTree()
{
    // The panes and cursors let go first, so none of them refers to an item while the items are
    // being deleted.
    detachPanes();
    m_curItem = CTreeCursor();
    m_prevItem = CTreeCursor();
    m_foundItems.clear();
    // Starts from the root item, so it has to run while the items still exist.
    MemDeleteAllItems(GetRootItem());
    DeleteAllItems();
}

void CLexaraTreeView::detachPanes()
{
    // With no shown node, RebuildTree skips its commit, so emptied panes cannot be written into a
    // node.
    m_shownNode = dom::NodePtr();
    if (CLexaraGridView *grid = GetGridView()) {
        grid->ClearNodeRows();
        grid->setEnabled(false);
    }
    if (CLexaraView *pane = GetTextPane()) {
        pane->SetDetached(true);
        pane->setEnabled(false);
    }
}

void CLexaraTreeView::activateSourceTabLater()
{
    // The tab moves after the activation that asked for the rebuild has finished, or that
    // activation would take the tree back.
    CLexaraDoc *doc = GetDocument();
    // The document may close before the timer fires; the QPointer is then null and nothing
    // happens.
    QTimer::singleShot(0, this, [doc = QPointer<CLexaraDoc>(doc)] {
        if (doc && doc->GetWindow())
            doc->GetWindow()->ActivateTab(SourceViewTab);
    });
}

void CLexaraTreeView::ReadDocType()
{
    CLexaraDoc *doc = GetDocument();
    const dom::DocumentTypePtr doctype = doc->GetDom()->doctype();
    if (!doctype)
        return;
    doc->m_strDoctypeName = doctype->name();
    const QString system = doctype->systemId();
    // A DOCTYPE named note with system id note.dtd stores both and goes on to open the DTD. One
    // with only an internal subset stores its name and stops here.
    if (system.isEmpty())
        return;
    doc->m_strDtdFile = system;
    OpenDtdDocument();
}

void CLexaraTreeView::OpenDtdDocument()
{
    // The DOCTYPE's DTD opens in a window of its own once, and only as a local file that
    // exists: the name comes from the document's content.
    if (m_bDtdOpened)
        return;
    // Set when the opening is asked for, not when it succeeds, so a DTD that cannot be opened is
    // not tried again at each rebuild.
    m_bDtdOpened = true;
    // Its window opens after the rebuild, which a new window's activation must not cut into.
    QTimer::singleShot(0, this, [doc = QPointer<CLexaraDoc>(GetDocument())] {
        if (doc)
            OpenCompanionDtd(*doc);
    });
}

void CLexaraTreeView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    fw::WaitCursor wait;
    fw::StatusText::show(fw::str::LoadingDocument);
    // The grid and the text pane belong to the same tab, so moving from them back to the tree is
    // no change of tab and must not rebuild the items.
    const bool fromOwnPanes =
        deactivated && deactivated != this && (deactivated == GetGridView() || deactivated == GetTextPane());
    if (!fromOwnPanes && activate && activated == this) {
        // The rebuild itself runs only when the DOM changed since the items were made.
        if (CLexaraDoc *doc = GetDocument()) {
            doc->m_nActiveView = TreeViewTab;
            RebuildTree();
        }
        if (CLexaraGridView *grid = GetGridView()) {
            grid->setUpdatesEnabled(true);
            grid->update();
        }
    }
    // This also runs when the grid or the text pane takes over, since fromOwnPanes is false
    // whenever the tree is the view being left.
    if (!fromOwnPanes && !activate && deactivated == this) {
        if (CDTDElementBar *elements = CDTDElementBar::of(this))
            elements->ResetList();
    }
    fw::StatusText::showIdle();
}

void CLexaraTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    HVXMLDomTreeCtrl::currentChanged(current, previous);
    OnSelChanged();
}

void CLexaraTreeView::focusInEvent(QFocusEvent *event)
{
    HVXMLDomTreeCtrl::focusInEvent(event);
    activateInFrame(*this);
}

void CLexaraTreeView::OnSelChanged()
{
    // A message box of a commit runs a nested loop; a second click must not come in here again.
    if (m_bInSelChange)
        return;
    m_bInSelChange = true;
    fw::guarded([&] {
        // From here until the end m_prevItem still names the old item. The grid's onActivateView
        // relies on that difference to leave the commit to this method.
        m_curItem = GetSelectedItem();
        // Has to happen before ShowNodeProperties, which clears the rows the commit reads.
        if (!m_prevItem.IsEmpty() && !(m_prevItem == m_curItem))
            CommitNodeChanges(m_prevItem);
        // With nothing selected the panes are emptied and disabled, and no item is left to commit
        // later.
        if (m_curItem.IsEmpty()) {
            detachPanes();
            m_prevItem = CTreeCursor();
            return;
        }
        CLexaraGridView *grid = GetGridView();
        // Set before the rows are made, because attribute rows look up their list of names by it.
        // A node without a base name leaves the earlier name in place.
        if (const dom::NodePtr node = m_curItem.GetNode(); grid && node && !node->baseName().isEmpty())
            grid->SetElementName(node->baseName());
        if (CLexaraView *pane = GetTextPane())
            pane->SetDetached(true);
        ShowNodeProperties(m_curItem);
        if (grid) {
            grid->setUpdatesEnabled(true);
            grid->update();
        }
        // Moved on only when the panes show the new item, so edits made from now on are committed
        // to it.
        m_prevItem = m_curItem;
        // The element pane lists the children the DTD allows under the selection.
        if (CDTDElementBar *elements = CDTDElementBar::of(this))
            elements->UpdateList(m_curItem.GetText(), GetDocument());
    });
    // The early return above leaves only the lambda, so the flag comes down in that case too.
    m_bInSelChange = false;
}

long CLexaraTreeView::ShowNodeProperties(CTreeCursor &item)
{
    const dom::NodePtr node = item.GetNode();
    if (!node)
        return E_FAIL;
    return fw::guarded(
        [&]() -> long {
            CLexaraGridView *grid = GetGridView();
            CLexaraView *pane = GetTextPane();
            const int type = node->nodeType();
            // Nodes with attributes or children go to the grid, nodes with a single value to the
            // text pane. The other pane is disabled, so the user can edit in one place only.
            if (type == dom::NODE_ELEMENT || type == dom::NODE_DOCUMENT) {
                m_shownNode = node;
                if (grid) {
                    // The old rows go first, since filling only appends and their origins belong
                    // to another node.
                    grid->ClearNodeRows();
                    FillGridFromElement(node);
                    grid->setEnabled(true);
                }
                if (pane)
                    pane->setEnabled(false);
            } else if (type == dom::NODE_ATTRIBUTE || IsLeafChildKind(type)) {
                m_shownNode = node;
                if (pane) {
                    pane->SetNodeText(node->nodeValue());
                    pane->setEnabled(true);
                }
                if (grid) {
                    grid->ClearNodeRows();
                    grid->setEnabled(false);
                }
            }
            // A kind in neither group leaves m_shownNode and both panes as they were and still
            // counts as success.
            return S_OK;
        },
        long(E_FAIL));
}

long CLexaraTreeView::FillGridFromElement(const dom::NodePtr &node)
{
    CLexaraGridView *grid = GetGridView();
    if (!grid || !node)
        return E_FAIL;
    return fw::guarded(
        [&]() -> long {
            const bool attributeRows = IsShownAsGridRow(dom::NODE_ATTRIBUTE);
            if (attributeRows && node->nodeType() == dom::NODE_ELEMENT) {
                // The root element lists its namespace declarations too; other elements do not.
                const bool isRoot = node->parentNode() && node->parentNode()->nodeType() == dom::NODE_DOCUMENT;
                // Both branches fill the same list, so the rows are made in one way whichever call
                // found the attributes.
                QList<dom::NodePtr> attributes;
                if (isRoot) {
                    dom::NamedNodeMapPtr map;
                    HVXmlDom::getAllAttributes(node, map);
                    for (long i = 0; map && i < map->length(); ++i)
                        attributes << map->item(i);
                } else {
                    dom::SelectionPtr selection;
                    HVXmlDom::getAllAttributes(node, selection);
                    for (long i = 0; selection && i < selection->length(); ++i)
                        attributes << selection->item(i);
                }
                // The trimmed text is also what the row records as filled: a value " a " is
                // remembered as "a", so the trimming alone does not look like an edit.
                for (const dom::NodePtr &attribute : attributes)
                    grid->AddNodeRow(dom::NODE_ATTRIBUTE, attribute->nodeName(), attribute->nodeValue().trimmed(),
                                     attribute);
            }
            for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
                const int type = child->nodeType();
                // Child elements are passed over, and leaf kinds that the tree shows as items are
                // left to it.
                if (IsLeafChildKind(type) && IsShownAsGridRow(type))
                    grid->AddNodeRow(type, child->nodeName(), child->nodeValue().trimmed(), child);
            }
            // An empty attribute row ends the list, ready for typing. It has no origin, so it does
            // not stand for any node yet.
            if (attributeRows)
                grid->InsertNodeRow(dom::NODE_ATTRIBUTE);
            return S_OK;
        },
        long(E_FAIL));
}

void CLexaraTreeView::HighLightDOMNode(const dom::NodePtr &node)
{
    HVXMLDomTreeCtrl::HighLightDOMNode(node);
}
