/*
 * Exercises CTreeCtrlEx mostly through CTreeCursor handles: inserting, deleting, sorting,
 * expanding, selecting, label editing and searching, with one closing test for CListCtrlEx. Most
 * checks compare the tree with a short text form, either the outline of the items with their
 * images or the rows the view really shows. The search test fills a tree from a small XML document
 * and runs each data row through both forms of the search call. Each test builds its own controls,
 * but the clipboard is shared by the whole application.
 */
#include "tests/controls/TreeOutline.h"
#include "tests/support/TestMain.h"
#include "xmlutil/controls/CListCtrlEx.h"
#include "xmlutil/controls/CTreeCtrlEx.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

Q_DECLARE_METATYPE(QList<int>)

using Options = CTreeCtrlEx::SearchOptions;

namespace {

// The rows the view shows, top to bottom, a dot per level; each row must sit right below the
// one before, or the view's layout went stale.
QString shownRows(CTreeCtrlEx &tree)
{
    // Rows are walked with indexBelow, which skips whatever lies under a closed item, so the text
    // holds only rows a user could reach by scrolling.
    QStringList rows;
    int bottom = -1;
    for (QModelIndex at = tree.model()->index(0, 0); at.isValid(); at = tree.indexBelow(at)) {
        int depth = 0;
        for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
            ++depth;
        const QRect rect = tree.visualRect(at);
        // QRect's bottom is the last pixel row inside it, so a neighbour starts at bottom + 1. The
        // first row has nothing above it and is not checked. A gap or overlap returns a message in
        // place of the rows, which makes the caller's comparison fail and names the row, counted
        // from 0.
        if (bottom >= 0 && rect.top() != bottom + 1)
            return QStringLiteral("row %1 out of place").arg(rows.size());
        bottom = rect.bottom();
        rows << QString(depth, QLatin1Char('.')) + at.data().toString();
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

class TestTree : public QObject
{
    Q_OBJECT

private slots:
    // A cursor without an item may be used freely: moves and inserts give another empty cursor,
    // changes report false, and reads give an empty string or 0. Callers can therefore chain calls
    // without checking each step.
    void emptyCursorDoesNothing()
    {
        CTreeCursor none;
        QVERIFY(!HTREEITEM(none).isValid());
        QVERIFY(none.GetChild().IsEmpty());
        QVERIFY(none.GetParent().IsEmpty());
        QVERIFY(none.GetNextSibling().IsEmpty());
        QVERIFY(none.GetRoot().IsEmpty());
        QVERIFY(none.AddTail(QStringLiteral("x")).IsEmpty());
        QVERIFY(!none.SetText(QStringLiteral("x")));
        QVERIFY(!none.Delete());
        QCOMPARE(none.GetText(), QString());
        QCOMPARE(none.GetData(), quintptr(0));
    }

    void insertionPlacesItemsAndImages()
    {
        CTreeCtrlEx tree;
        CTreeCursor root = tree.InsertItem(QStringLiteral("root"));
        CTreeCursor b = root.AddTail(QStringLiteral("b"), 3);
        root.AddHead(QStringLiteral("a"));
        // InsertAfter is called on the parent and takes the sibling to follow. The number in the
        // outline is the image, -1 where none was given.
        root.InsertAfter(QStringLiteral("c"), b, 5);
        tree.InsertItem(QStringLiteral("second"));
        QCOMPARE(outlineOf(tree), QStringLiteral("root(-1)[a(-1),b(3),c(5)],second(-1)"));

        int image = 0, selected = 0;
        QVERIFY(b.GetImage(image, selected));
        // Only one image was passed for b, and it serves as the selected image too.
        QCOMPARE(selected, 3);
        QCOMPARE(b.GetParent(), root);
        QCOMPARE(b.GetPrevSibling().GetText(), QStringLiteral("a"));
        QCOMPARE(b.GetNextSibling().GetText(), QStringLiteral("c"));
        QCOMPARE(b.GetRoot(), root);
        QVERIFY(root.HasChildren() && !b.HasChildren());
        QVERIFY(b.SetData(42));
        QCOMPARE(b.GetData(), quintptr(42));

        // The last three numbers are the image, the selected image and the item's data. TVI_FIRST
        // puts d ahead of a, so it becomes root's first child.
        HTREEITEM made = tree.AddItem(root, QStringLiteral("d"), TVI_FIRST, 7, 8, 9);
        CTreeCursor d(made, &tree);
        QVERIFY(d.GetImage(image, selected));
        QCOMPARE(QList<int>({image, selected}), QList<int>({7, 8}));
        QCOMPARE(d.GetData(), quintptr(9));
        QCOMPARE(root.GetChild(), d);
    }

    // A cursor whose item, or whose whole tree, went away reads as empty.
    void deletedItemsReadAsEmpty()
    {
        // Made on the heap so that the tree can be destroyed below while cursors into it are still
        // alive.
        auto *tree = new CTreeCtrlEx;
        CTreeCursor root = tree->InsertItem(QStringLiteral("root"));
        CTreeCursor child = root.AddTail(QStringLiteral("child"));
        CTreeCursor grandChild = child.AddTail(QStringLiteral("grand"));
        CTreeCursor kept = root.AddTail(QStringLiteral("kept"));

        QVERIFY(child.Delete());
        // Deleting child takes its subtree along, so the cursor on grandChild empties too,
        // although Delete was never called on it. The cursor on kept stays valid while its item
        // moves up from row 1 to row 0.
        QVERIFY(child.IsEmpty() && grandChild.IsEmpty());
        QVERIFY(!HTREEITEM(grandChild).isValid());
        QCOMPARE(grandChild.GetText(), QString());
        QVERIFY(grandChild.GetParent().IsEmpty());
        QCOMPARE(kept.GetText(), QStringLiteral("kept"));
        QCOMPARE(root.GetChild(), kept);

        QVERIFY(tree->DeleteAllItems());
        QVERIFY(root.IsEmpty() && kept.IsEmpty());
        QVERIFY(tree->GetRootItem().IsEmpty());

        CTreeCursor again = tree->InsertItem(QStringLiteral("again"));
        delete tree;
        QVERIFY(again.IsEmpty());
        QVERIFY(again.GetChild().IsEmpty());
        QVERIFY(!again.SetText(QStringLiteral("x")));
    }

    // Growth and shrinking across many sizes keep children in order and rows right.
    void childrenStayInOrderThroughInsertsAndDeletes()
    {
        CTreeCtrlEx tree;
        CTreeCursor root = tree.InsertItem(QStringLiteral("root"));
        QStringList expected;
        // The plain list mirrors each step on the tree. After i = 5 it reads 3 5 0 2 1 4; i = 6
        // puts 6 in front and then removes the second entry, leaving 6 5 0 2 1 4. Over the run 70
        // inserts and 10 removals leave 60 children.
        for (int i = 0; i < 70; ++i) {
            const QString label = QString::number(i);
            if (i % 3 == 0) {
                root.AddHead(label);
                expected.prepend(label);
            } else if (i % 3 == 1) {
                root.AddTail(label);
                expected.append(label);
            } else {
                root.InsertAfter(label, root.GetChild());
                expected.insert(1, label);
            }
            if (i % 7 == 6) {
                root.GetChild().GetNextSibling().Delete();
                expected.removeAt(1);
            }
        }
        QStringList shown;
        int row = 0;
        for (CTreeCursor child = root.GetChild(); !child.IsEmpty(); child = child.GetNextSibling(), ++row) {
            shown << child.GetText();
            // The row the model reports has to match the count along the sibling chain, so a row
            // number left stale by an insert or a removal shows up here.
            QCOMPARE(HTREEITEM(child).row(), row);
        }
        QCOMPARE(shown, expected);
    }

    void deleteAllItemsOnEmptyTreeSucceeds()
    {
        CTreeCtrlEx tree;
        QVERIFY(tree.DeleteAllItems());
        QVERIFY(tree.GetRootItem().IsEmpty());
    }

    void memDeleteAllItemsClearsDataOfSiblingsAndDescendants()
    {
        CTreeCtrlEx tree;
        CTreeCursor first = tree.InsertItem(QStringLiteral("first"));
        CTreeCursor second = tree.InsertItem(QStringLiteral("second"));
        CTreeCursor child = second.AddTail(QStringLiteral("child"));
        for (CTreeCursor item : {first, second, child})
            item.SetData(7);
        // Only the stored data is reset, to 0, for the item passed and its child; first stands
        // before it and keeps 7. The items themselves stay, as the outline shows.
        tree.MemDeleteAllItems(second);
        QCOMPARE(first.GetData(), quintptr(7));
        QCOMPARE(second.GetData(), quintptr(0));
        QCOMPARE(child.GetData(), quintptr(0));
        QCOMPARE(outlineOf(tree), QStringLiteral("first(-1),second(-1)[child(-1)]"));
    }

    void expandAllExpandsTheFirstBranchOnly()
    {
        CTreeCtrlEx tree;
        CTreeCursor first = tree.InsertItem(QStringLiteral("first"));
        CTreeCursor inner = first.AddTail(QStringLiteral("inner"));
        inner.AddTail(QStringLiteral("leaf"));
        CTreeCursor second = tree.InsertItem(QStringLiteral("second"));
        second.AddTail(QStringLiteral("other"));

        // The expansion goes down through all levels of the first top-level item, so inner opens
        // as well, but it does not move on to second.
        tree.OnExpandAll();
        QVERIFY(first.GetState(TVIS_EXPANDED) && inner.GetState(TVIS_EXPANDED));
        QVERIFY(!second.GetState(TVIS_EXPANDED));

        tree.OnContractAll();
        QVERIFY(!first.GetState(TVIS_EXPANDED));
        // Closing a parent leaves the state of the items below it alone, so inner is still open
        // when first is opened again.
        QVERIFY(inner.GetState(TVIS_EXPANDED));

        // OnContract and OnExpand work on the selected item, so each needs a Select before it.
        inner.Select();
        tree.OnContract();
        QVERIFY(!inner.GetState(TVIS_EXPANDED));
        second.Select();
        tree.OnExpand();
        QVERIFY(second.GetState(TVIS_EXPANDED));
    }

    // Inserts and removals below open items, with open items around them: the view shows
    // what the model holds, whichever way it lays the rows out again.
    void rowsShownThroughInsertsAndRemovals()
    {
        CTreeCtrlEx tree;
        tree.resize(300, 400);
        tree.show();
        CTreeCursor root = tree.InsertItem(QStringLiteral("root"));
        CTreeCursor a = root.AddTail(QStringLiteral("a"));
        CTreeCursor a1 = a.AddTail(QStringLiteral("a1"));
        a1.AddTail(QStringLiteral("x"));
        CTreeCursor a2 = a.AddTail(QStringLiteral("a2"));
        CTreeCursor b = root.AddTail(QStringLiteral("b"));
        b.AddTail(QStringLiteral("b1"));
        CTreeCursor empty = root.AddTail(QStringLiteral("empty"));
        // The item empty is expanded while it has no children; the check after its first child
        // arrives depends on that.
        for (CTreeCursor item : {root, a, a1, b, empty})
            item.Expand();
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..a1 ...x ..a2 .b ..b1 .empty"));

        a.InsertAfter(QStringLiteral("new"), a1);
        // a1 is open, so its next sibling has to appear below x, the last row of its subtree, and
        // not directly below a1.
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..a1 ...x ..new ..a2 .b ..b1 .empty"));
        a2.Delete();
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..a1 ...x ..new .b ..b1 .empty"));
        a.AddHead(QStringLiteral("first"));
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..first ..a1 ...x ..new .b ..b1 .empty"));
        a1.Delete();
        // One removal takes two rows away, a1 and the x below it, and the rows that follow have to
        // close up.
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..first ..new .b ..b1 .empty"));
        // The first child of an open item, the last one going, and a change below a closed item.
        empty.AddTail(QStringLiteral("only"));
        // The new child shows at once without another Expand, because the item kept its open state
        // while it was childless.
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..first ..new .b ..b1 .empty ..only"));
        b.GetChild().Delete();
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..first ..new .b .empty ..only"));
        a.Expand(TVE_COLLAPSE);
        a.AddTail(QStringLiteral("hidden"));
        // The child added under the closed item must not produce a row yet; it appears as the last
        // child of a once that is opened again.
        QCOMPARE(shownRows(tree), QStringLiteral("root .a .b .empty ..only"));
        a.Expand();
        QCOMPARE(shownRows(tree), QStringLiteral("root .a ..first ..new ..hidden .b .empty ..only"));
    }

    // A deep item in a narrow tree keeps its whole label: the tree scrolls sideways instead.
    void deepLabelsStayWhole()
    {
        CTreeCtrlEx tree;
        tree.resize(120, 200);
        tree.show();
        CTreeCursor item = tree.InsertItem(QStringLiteral("root"));
        for (int depth = 1; depth <= 8; ++depth) {
            // Each item is opened before it gets its child, so the whole chain down to level 8 is
            // open and the last item has a row to scroll to.
            item.Expand();
            item = item.AddTail(QStringLiteral("level %1 of a deep document").arg(depth));
        }
        // The geometry read below is only meaningful once the window is exposed and pending layout
        // and scroll events have been handled.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.scrollTo(item);
        QCoreApplication::processEvents();
        const QRect label = tree.visualRect(item);
        // The row must be wider than the bare text, and the scroll bar needs a range, which shows
        // that the content is wider than the view instead of being cut to its 120 pixels.
        QVERIFY2(label.width() > tree.fontMetrics().horizontalAdvance(item.GetText()),
                 qPrintable(QString::number(label.width())));
        QVERIFY(tree.horizontalScrollBar()->maximum() > 0);
    }

    void stateAndDropHighlight()
    {
        CTreeCtrlEx tree;
        CTreeCursor a = tree.InsertItem(QStringLiteral("a"));
        CTreeCursor b = tree.InsertItem(QStringLiteral("b"));
        QVERIFY(a.SelectDropTarget());
        QCOMPARE(tree.GetDropHilightItem(), a);
        QVERIFY(b.Select(TVGN_DROPHILITE));
        QCOMPARE(tree.GetDropHilightItem(), b);
        // Only one item holds the drop highlight: giving it to b takes it from a.
        QCOMPARE(a.GetState(TVIS_DROPHILITED), 0u);
        b.SetState(TVIS_BOLD | TVIS_CUT, TVIS_BOLD | TVIS_CUT);
        // GetState returns just the bits asked for. The highlight set earlier survives SetState,
        // whose mask names only bold and cut.
        QCOMPARE(b.GetState(TVIS_BOLD | TVIS_CUT | TVIS_DROPHILITED),
                 unsigned(TVIS_BOLD | TVIS_CUT | TVIS_DROPHILITED));
        b.Delete();
        // Deleting the highlighted item leaves no highlight; it does not pass to a neighbour.
        QVERIFY(tree.GetDropHilightItem().IsEmpty());
        a.Select();
        QCOMPARE(tree.GetSelectedItem(), a);
        QVERIFY(a.GetState(TVIS_SELECTED));
    }

    void sortChildrenKeepsCursors()
    {
        CTreeCtrlEx tree;
        CTreeCursor root = tree.InsertItem(QStringLiteral("root"));
        CTreeCursor c = root.AddTail(QStringLiteral("c"));
        root.AddTail(QStringLiteral("A"));
        root.AddTail(QStringLiteral("b"));
        QVERIFY(root.SortChildren());
        QCOMPARE(outlineOf(tree), QStringLiteral("root(-1)[A(-1),b(-1),c(-1)]"));
        // c moves from row 0 to row 2, and the cursor follows the item instead of staying with the
        // row.
        QCOMPARE(c.GetText(), QStringLiteral("c"));
        QCOMPARE(c.GetPrevSibling().GetText(), QStringLiteral("b"));
    }

    void labelEditorClipboardCommands()
    {
        CTreeCtrlEx tree;
        CTreeCursor item = tree.InsertItem(QStringLiteral("label"));
        tree.show();
        // A known text goes in first, so that the check below can tell that cut and copy do
        // nothing while no label is being edited.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        tree.OnCut();
        tree.OnCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(item.GetText(), QStringLiteral("label"));

        QLineEdit *editor = item.EditLabel();
        QVERIFY(editor);
        editor->selectAll();
        tree.OnCut();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("label"));
        QCOMPARE(editor->text(), QString());
        // The cut emptied the editor, and each paste inserts at the caret, so two of them give the
        // label twice.
        tree.OnPaste();
        tree.OnPaste();
        QCOMPARE(editor->text(), QStringLiteral("labellabel"));
    }

    void toolTipComesWithCreation()
    {
        CTreeCtrlEx tree;
        QCOMPARE(tree.toolTip(), QString());
        // Create returns 0 on success and sets the tip; a tree that was only constructed has none.
        QCOMPARE(tree.Create(), 0);
        QCOMPARE(tree.toolTip(), QStringLiteral("Treetool Tip"));
    }

    void searchItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QStringList>("found");

        // Members not named keep their defaults. The search direction is one of them, and it goes
        // down unless a row sets it to false.
        const Options labels{.labels = true};
        QTest::newRow("empty text") << QString() << "#document" << labels << QStringList();
        QTest::newRow("labels, any case") << "id" << "#document" << labels << QStringList{"xID", "a_id", "ID2"};
        // The x in xID and the underscore in a_id join the text to a longer word, but the digit
        // after it in ID2 does not prevent a match.
        QTest::newRow("labels, whole words")
            << "id" << "#document" << Options{.wholeWord = true, .labels = true} << QStringList{"ID2"};
        QTest::newRow("labels, match case")
            << "id" << "#document" << Options{.matchCase = true, .labels = true} << QStringList{"a_id"};
        QTest::newRow("attribute names") << "id" << "#document" << Options{.attributeNames = true} << QStringList{"b"};
        QTest::newRow("attribute values, whole words")
            << "id" << "#document" << Options{.wholeWord = true, .attributeValues = true} << QStringList{"b"};
        // Matches are counted per hit, not per item: b has an attribute called id and another
        // whose value contains "id".
        QTest::newRow("names and values count twice")
            << "id" << "#document" << Options{.attributeNames = true, .attributeValues = true} << QStringList{"b", "b"};
        // b has a single comment but is listed twice, as both its text "see id" and its comment
        // "ID" contain the text.
        QTest::newRow("child values through comments")
            << "id" << "#document" << Options{.comments = true} << QStringList{"b", "b"};
        QTest::newRow("child values through text")
            << "see" << "#document" << Options{.texts = true} << QStringList{"b"};
        QTest::newRow("label and value of one item")
            << "b" << "b" << Options{.wholeWord = true, .labels = true, .attributeValues = true}
            << QStringList{"b", "b"};
        // ID2 would match but is a sibling of b, outside the subtree searched.
        QTest::newRow("start item's subtree only") << "id" << "b" << labels << QStringList();
        // Upwards: each earlier sibling of the parent goes up through the ancestors again.
        const Options upwards{.down = false, .labels = true};
        // The parent of leaf is ID2, which has three earlier siblings: xID, a_id and b. One climb
        // for the parent and one for each sibling make four, and each finds root and #document, so
        // eight matches.
        QTest::newRow("upwards visits ancestors again")
            << "o" << "leaf" << upwards
            << QStringList{"root", "#document", "root", "#document", "root", "#document", "root", "#document"};
        QTest::newRow("upwards takes the parent's earlier siblings") << "x" << "leaf" << upwards << QStringList{"xID"};
    }

    // The options as named, and the same through the positional form in its documented order.
    void searchItem()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(Options, options);
        QFETCH(QStringList, found);

        HVXMLDomTreeCtrl tree;
        walkInto(tree,
                 parsed(QStringLiteral("<root><xID/><a_id/><b id='k' note='an id here, b side'>see id<!--ID--><q/></b>"
                                       "<ID2><leaf/></ID2></root>")));
        CTreeCursor from = itemNamed(tree, start);
        const auto labelsOf = [](const QList<CTreeCursor> &matches) {
            QStringList labels;
            for (const CTreeCursor &match : matches)
                labels << match.GetText();
            return labels;
        };
        QList<CTreeCursor> named;
        // The call returns the start item, even when nothing matches; the matches arrive in the
        // list.
        QCOMPARE(tree.searchItem(named, from, text, options), from);
        QCOMPARE(labelsOf(named), found);
        QList<CTreeCursor> positional;
        // The flags are all alike to the compiler, so two swapped arguments would still build.
        // Rows that set different flags reveal a wrong order, as the results must equal those of
        // the named form.
        QCOMPARE(tree.searchItem(positional, from, text, options.matchCase, options.down, options.wholeWord,
                                 options.labels, options.attributeNames, options.attributeValues, options.comments,
                                 options.texts),
                 from);
        QCOMPARE(labelsOf(positional), found);
    }

