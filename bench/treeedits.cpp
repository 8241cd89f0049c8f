#include "bench/treeedits.h"

#include "app/documents/FreedMemory.h"
#include "bench/Timing.h"
#include "bench/windowopen.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/CLexaraView.h"

#include <cstdio>
#include <functional>

namespace {

CLexaraTreeView *treeOf(fw::Document *document)
{
    for (fw::View *view : document ? document->views() : QList<fw::View *>()) {
        if (auto *tree = dynamic_cast<CLexaraTreeView *>(view))
            return tree;
    }
    std::fprintf(stderr, "the window has no tree view\n");
    return nullptr;
}

// The program's views, with the TreeView tab's own.
XmlFrameViews treeTabViews()
{
    XmlFrameViews views = XmlFrameViews::placeholders();
    views.tree = fw::DocTemplate::viewFactory<CLexaraTreeView>();
    views.grid = fw::DocTemplate::viewFactory<CLexaraGridView>();
    views.textPane = fw::DocTemplate::viewFactory<CLexaraView>();
    return views;
}

double millisecondsOf(const std::function<void()> &edit)
{
    return bench::seconds(edit) * 1e3;
}

CTreeCursor lastChild(CTreeCursor item)
{
    CTreeCursor last;
    for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
        last = child;
    return last;
}

} // namespace

int editDeepInTree(const QString &path)
{
    XmlWindowSession session(treeTabViews());
    CLexaraTreeView *tree = treeOf(session.open(path));
    if (!tree)
        return 1;
    const CTreeCursor root = tree->GetRootItem().GetChild();
    CTreeCursor deep = lastChild(lastChild(root));
    deep.Select();
    const double insert = millisecondsOf([&] { tree->InsertSiblingElement(QStringLiteral("inserted"), deep); });
    const QString name = QStringLiteral("renamed");
    const double rename = millisecondsOf([&] { tree->OnEndLabelEdit(deep, &name); });
    const double up = millisecondsOf([&] { tree->OnMoveUp(); });
    const double down = millisecondsOf([&] { tree->OnMoveDown(); });
    const double remove = millisecondsOf([&] { tree->OnDeleteNode(); });
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", insert, rename, up, down, remove);
    return 0;
}

int deleteLargestBranch(const QString &path)
{
    XmlWindowSession session(treeTabViews());
    CLexaraTreeView *tree = treeOf(session.open(path));
    if (!tree)
        return 1;
    CTreeCursor largest = tree->GetRootItem().GetChild().GetChild();
    largest.Select();
    const double before = residentMB();
    const double remove = millisecondsOf([&] {
        tree->OnDeleteNode();
        returnFreedMemory();
    });
    std::printf("%.3f %.1f %.1f\n", remove, before, residentMB());
    return 0;
}
