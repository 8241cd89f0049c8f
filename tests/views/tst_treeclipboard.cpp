/*
 * Checks how tree branches are cut, copied, pasted and dragged, within one document, between two,
 * and to and from the system clipboard. A test builds a TreeTab from a short XML text, runs
 * commands on items named by path, and compares three things that must agree: the DOM's XML, the
 * outline of the tree's items and the modified flag. Cut and Copy only mark a source; the paste
 * does the work, so a refused paste leaves both sides as they were. The system clipboard is shared
 * by the whole process and is therefore cleared before each test.
 */
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StringTable.h"
#include "tests/support/TestMain.h"
#include "tests/views/TreeTabFixture.h"
#include "views/tree/ClipboardNodes.h"
#include "views/tree/NodeKindImages.h"
#include "xmlutil/dom/HVXException.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

namespace {

// Each node's XML, joined by "|".
QString outline(const dom::NodePtr &parent)
{
    // The separator makes the borders between nodes visible: "<a/>|<b/>" is two nodes, while a
    // single text node shows without a bar.
    QStringList parts;
    for (dom::NodePtr child = parent->firstChild(); child; child = child->nextSibling())
        parts << child->xml();
    return parts.join(QLatin1Char('|'));
}

const QByteArray kNest = "<r><a><x/></a><b/></r>";

// Expected messages are looked up by number, so rewording a string does not break a test. In the
// rows here a refused paste gives 130 and a refused drop 135.
QString text(int id)
{
    return fw::StringTable::text(id);
}

// Selects the item and runs the view's Cut ("cut"), Copy ("copy") or Paste ("paste").
void run(TreeTab &tab, const QString &path, const QString &command)
{
    // An empty path selects the document's own item, above the root element. The selection is the
    // source for Cut and Copy and the target for Paste.
    tab.select(path);
    if (command == "cut")
        tab.tree->OnCut();
    else if (command == "copy")
        tab.tree->OnCopy();
    else
        tab.tree->OnPaste();
}

} // namespace

