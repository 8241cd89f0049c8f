#include "bench/treeedits.h"

#include "documents/FreedMemory.h"
#include "bench/Timing.h"
#include "bench/windowopen.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/CLexaraView.h"

#include "xmlutil/controls/TreeItemModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// The tree of the document opened as a user opens it.
CLexaraTreeView *openTree(BenchWindows &windows, const QString &path)
{
    fw::Document *document = windows.manager.openDocumentFile(path, false);
    if (!document || !windows.noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(windows.noMessageBoxes.texts().join(u' ')));
        return nullptr;
    }
    return treeOf(document);
}

// The edit with what the shown window does about it: layouts and paints waiting in the queue.
double millisecondsOf(const std::function<void()> &edit)
{
    return bench::seconds([&] {
               edit();
               QCoreApplication::processEvents();
           })
           * 1e3;
}

// The window on screen, so that the tree lays out and paints what it shows.
void showWindowOf(CLexaraTreeView *tree)
{
    tree->window()->resize(1200, 800);
    tree->window()->show();
    QCoreApplication::processEvents();
}

// Runs what the opened window still does while idle (the source view styles its text ahead
// in slices of some 30 ms, which would otherwise land inside the edits' figures) until a turn
// of the event loop finds nothing more to do: milliseconds.
double settle()
{
    QElapsedTimer all;
    all.start();
    for (QElapsedTimer turn; all.elapsed() < 300000;) {
        turn.start();
        QCoreApplication::processEvents();
        if (turn.elapsed() < 2)
            break;
    }
    return double(all.elapsed());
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
    BenchWindows windows;
    CLexaraTreeView *tree = openTree(windows, path);
    if (!tree)
        return 1;
    showWindowOf(tree);
    CTreeCursor root = tree->GetRootItem().GetChild();
    // The root element's children shown anew, as when a user opens it.
    root.Expand(TVE_COLLAPSE);
    const double idle = settle();
    const double expand = millisecondsOf([&] { root.Expand(); });
    // The user opens the last record and selects its last child.
    CTreeCursor record = lastChild(root);
    record.Expand();
    CTreeCursor deep = lastChild(record);
    deep.Select();
    QCoreApplication::processEvents();
    const double insert = millisecondsOf([&] { tree->InsertSiblingElement(QStringLiteral("inserted"), deep); });
    const QString name = QStringLiteral("renamed");
    const double rename = millisecondsOf([&] { tree->OnEndLabelEdit(deep, &name); });
    const double up = millisecondsOf([&] { tree->OnMoveUp(); });
    const double down = millisecondsOf([&] { tree->OnMoveDown(); });
    const double remove = millisecondsOf([&] { tree->OnDeleteNode(); });
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %d %.0f\n", insert, rename, up, down, remove, expand,
                tree->itemModel()->rowCount(root), idle);
    return 0;
}

int deleteLargestBranch(const QString &path)
{
    BenchWindows windows;
    CLexaraTreeView *tree = openTree(windows, path);
    if (!tree)
        return 1;
    showWindowOf(tree);
    CTreeCursor largest = tree->GetRootItem().GetChild().GetChild();
    largest.Select();
    QCoreApplication::processEvents();
    const double before = residentMB();
    const double remove = millisecondsOf([&] {
        tree->OnDeleteNode();
        returnFreedMemory();
    });
    std::printf("%.3f %.1f %.1f\n", remove, before, residentMB());
    return 0;
}
