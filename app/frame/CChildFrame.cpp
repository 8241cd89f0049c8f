/*
 * Builds the window of an XML document from view factories and passes tab, tree and source
 * operations on to the views behind its tabs. onCreateClient makes the tab window and its views
 * first and registers the window with the document last, so a call that comes back through the
 * document finds m_tab and the views in place. Operations on the tree or the source text look up
 * the view of a tab and cast it to the interface they need; a view without that interface turns
 * the call into nothing. The document is held weakly and may be destroyed before the window.
 */
#include "app/frame/CChildFrame.h"

#include "app/frame/LexaraMainTab.h"
#include "documents/CLexaraDoc.h"
#include "documents/FreedMemory.h"
#include "documents/XmlTabViews.h"
#include "platform/framework/View.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"

#include <QSplitter>

namespace {

constexpr int kTreeWidth = 200;
constexpr int kGridHeight = 250;

} // namespace

CChildFrame::CChildFrame(XmlFrameViews views, QWidget *parent) : fw::ChildFrame(parent), m_factories(std::move(views))
{}

CChildFrame::~CChildFrame()
{
    // The document may have been given another window since, so its pointer is cleared only while
    // it still leads here.
    if (m_document && m_document->GetWindow() == this)
        m_document->SetWindow(nullptr);
    // The views' hold on the DOM goes with them; a document closed before its window is
    // freed only now.
    delete m_tab;
    returnFreedMemory();
}

// An empty factory, a null view and a view without a widget all come back as null, so callers need
// one test. A usable view is attached to the document here; the caller only has to place its
// widget.
fw::View *CChildFrame::makeView(const XmlFrameViews::Factory &factory, fw::Document *document)
{
    fw::View *view = factory ? factory(document) : nullptr;
    if (view && view->widget() && document)
        document->addView(view);
    return view && view->widget() ? view : nullptr;
}

// All three views are made before the first splitter, so a missing one returns with no half-built
// splitter left over. The tree view also goes out through the reference, because the caller makes
// it the active view.
QSplitter *CChildFrame::createTreeSplitter(fw::Document *document, fw::View *&tree)
{
    tree = makeView(m_factories.tree, document);
    fw::View *grid = makeView(m_factories.grid, document);
    fw::View *textPane = makeView(m_factories.textPane, document);
    if (!tree || !grid || !textPane)
        return nullptr;
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("TreeViewSplitter"));
    auto *right = new QSplitter(Qt::Vertical, splitter);
    splitter->addWidget(tree->widget());
    splitter->addWidget(right);
    right->addWidget(grid->widget());
    right->addWidget(textPane->widget());
    // QSplitter treats these sizes as shares when they do not add up to its real size: at 1200
    // pixels the tree gets about 200, at 600 about 100, as far as minimum sizes allow.
    splitter->setSizes({kTreeWidth, 1000});
    right->setSizes({kGridHeight, 1000});
    // Index 1 is the pane added second, so room gained by a later resize goes mainly to the right
    // side and, below, to the text pane.
    splitter->setStretchFactor(1, 1);
    right->setStretchFactor(1, 1);
    return splitter;
}

bool CChildFrame::onCreateClient(const CreateContext &context)
{
    m_tab = new LexaraMainTab;
    m_tab->setObjectName(QStringLiteral("LexaraMainTab"));
    setWidget(m_tab);
    fw::Document *document = context.document;
    fw::View *treeView = nullptr;
    QSplitter *treeTab = createTreeSplitter(document, treeView);
    if (!treeTab)
        return false;
    m_tab->AddViewTab(QStringLiteral("TreeView"), treeTab, treeView);
    // This list, after the tree tab, and the shown array below follow one order: tree, source,
    // preview, schema, DTD. A new tab needs the same place in both, and kTabCount raised.
    const std::pair<const char *, XmlFrameViews::Factory *> others[] = {
        {"SourceView", &m_factories.source},
        {"PreView", &m_factories.preview},
        {"SchemaView", &m_factories.schema},
        {"DTDView", &m_factories.dtd},
    };
    for (const auto &[label, factory] : others) {
        fw::View *view = makeView(*factory, document);
        if (!view)
            return false;
        m_tab->AddViewTab(QString::fromLatin1(label), view->widget(), view);
    }
    // Set only after the tabs are in, so adding them does not change the active view through this
    // handler.
    m_tab->setSwitchedHandler([this](fw::View *view) { setActiveView(view, true); });
    setActiveView(treeView, false);
    ActivateTab(TreeViewTab);
    const CLexaraPreferences &preferences = currentPreferences();
    const bool shown[kTabCount] = {preferences.m_bShowTreeView, preferences.m_bShowSourceView,
                                   preferences.m_bShowPreview, preferences.m_bShowSchemaView,
                                   preferences.m_bShowDTDView};
    // Runs after the tree tab was activated, so when the preferences hide the tree, it is the
    // activated tab that gets hidden.
    for (int i = 0; i < kTabCount; ++i)
        ShowTab(i, shown[i]);
    // Any other kind of document, or none, gives null here; the window then works unregistered and
    // initialUpdateFrame skips the load error.
    m_document = qobject_cast<CLexaraDoc *>(document);
    if (m_document)
        m_document->SetWindow(this);
    return true;
}

void CChildFrame::SetTabLabel(int index, const QString &label)
{
    if (isTabIndex(index))
        m_tab->SetTabLabel(index, label);
}

QString CChildFrame::GetTabLabel(int index) const
{
    return isTabIndex(index) ? m_tab->GetTabLabel(index) : QString();
}

bool CChildFrame::IsTabVisible(int index) const
{
    return isTabIndex(index) && m_tab->IsTabVisible(index);
}

void CChildFrame::ActivateTab(int index)
{
    if (isTabIndex(index))
        m_tab->ActivateTab(index);
}

void CChildFrame::ActivateTabDiscarding(int index)
{
    if (isTabIndex(index))
        m_tab->ActivateTabDiscarding(index);
}

void CChildFrame::ShowTab(int index, bool show)
{
    if (isTabIndex(index))
        m_tab->ShowTab(index, show);
}

int CChildFrame::GetActiveTab() const
{
    return m_tab->GetActiveTab();
}

// The index is not range-checked here, so pass only tab constants. The result is null when the
// tab's view does not implement Interface.
template <class Interface>
Interface *CChildFrame::tabView(int index) const
{
    return dynamic_cast<Interface *>(m_tab->GetTabView(index));
}

void CChildFrame::RebuildTree()
{
    if (auto *tree = tabView<XmlTreeEditView>(TreeViewTab))
        tree->RebuildTree();
}

void CChildFrame::ClearTree()
{
    if (auto *tree = tabView<XmlTreeEditView>(TreeViewTab))
        tree->ClearTree();
}

long CChildFrame::CommitNodeChanges()
{
    auto *tree = tabView<XmlTreeEditView>(TreeViewTab);
    // 0 also stands for a tree tab whose view cannot be edited through XmlTreeEditView.
    return tree ? tree->CommitNodeChanges() : 0;
}

void CChildFrame::initialUpdateFrame(bool makeVisible)
{
    // The base call has to come first: the error is shown in the source text, which must be filled
    // by then.
    fw::ChildFrame::initialUpdateFrame(makeVisible);
    if (m_document)
        m_document->ShowLoadErrorInSource();
}

void CChildFrame::GoToErrorLine(int line, int linePos)
{
    if (auto *source = tabView<XmlSourceTextView>(SourceViewTab))
        source->GoToErrorLine(line, linePos);
}
