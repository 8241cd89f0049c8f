/*
 * Times turning a parsed document into tree items and expanding them, with the loading and the
 * control's construction kept outside the clock.
 */
#include "bench/treewalk.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"
#include "xmlutil/controls/TreeItemModel.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int walkIntoTree(const QString &path, bool allKinds)
{
    try {
        dom::DocumentPtr doc;
        HVXmlDom::Load(doc, path);
        HVXMLDomTreeCtrl tree;
        QElapsedTimer timer;
        timer.start();
        CTreeCursor noParent;
        const ShowKinds show{allKinds, allKinds, allKinds, allKinds, allKinds};
        CXmlDom::WalkTree(doc, 0, tree, noParent, show);
        // Opened as the tree tab opens it.
        tree.OnExpandAll();
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("%.3f %zu\n", seconds, tree.itemModel()->itemCount());
        return 0;
    } catch (const HVXException &e) {
        // The figures are printed as the last step, so an HVXException from loading, walking or
        // expanding skips them and gives exit code 1.
        std::fprintf(stderr, "%s\n", qPrintable(e.getMessage()));
        return 1;
    }
}
