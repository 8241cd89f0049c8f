/*
 * Fills a tree control from the document's DOM when the tab is activated, provided the document's
 * content-changed flag is set. RebuildTree resets that flag at its end, so switching tabs back and
 * forth keeps the existing items until the flag is set again.
 */
#include "views/TreePlaceholderView.h"

#include "app/documents/CLexaraDoc.h"
#include "app/preferences/CurrentPreferences.h"
#include "app/preferences/LexaraPreferences.h"
#include "platform/framework/Guarded.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"

#include <QLabel>
#include <QVBoxLayout>

TreePlaceholderView::TreePlaceholderView(QWidget *parent) : QWidget(parent), m_tree(new HVXMLDomTreeCtrl(this))
{
    setObjectName(QStringLiteral("TreeView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("The TreeView goes here."), this));
    // The stretch of 1 gives the tree the height that the label does not need.
    layout->addWidget(m_tree, 1);
}

TreePlaceholderView::~TreePlaceholderView() = default;

CLexaraDoc *TreePlaceholderView::xmlDocument() const
{
    return qobject_cast<CLexaraDoc *>(document());
}

void TreePlaceholderView::onActivateView(bool activate, fw::View *, fw::View *)
{
    CLexaraDoc *doc = xmlDocument();
    if (!doc || !activate)
        return;
    doc->m_nActiveView = TreeViewTab;
    RebuildTree();
}

void TreePlaceholderView::RebuildTree()
{
    CLexaraDoc *doc = xmlDocument();
    if (!doc || !doc->IsContentChanged())
        return;
    ClearTree();
    if (const dom::DocumentPtr xml = doc->GetDom(); xml && xml->firstChild()) {
        // A preference that is off shows the node kind as tree items.
        const CLexaraPreferences &preferences = currentPreferences();
        // The values are matched by position, so they must stay in the order of the members of
        // ShowKinds. Each one is inverted: m_bTreeText on gives false here.
        const ShowKinds show{!preferences.m_bTreeAttributes, !preferences.m_bTreeText, !preferences.m_bTreePI,
                             !preferences.m_bTreeComments, !preferences.m_bTreeCDATA};
        fw::guarded([&] {
            CTreeCursor noParent;
            CXmlDom::WalkTree(xml, 0, *m_tree, noParent, show);
        });
    }
    // Also reached when there is no DOM or an empty one; the cleared tree then counts as up to
    // date.
    doc->SetContentChanged(false);
}

void TreePlaceholderView::ClearTree()
{
    // Needs the root item, so it has to run before DeleteAllItems removes it.
    m_tree->MemDeleteAllItems(m_tree->GetRootItem());
    m_tree->DeleteAllItems();
}