    void listColumnsAndItems()
    {
        CListCtrlEx list;
        QCOMPARE(list.AddColumn(QStringLiteral("Name"), 0), 0);
        // The third argument is the subitem number kept with the column; it need not equal the
        // column's index, which is what the call returns.
        QCOMPARE(list.AddColumn(QStringLiteral("Value"), 1, 5), 1);
        QCOMPARE(list.GetColumnSubItem(0), 0);
        QCOMPARE(list.GetColumnSubItem(1), 5);
        QCOMPARE(list.columnWidth(0), list.fontMetrics().horizontalAdvance(QStringLiteral("Name")) + 15);

        list.SetImageList({QIcon(), QIcon()});
        QVERIFY(list.AddItem(0, 0, QStringLiteral("first"), 1));
        QVERIFY(list.AddItem(0, 1, QStringLiteral("one")));
        // Column 0 inserts a new row, so "first" and its "one" move down to row 1. Other columns
        // fill a row that already exists, which is why row 5 below is refused and the count stays
        // at 2.
        QVERIFY(list.AddItem(0, 0, QStringLiteral("zeroth")));
        QVERIFY(!list.AddItem(5, 1, QStringLiteral("no such row")));
        const QStandardItemModel *model = list.itemModel();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("zeroth"));
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("one"));
    }
};

LEXARA_TEST(TestTree);
#include "tst_tree.moc"
