/*
 * Looks up records by id in three ways on one open document and keeps the fastest of seven turns
 * for each. Within a turn the bare library, the selection function and the dialog get the same
 * query, and the item the dialog selected is checked outside the clock, so a wrong or missing hit
 * ends the process before figures are printed.
 */
#include "bench/xpathfind.h"

#include "documents/CLexaraDoc.h"
#include "bench/Timing.h"
#include "bench/windowopen.h"
#include "tools/find/FindTarget.h"
#include "tools/find/LexaraXPATHFindDlg.h"
#include "views/tree/CLexaraTreeView.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QComboBox>
#include <QCoreApplication>
#include <cstdio>
#include <libxml/xpath.h>

namespace {

void libxml2Query(const dom::DocumentPtr &doc, const QByteArray &expression)
{
    // Creating and freeing the context and the result are part of the measured time.
    xmlXPathContext *context = xmlXPathNewContext(doc->xmlDocument());
    xmlXPathFreeObject(xmlXPathEval(BAD_CAST expression.constData(), context));
    xmlXPathFreeContext(context);
}

} // namespace

int findInTree(const QString &path)
{
    BenchWindows windows;
    auto *document = qobject_cast<CLexaraDoc *>(windows.manager.openDocumentFile(path, false));
    CLexaraTreeView *tree = treeViewOf(document);
    if (!tree)
        qFatal("%s did not open", qPrintable(path));
    const dom::DocumentPtr dom = document->GetDom();
    const auto records = qint64(dom::evaluateNumber(dom, QStringLiteral("count(/records/record)")));
    LexaraXPATHFindDlg dialog({}, [document] { return document; });
    // Start values far above a real measurement, so the first turn replaces them.
    double libxml2 = 1e9, selection = 1e9, findNext = 1e9;
    // Each turn looks for another record, so that the dialog cannot keep its last selection.
    for (int turn = 0; turn < 7; ++turn) {
        // With 1000 records the turns ask for ids 500 to 506, so the file must hold records with
        // these ids.
        const QByteArray id = QByteArray::number(records / 2 + turn);
        const QByteArray query = "//record[@id='" + id + "']";
        const QString text = QString::fromLatin1(query);
        libxml2 = std::min(libxml2, bench::seconds([&] { libxml2Query(dom, query); }));
        selection = std::min(selection, bench::seconds([&] { HVXmlDom::selectNodeSetUsingXPATH(dom, text); }));
        dialog.query()->setEditText(text);
        findNext = std::min(findNext, bench::seconds([&] {
                                dialog.OnFindNext();
                                QCoreApplication::processEvents();
                            }));
        const dom::ElementPtr found(tree->GetSelectedItem().GetNode());
        if (!found || found->getAttribute(QStringLiteral("id")) != QString::fromLatin1(id))
            qFatal("Find Next did not select record %s", id.constData());
    }
    std::printf("%.4f %.4f %.4f\n", libxml2, selection, findNext);
    // A message during the run turns the exit code to 1 even though the figures are already
    // printed.
    return windows.noMessageBoxes.texts().isEmpty() ? 0 : 1;
}
