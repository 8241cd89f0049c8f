#include "bench/treeselect.h"

#include "bench/windowopen.h"
#include "platform/framework/Document.h"
#include "views/tree/CLexaraTreeView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <cstdio>
#include <functional>

namespace {

void write(const QString &path, const std::function<void(QFile &)> &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    body(file);
}

QString manyAttributes(const QString &beside)
{
    const QString path = beside + QStringLiteral(".attributes.xml");
    write(path, [](QFile &file) {
        QByteArray xml = "<r><e";
        for (int i = 0; i < 10000; ++i)
            xml += " a" + QByteArray::number(i) + "=\"value " + QByteArray::number(i) + "\"";
        file.write(xml + "/></r>\n");
    });
    return path;
}

// The parser refuses text nodes over 10 MB, so the big text is put in through the DOM: an element
// holding one short text that then grows to 50 MB in lines of 76 characters.
QString smallText(const QString &beside)
{
    const QString path = beside + QStringLiteral(".text.xml");
    write(path, [](QFile &file) { file.write("<r><t>x</t></r>\n"); });
    return path;
}

// The element "t" of the document, its text grown to 50 MB.
CTreeCursor grownText(CTreeCursor root)
{
    const CTreeCursor t = root.GetChild().GetChild();
    const QString line = QString(75, u'x') + u'\n';
    t.GetNode()->firstChild()->setNodeValue(line.repeated(50 * 1024 * 1024 / line.size()));
    return t;
}

CLexaraTreeView *treeOf(fw::Document *document)
{
    for (fw::View *view : document->views()) {
        if (auto *tree = dynamic_cast<CLexaraTreeView *>(view))
            return tree;
    }
    return nullptr;
}

// The last descendant: the last child of the last child, down to a leaf item.
CTreeCursor deepestLast(CTreeCursor item)
{
    for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = item.GetChild()) {
        item = child;
        while (!item.GetNextSibling().IsEmpty())
            item = item.GetNextSibling();
    }
    return item;
}

// Opens the file, selects the item, shows the result; the seconds of the selection.
double timeSelection(fw::DocManager &manager, const QString &path, const std::function<CTreeCursor(CTreeCursor)> &pick)
{
    fw::Document *document = manager.openDocumentFile(path, false);
    CLexaraTreeView *tree = document ? treeOf(document) : nullptr;
    if (!tree)
        qFatal("%s did not open", qPrintable(path));
    CTreeCursor item = pick(tree->GetRootItem());
    QElapsedTimer timer;
    timer.start();
    item.Select();
    QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    manager.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

} // namespace

int selectInTree(const QString &path)
{
    const QString attributes = manyAttributes(path);
    const QString text = smallText(path);
    BenchWindows windows;
    fw::DocManager &manager = windows.manager;
    const auto firstElement = [](CTreeCursor root) { return root.GetChild().GetChild(); };
    const double deep = timeSelection(manager, path, deepestLast);
    const double manyRows = timeSelection(manager, attributes, firstElement);
    const double textRow = timeSelection(manager, text, grownText);
    windows.preferences.m_bTreeText = false;
    const double textPane = timeSelection(manager, text, [](CTreeCursor root) { return grownText(root).GetChild(); });
    std::printf("%.4f %.4f %.4f %.4f\n", deep, manyRows, textRow, textPane);
    QFile::remove(attributes);
    QFile::remove(text);
    if (!windows.noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(windows.noMessageBoxes.texts().join(u'\n')));
        return 1;
    }
    return 0;
}