class TestTreeClipboard : public QObject
{
    Q_OBJECT

private slots:
    void textFromOtherPrograms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nodes"); // empty: refused
        QTest::newRow("one element") << "<a x=\"1\"><b/></a>" << "<a x=\"1\"><b/></a>";
        // The declaration and the document type belong to a document and cannot stand inside an
        // element, so only the root element comes through.
        QTest::newRow("a whole document, prolog left out")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a/>" << "<a/>";
        // The line break between the first two nodes is dropped and does not become a text node,
        // although words on their own do, as in the next row.
        QTest::newRow("a run of content") << "<a/>\n<!--c--><?pi d?><b/>" << "<a/>|<!--c-->|<?pi d?>|<b/>";
        QTest::newRow("plain words are text") << "two words" << "two words";
        QTest::newRow("unclosed element") << "<a>" << "";
        // Text is parsed as XML content and not escaped first, so even plain prose is refused when
        // it holds a character that needs escaping.
        QTest::newRow("bare ampersand") << "a & b" << "";
    }

    void textFromOtherPrograms()
    {
        QFETCH(QString, text);
        QFETCH(QString, nodes);
        const dom::DocumentPtr target = dom::Document::create();
        // Both outcomes are checked for every row. A refused row that parses fails on the outline,
        // which is then compared with nothing, and a good row that throws fails in the handler,
        // showing the parser's message.
        try {
            const dom::DocumentFragmentPtr fragment = NodesFromClipboardText(target, text);
            QCOMPARE(outline(fragment), nodes);
            // The nodes must already belong to the target document, which is what allows them to
            // be inserted there.
            QCOMPARE(fragment->firstChild()->ownerDocument(), target);
        } catch (const HVXException &e) {
            QVERIFY2(nodes.isEmpty(), qPrintable(e.getMessage()));
            QVERIFY(e.getMessage().startsWith(QStringLiteral("The clipboard text is not well-formed XML:\n")));
            // That word occurs in none of the pasted texts, so a user could not make sense of it
            // in the message.
            QVERIFY(!e.getMessage().contains(QStringLiteral("lexara-clipboard")));
        }
    }

    // Qt Test calls this before every test and every data row. Without it, text left by an earlier
    // copy could be pasted by a test that expects nothing to paste.
    void init() { QGuiApplication::clipboard()->clear(); }

    // A copy stays pending: two pastes give two copies and keep the source; a cut moves.
    void copyAndCut()
    {
        TreeTab tab("<r><a/><b/><c/></r>");
        run(tab, "r/c", "copy");
        run(tab, "r/a", "paste");
        run(tab, "r/b", "paste");
        QCOMPARE(tab.xml(), QStringLiteral("<r><a><c/></a><b><c/></b><c/></r>"));
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(a(c),b(c),c))"));
        QVERIFY(tab.doc.isModified());
        // By now a holds its own copy of c. The cut takes the branch as it stands, and the paste
        // puts it behind the c that b already has.
        run(tab, "r/a", "cut");
        run(tab, "r/b", "paste");
        QCOMPARE(tab.xml(), QStringLiteral("<r><b><c/><a><c/></a></b><c/></r>"));
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(b(c,a(c)),c))"));
        // The same value is found in labelTextWhileEditing, where nothing was cut or copied: after
        // its paste a cut is used up, unlike a copy.
        QCOMPARE(tab.tree->m_nTransferMode, 2);
    }

    void refusedPastes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // The first two rows ask for something that would change nothing and are passed over
        // silently. The last two ask for something impossible and get a message.
        QTest::newRow("cut under its own parent") << "cut" << "r/a/x" << "r/a" << "";
        QTest::newRow("onto itself") << "copy" << "r/a" << "r/a" << "";
        QTest::newRow("cut into its own subtree") << "cut" << "r/a" << "r/a/x" << text(130);
        QTest::newRow("a second root") << "copy" << "r/b" << "" << text(130);
    }

    void refusedPastes()
    {
        QFETCH(QString, command);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, message);
        TreeTab tab(kNest);
        run(tab, source, command);
        // Created after the cut or copy, so the recorded messages come from the paste alone.
        fw::PromptScript prompts;
        run(tab, target, "paste");
        QCOMPARE(tab.xml(), QString::fromLatin1(kNest));
        QVERIFY(!tab.doc.isModified());
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A cut waiting to be pasted keeps its look.
        int image = 0, selected = 0;
        tab.item(source).GetImage(image, selected);
        // An element's image index is its node type, plus 8 while it waits as a cut. The refused
        // paste must not clear that mark, as the cut can still be pasted elsewhere.
        QCOMPARE(image, command == "cut" ? dom::NODE_ELEMENT + 8 : dom::NODE_ELEMENT);
    }

    void pasteUnderAnAttributeIsRefused()
    {
        // Attributes are shown as tree items here; otherwise there would be no item at r/a/id to
        // select.
        TreeTab tab("<r><a id=\"1\"/><b/></r>", TreeTab::Kinds::asItems("A"));
        run(tab, "r/b", "copy");
        fw::PromptScript prompts;
        run(tab, "r/a/id", "paste");
        QCOMPARE(prompts.texts(), QStringList{text(130)});
        QCOMPARE(tab.xml(), QStringLiteral("<r><a id=\"1\"/><b/></r>"));
    }

    void pasteWithNothingCutOrCopied()
    {
        TreeTab tab(kNest);
        fw::PromptScript prompts;
        run(tab, "r/b", "paste");
        QCOMPARE(tab.xml(), QString::fromLatin1(kNest));
        QVERIFY(prompts.texts().isEmpty());
        QVERIFY(!tab.doc.isModified());
    }

    // A copy in one document pastes a copy into the other; a cut moves the branch out of the
    // first document, and both are then modified.
    void betweenDocuments()
    {
        TreeTab from("<r><a k=\"1\"><x/></a></r>");
        TreeTab to("<s><t/></s>", {}, QStringLiteral("other.xml"));
        run(from, "r/a", "copy");
        run(to, "s/t", "paste");
        QCOMPARE(to.xml(), QStringLiteral("<s><t><a k=\"1\"><x/></a></t></s>"));
        QCOMPARE(to.outline(), QStringLiteral("#document(s(t(a(x))))"));
        // The pasted branch has to be owned by the receiving document, not merely look the same in
        // its XML.
        QCOMPARE(to.item("s/t/a").GetNode()->ownerDocument(), to.doc.GetDom());
        QVERIFY(!from.doc.isModified());
        run(from, "r/a", "cut");
        run(to, "s", "paste");
        QCOMPARE(to.xml(), QStringLiteral("<s><t><a k=\"1\"><x/></a></t><a k=\"1\"><x/></a></s>"));
        // Pasting the cut in the other window takes the branch out of this one, both from the DOM
        // and from the tree, though no command ran here.
        QCOMPARE(from.xml(), QStringLiteral("<r/>"));
        QCOMPARE(from.outline(), QStringLiteral("#document(r)"));
        QVERIFY(from.doc.isModified());
        QVERIFY(to.doc.isModified());
    }

    // The system clipboard carries the copied node's XML; text from another program pastes as
    // nodes when it parses, and is refused with the parser's reason when it does not.
    void systemClipboard()
    {
        TreeTab tab("<r><a x=\"1\"/><b/></r>");
        run(tab, "r/a", "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<a x=\"1\"/>"));
        // Foreign text overrides the pending copy of a: the paste below must bring in n and the
        // comment, not a second a.
        QGuiApplication::clipboard()->setText(QStringLiteral("<n>1</n><!--c-->"));
        run(tab, "r/b", "paste");
        QCOMPARE(tab.xml(), QStringLiteral("<r><a x=\"1\"/><b><n>1</n><!--c--></b></r>"));
        // The comment and the text 1 are in the DOM but have no items, since by default such nodes
        // are shown in the grid.
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(a,b(n)))"));
        QGuiApplication::clipboard()->setText(QStringLiteral("<n>"));
        const QString before = tab.xml();
        fw::PromptScript prompts;
        run(tab, "r/a", "paste");
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().startsWith(QStringLiteral("The clipboard text is not well-formed XML")));
        QCOMPARE(tab.xml(), before);
    }

    // While a label is edited the commands act on its text and leave the transfer alone.
    void labelTextWhileEditing()
    {
        TreeTab tab(kNest);
        tab.select("r/a");
        tab.tree->OnRename();
        QLineEdit *editor = tab.tree->labelEditor();
        QVERIFY(editor);
        editor->selectAll();
        tab.tree->OnCopy();
        // Only the label's letters are copied; the node itself would have given "<a><x/></a>".
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a"));
        QCOMPARE(tab.tree->m_nTransferMode, 2);
    }

    void drops_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("after"); // empty: unchanged
        QTest::addColumn<QString>("message");
        QTest::newRow("onto another element moves") << "r/b" << "r/a" << "<r><a id=\"1\"><x/><b/></a></r>" << "";
        QTest::newRow("onto itself") << "r/a" << "r/a" << "" << "";
        QTest::newRow("onto its parent") << "r/a/x" << "r/a" << "" << "";
        QTest::newRow("into its own subtree") << "r/a" << "r/a/x" << "" << text(135);
        QTest::newRow("onto an attribute") << "r/b" << "r/a/id" << "" << text(135);
    }

    void drops()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, after);
        QFETCH(QString, message);
        TreeTab tab("<r><a id=\"1\"><x/></a><b/></r>", TreeTab::Kinds::asItems("A"));
        const QString before = tab.xml();
        // Set directly, in place of the mouse press and movement that dragWithTheMouse goes
        // through, so the rows test the drop alone.
        tab.tree->m_dragItem = tab.item(dragged);
        fw::PromptScript prompts;
        tab.tree->DropOn(*tab.tree, tab.item(target));
        QCOMPARE(tab.xml(), after.isEmpty() ? before : after);
        QCOMPARE(tab.doc.isModified(), !after.isEmpty());
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A drag with the mouse: press on an item, move onto another, let go.
    void dragWithTheMouse()
    {
        TreeTab tab("<r><a/><b/><c/></r>");
        QWidget *viewport = tab.tree->viewport();
        const QPoint from = tab.tree->visualRect(tab.item("r/c")).center();
        const QPoint to = tab.tree->visualRect(tab.item("r/a")).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // One pixel more than the platform's drag distance, so the movement counts as a drag and
        // not as an unsteady click.
        QTest::mouseMove(viewport, from + QPoint(0, -QApplication::startDragDistance() - 1));
        QVERIFY(tab.tree->m_bDragging);
        // The element's image follows the cursor, 15 pixels right of and below it.
        const TreeDragImage &image = tab.tree->dragImage();
        QVERIFY(image.isShown());
        QCOMPARE(image.pixmap().toImage(), NodeKindImages().at(dom::NODE_ELEMENT).pixmap(16).toImage());
        QTest::mouseMove(viewport, to);
        // The image is placed in screen coordinates, the mouse event in those of the viewport,
        // hence the mapping before 15 is added both ways.
        QCOMPARE(image.topLeft(), viewport->mapToGlobal(to) + QPoint(15, 15));
        QCOMPARE(tab.tree->GetDropHilightItem(), tab.item("r/a"));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QVERIFY(!tab.tree->m_bDragging);
        QVERIFY(!image.isShown());
        // The highlight of the target has to go with the drag, or the row would stay marked after
        // the move.
        QVERIFY(tab.tree->GetDropHilightItem().IsEmpty());
        QCOMPARE(tab.xml(), QStringLiteral("<r><a><c/></a><b/></r>"));
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(a(c),b))"));
    }

    // Between two documents a drop copies: the source document keeps its branch.
    void dropIntoAnotherDocument()
    {
        TreeTab from("<r><a><x/></a></r>");
        TreeTab to("<s/>", {}, QStringLiteral("other.xml"));
        from.tree->m_dragItem = from.item("r/a");
        // DropOn is called on the tree the drag began in and is given the receiving tree, so it
        // can tell a move inside one document from a copy into another.
        from.tree->DropOn(*to.tree, to.item("s"));
        QCOMPARE(to.xml(), QStringLiteral("<s><a><x/></a></s>"));
        QCOMPARE(from.xml(), QStringLiteral("<r><a><x/></a></r>"));
        QVERIFY(!from.doc.isModified());
        QVERIFY(to.doc.isModified());
    }
};

LEXARA_TEST(TestTreeClipboard);
#include "tst_treeclipboard.moc"
