/*
 * Exercises the XML tree control against real parsed documents: walking a document into items,
 * then renaming, deleting, pasting, moving, highlighting and dropping them. Most tests parse a
 * short document, walk it into a tree, act on an item found by its label, and compare both the
 * serialised document and the tree's outline, because an edit has to reach the two together. Items
 * are made lazily, so taking an outline also makes the items it visits. The drag tests also share
 * a static pointer that names the source tree, which has to be set before a drop.
 */
#include "platform/dom/Progress.h"
#include "tests/controls/TreeOutline.h"
#include "tests/support/TestMain.h"
#include "xmlutil/controls/CTreeDropTarget.h"
#include "xmlutil/controls/TreeItemModel.h"
#include "xmlutil/dom/HVXException.h"

#include <QLineEdit>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(QList<int>)

namespace {

// Runs a body and returns the HVXException text it raised (null when none).
QString exceptionText(const std::function<void()> &body)
{
    // Only HVXException is caught here; an exception of another type, such as dom::ComError,
    // passes through to the calling test.
    try {
        body();
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    // Callers tell "nothing raised" from "raised" by isNull(), so this has to be a null string and
    // not merely an empty one.
    return QString();
}

// Writes out the document element only, so a doctype, comment or processing instruction beside it
// does not appear in a comparison. The document must have a document element, since the pointer is
// used unchecked.
QString serialised(const dom::DocumentPtr &document)
{
    return document->documentElement()->xml();
}

// Whether each item's promise of children, made before they exist, holds once they are made.
bool childrenAsPromised(const CTreeCursor &item)
{
    // Read before GetChild, because asking for a child makes the items; read afterwards, it would
    // no longer test a promise.
    const bool promised = item.HasChildren();
    if (promised != !item.GetChild().IsEmpty())
        return false;
    for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
        if (!childrenAsPromised(child))
            return false;
    return true;
}

// Elements only, the way a move or paste is asked to rebuild a branch.
constexpr ShowKinds ElementsOnly{};
constexpr ShowKinds AttributesAndText{.attributes = true, .text = true};

} // namespace

// Each slot builds its own trees and documents, so the tests do not depend on one another's edits.
// A slot ending in _data fills the table for the slot without that ending, which Qt Test then runs
// once per row.
class TestDomTree : public QObject
{
    Q_OBJECT

private slots:
    void walkShowsTheChosenKinds_data()
    {
        QTest::addColumn<ShowKinds>("show");
        QTest::addColumn<QString>("outline");

        // The number in brackets is the item's image. Each optional piece brings its own comma,
        // and e follows those inside r, so a piece left out leaves no stray comma. With text alone
        // the result is #document(0)[r(1)[#text(3),e(1)[f(1)]]].
        const QString document = QStringLiteral("#document(0)[%1r(1)[%2%3%4e(1)[f(1)%5]]]");
        auto shown = [&](bool pi, bool attributes, bool text, bool comment, bool cdata) {
            return document.arg(pi ? "go(7)," : "", attributes ? "a(2),b(2)," : "", text ? "#text(3)," : "",
                                comment ? "#comment(8)," : "", cdata ? "[#cdata-section(4)]" : "");
        };
        QTest::newRow("everything") << AllKinds << shown(true, true, true, true, true);
        QTest::newRow("elements only") << ElementsOnly << shown(false, false, false, false, false);
        QTest::newRow("attributes") << ShowKinds{.attributes = true} << shown(false, true, false, false, false);
        QTest::newRow("text") << ShowKinds{.text = true} << shown(false, false, true, false, false);
        QTest::newRow("processing instructions")
            << ShowKinds{.processingInstructions = true} << shown(true, false, false, false, false);
        QTest::newRow("comments") << ShowKinds{.comments = true} << shown(false, false, false, true, false);
        QTest::newRow("deep CDATA") << ShowKinds{.cdata = true} << shown(false, false, false, false, true);
    }

    // The kinds as named, and the same through the positional form in its documented order.
    void walkShowsTheChosenKinds()
    {
        QFETCH(ShowKinds, show);
        QFETCH(QString, outline);
        // The doctype gets no item even when every kind is shown. The CDATA section sits below e
        // and f, so its row also proves that the chosen kinds reach the deeper levels.
        const dom::DocumentPtr document =
            parsed(QStringLiteral("<!DOCTYPE r><?go now?><r a='1' b='2'>t<!--c--><e><f><![CDATA[x]]></f></e></r>"));
        HVXMLDomTreeCtrl named;
        walkInto(named, document, show);
        // This runs before the outline is taken, while the items below the root are still unmade;
        // the outline would make them and leave no promise to test.
        QVERIFY(childrenAsPromised(named.GetRootItem()));
        QCOMPARE(outlineOf(named), outline);
        HVXMLDomTreeCtrl positional;
        CTreeCursor noParent;
        // The flags are passed by position and a swapped pair would still compile. The rows that
        // turn on a single kind are what catch such a swap.
        CXmlDom::WalkTree(document, 0, positional, noParent, 1, show.attributes, show.text, show.processingInstructions,
                          show.comments, show.cdata);
        QCOMPARE(outlineOf(positional), outline);
    }

    // Items are made when their parent's children are first asked for, without a notification
    // (no view has counted them yet), from the DOM as it is then; an item put in for a node
    // that filling already covered is not made twice.
    void itemsAreMadeWhenFirstAskedFor()
    {
        HVXMLDomTreeCtrl tree;
        const TreeItemModel &model = *tree.itemModel();
        dom::DocumentPtr document = parsed(QStringLiteral("<r><a><x/></a><b/></r>"));
        walkInto(tree, document, AllKinds);
        // The spies start after the walk, so they see only what happens when children are asked
        // for and when c is inserted.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        CTreeCursor root = tree.GetRootItem();
        QVERIFY(root.HasChildren());
        // HasChildren answers without making anything: only the document item exists so far. The
        // GetChild below adds r and brings the count to 2.
        QCOMPARE(model.itemCount(), size_t(1));
        CTreeCursor r = root.GetChild();
        QCOMPARE(model.itemCount(), size_t(2));
        const dom::NodePtr rNode = document->documentElement();
        // The children of r have no items yet, so b can be swapped for c in the DOM without the
        // tree being told. When r is filled, it reads a and c.
        rNode->removeChild(rNode->lastChild());
        const dom::NodePtr c = rNode->appendChild(document->createElement(QStringLiteral("c")));
        CTreeCursor noSibling;
        // The insert needs r's children, and filling them already covers c. The call has to hand
        // back that item; a second one would show in the outline as c(1),c(1).
        const CTreeCursor cItem = tree.InsertXMLItem(c, r, noSibling, HVXMLDomTreeCtrl::LastChild);
        QCOMPARE(cItem.GetNode(), c);
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[a(1)[x(1)],c(1)]]"));
        QCOMPARE(inserted.count() + changed.count(), 0);
    }

    // Opening a whole branch stops before a level that would show more rows than a view lays
    // out again at each edit; the branch's own item always opens.
    void expandAllOpensABigBranchAtItsTop()
    {
        const QString record = QStringLiteral("<e><x/></e>");
        HVXMLDomTreeCtrl tree;
        // One record more than the limit, so that opening the level below r would go past it. Each
        // e has a child x, which gives that level something to open.
        walkInto(tree, parsed(QStringLiteral("<r>") + record.repeated(CTreeCtrlEx::ExpandedRowLimit + 1)
                              + QStringLiteral("</r>")));
        tree.OnExpandAll();
        const CTreeCursor r = tree.GetRootItem().GetChild();
        QVERIFY(tree.GetRootItem().GetState(TVIS_EXPANDED) && r.GetState(TVIS_EXPANDED));
        QVERIFY(!r.GetChild().GetState(TVIS_EXPANDED));
        // The e items number ExpandedRowLimit + 1, and the document and r add two. The count
        // leaves no room for an x item, so the closed level was not filled either.
        QCOMPARE(tree.itemModel()->itemCount(), size_t(CTreeCtrlEx::ExpandedRowLimit + 3));
    }

    // The walk and the opening of a big document report progress, at which the window around
    // paints; a view laid out at such a report, while the items are being made, still ends up
    // showing every one of them.
    void bigDocumentReportsProgressAndOpensWhole()
    {
        constexpr int Records = 3 * 4096;
        const dom::DocumentPtr document =
            parsed(QStringLiteral("<r>") + QStringLiteral("<e/>").repeated(Records) + QStringLiteral("</r>"));
        HVXMLDomTreeCtrl tree;
        int reports = 0;
        // Created after the document is parsed, so that reports are counted from the walk onwards.
        // It holds references to tree and reports, which are declared before it and so outlive it.
        const dom::ProgressListener progress([&](qint64, qint64) {
            ++reports;
            tree.indexAt(QPoint()); // lays the view out now, as a paint would
        });
        walkInto(tree, document);
        // Kept apart so that the opening has to add reports of its own; the total alone could come
        // entirely from the walk.
        const int walkReports = reports;
        QVERIFY(walkReports > 0);
        tree.OnExpandAll();
        QVERIFY(reports > walkReports);
        const QModelIndex r = tree.GetRootItem().GetChild();
        QCOMPARE(tree.itemModel()->rowCount(r), Records);
        // A row count only proves that the model has the items. The view gives a valid rectangle
        // for the last row only if its own layout includes that row, so this catches a layout left
        // over from an early report.
        QVERIFY(tree.visualRect(tree.itemModel()->index(Records - 1, 0, r)).isValid());
    }

    // The entity stands for text and an element x, yet neither gets an item, although all kinds
    // are asked for. The reference itself is shown under the entity's name.
    void entityReferenceGetsAnItemButNothingBelowIt()
    {
        HVXMLDomTreeCtrl tree;
        walkInto(tree, parsed(QStringLiteral("<!DOCTYPE r [<!ENTITY ent 'val<x/>'>]><r>&ent;</r>")), AllKinds);
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[ent(5)]]"));
    }

    void walkCollectsNamespaceDeclarations()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document =
            parsed(QStringLiteral("<r xmlns:a='urn:a' xmlns=''><c xmlns:b='urn:b'/><d xmlns:a='urn:other'/></r>"));
        walkInto(tree, document);
        // Declarations are joined in document order, each followed by a space. The prefix a is
        // kept twice, once for each URI, and the xmlns='' on r adds nothing.
        QCOMPARE(document->getProperty(QStringLiteral("SelectionNamespaces")).toString(),
                 QStringLiteral("xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" xmlns:a=\"urn:other\" "));

        // Without declarations the property keeps the value it had, rather than being overwritten
        // with an empty list.
        dom::DocumentPtr plain = parsed(QStringLiteral("<r/>"));
        const QVariant before = plain->getProperty(QStringLiteral("SelectionNamespaces"));
        HVXMLDomTreeCtrl other;
        walkInto(other, plain);
        QCOMPARE(plain->getProperty(QStringLiteral("SelectionNamespaces")), before);
    }

    // A name that merely begins with "xmlns" is collected too; the document refuses the
    // list after the tree is filled.
    void walkPassesARefusedDeclarationListOn()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r xmlnsx='v'><c/></r>"));
        QVERIFY_THROWS_EXCEPTION(dom::ComError, walkInto(tree, document));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[c(1)]]"));
    }

    // WalkNode adds items for a node that is not part of the tree's document; it is the tree that
    // is checked here. FirstChild applies to n itself, which goes before old, while x and y below
    // it keep their order.
    void walkedBranchGoesFirstWithItsChildrenInOrder()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><old/></r>"));
        walkInto(tree, document);
        dom::NodePtr branch = parsed(QStringLiteral("<n><x/><y/></n>"))->documentElement();
        CTreeCursor parent = itemNamed(tree, QStringLiteral("r"));
        CTreeCursor noSibling;
        CXmlDom::WalkNode(branch, 1, tree, parent, noSibling, HVXMLDomTreeCtrl::FirstChild, ElementsOnly);
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[n(1)[x(1),y(1)],old(1)]]"));
    }

    void mappingWalkLabelsByTarget()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral(
            "<Mapping sourceNodeType='Element'><Map targetName='Customer' sourceNodeType='Element'>"
            "<Map targetName='id' sourceNodeType='Attribute'/><Map targetName='' sourceNodeType='Element'/></Map>"
            "</Mapping>"));
        CTreeCursor noParent, noSibling;
        CXmlDom::MapDOMWalkTree(document, 0, tree, noParent, noSibling, 1, 1, 0, 0, 0, 0);
        // A Map is labelled by its targetName, or by its element name when that is empty, as the
        // last Map shows. The image follows sourceNodeType and not the DOM node: id is an element
        // but gets the attribute image 2.
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[Mapping(1)[Customer(1)[id(2),Map(1)]]]"));

        HVXMLDomTreeCtrl refused;
        // This Map has neither targetName nor sourceNodeType, and the walk raises an HVXException
        // instead of making up a label or an image.
        dom::DocumentPtr broken = parsed(QStringLiteral("<Mapping sourceNodeType='Element'><Map/></Mapping>"));
        QVERIFY(!exceptionText([&] {
                     CXmlDom::MapDOMWalkTree(broken, 0, refused, noParent, noSibling, 1, 1, 0, 0, 0, 0);
                 }).isNull());
    }

    // Bad input is answered in two ways. A null node or the position 7 gives back an empty item,
    // while an element without a parent, or a doctype, raises an exception with a fixed text.
    void insertRefusesBadParentsAndKinds()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<!DOCTYPE r><r/>"));
        CTreeCursor none;
        QVERIFY(tree.InsertXMLItem(dom::NodePtr(), none, none, 1).IsEmpty());
        QCOMPARE(exceptionText([&] { tree.InsertXMLItem(document->documentElement(), none, none, 1); }),
                 QStringLiteral("Failed to add the node in tree - Invalid parent"));
        // The document is the node accepted without a parent; it becomes the root that the later
        // inserts use.
        CTreeCursor root = tree.InsertXMLItem(document, none, none, 1);
        QCOMPARE(exceptionText([&] { tree.InsertXMLItem(document->doctype(), root, none, 1); }),
                 QStringLiteral("Invalid Item Type in Insert Item"));
        QVERIFY(tree.InsertXMLItem(document->documentElement(), root, none, 7).IsEmpty());
        // None of the refused inserts left an item behind. A document put in directly, without a
        // walk, also shows no child for its element r.
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)"));
    }

    // Refused are the nodes whose label is a fixed # name, which holds nothing to rename.
    // Elements, attributes and processing instructions carry a name of their own and may be
    // edited.
    void labelEditVetoes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("refused");
        QTest::newRow("document") << "#document" << 1;
        QTest::newRow("text") << "#text" << 1;
        QTest::newRow("comment") << "#comment" << 1;
        QTest::newRow("CDATA") << "#cdata-section" << 1;
        QTest::newRow("element") << "r" << 0;
        QTest::newRow("attribute") << "a" << 0;
        QTest::newRow("processing instruction") << "go" << 0;
    }

    void labelEditVetoes()
    {
        QFETCH(QString, label);
        QFETCH(int, refused);
        HVXMLDomTreeCtrl tree;
        walkInto(tree, parsed(QStringLiteral("<?go now?><r a='1'>t<!--c--><![CDATA[x]]></r>")), AllKinds);
        CTreeCursor item = itemNamed(tree, label);
        QCOMPARE(tree.OnBeginLabelEdit(item), refused);
        tree.show();
        // EditLabel has to respect the veto: it returns an editor when OnBeginLabelEdit gave 0,
        // and null when it gave 1.
        QCOMPARE(item.EditLabel() != nullptr, !refused);
    }

    void renameElementKeepsContentWithoutBlanks()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><old a='1'>t<c/></old></r>"));
        // The text t gets no item, so the serialised comparison below shows that a rename also
        // keeps content the tree does not display.
        walkInto(tree, document, ShowKinds{.attributes = true});
        CTreeCursor item = itemNamed(tree, QStringLiteral("old"));
        const QString typed = QStringLiteral("new name");
        // The result 1 means the new name was taken. The blank in "new name" is dropped first,
        // since an XML name cannot contain one.
        QCOMPARE(tree.OnEndLabelEdit(item, &typed), 1);
        QCOMPARE(serialised(document), QStringLiteral("<r><newname a='1'>t<c/></newname></r>"));
        // The item has to refer to the node now in the document. If it still held an earlier node,
        // later edits through the item would miss the document.
        QVERIFY(item.GetNode() == document->documentElement()->firstChild());
        QCOMPARE(item.GetText(), QStringLiteral("newname"));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[newname(1)[a(2),c(1)]]]"));
    }

    // The path a user takes: the label editor commits through the tree.
    void labelEditorRenamesTheNode()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><old/></r>"));
        walkInto(tree, document);
        tree.show();
        CTreeCursor item = itemNamed(tree, QStringLiteral("old"));
        QLineEdit *editor = item.EditLabel();
        QVERIFY(editor);
        editor->setText(QStringLiteral("fresh"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Polled because the commit may arrive only when the event loop runs after the key press.
        QTRY_COMPARE(serialised(document), QStringLiteral("<r><fresh/></r>"));
        QCOMPARE(item.GetText(), QStringLiteral("fresh"));

        // Through the editor, a bad name is reported by this signal and the label goes back to the
        // last good one. A direct call to OnEndLabelEdit raises an exception instead.
        QSignalSpy failed(&tree, &HVXMLDomTreeCtrl::labelEditFailed);
        // A new editor is asked for, because the first one is finished with once its edit is
        // committed.
        editor = item.EditLabel();
        editor->setText(QStringLiteral("1bad"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(item.GetText(), QStringLiteral("fresh"));
    }

    void renameAttributeKeepsItsValue()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r a='1' b='2'/>"));
        walkInto(tree, document, ShowKinds{.attributes = true});
        CTreeCursor item = itemNamed(tree, QStringLiteral("a"));
        const QString typed = QStringLiteral("z");
        QCOMPARE(tree.OnEndLabelEdit(item, &typed), 1);
        // The renamed attribute keeps its value but moves behind b in the document. The check
        // below makes sure that the item follows it to the new name.
        QCOMPARE(serialised(document), QStringLiteral("<r b='2' z='1'/>"));
        QCOMPARE(item.GetNode()->nodeName(), QStringLiteral("z"));
    }

    // Renaming to the name of another attribute would drop that attribute: refused.
    void renameAttributeToATakenNameIsRefused()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r a='1' b='2'/>"));
        walkInto(tree, document, ShowKinds{.attributes = true});
        CTreeCursor item = itemNamed(tree, QStringLiteral("a"));
        const QString typed = QStringLiteral("b");
        // The refusal is the plain result 0, with no exception, and both attributes keep their
        // values and items.
        QCOMPARE(tree.OnEndLabelEdit(item, &typed), 0);
        QCOMPARE(serialised(document), QStringLiteral("<r a='1' b='2'/>"));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[a(2),b(2)]]"));
    }

    void endLabelEditThatChangesNothing_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("typed");
        QTest::newRow("cancelled") << true << QString();
        QTest::newRow("empty") << false << QString("");
        QTest::newRow("unchanged") << false << QString("old");
    }

    void endLabelEditThatChangesNothing()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, typed);
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><old/></r>"));
        walkInto(tree, document);
        CTreeCursor item = itemNamed(tree, QStringLiteral("old"));
        // A null pointer stands for a cancelled edit. The rows share the result 0 and leave the
        // document and the label as they were.
        QCOMPARE(tree.OnEndLabelEdit(item, cancelled ? nullptr : &typed), 0);
        QCOMPARE(serialised(document), QStringLiteral("<r><old/></r>"));
        QCOMPARE(item.GetText(), QStringLiteral("old"));
    }

    void badNameRaisesTheLibraryException()
    {
        HVXMLDomTreeCtrl tree;
        walkInto(tree, parsed(QStringLiteral("<r><old/></r>")));
        CTreeCursor item = itemNamed(tree, QStringLiteral("old"));
        const QString typed = QStringLiteral("1bad");
        // An XML name cannot begin with a digit. The exception must come before the label is
        // touched, so the item still reads old.
        QVERIFY(!exceptionText([&] { tree.OnEndLabelEdit(item, &typed); }).isNull());
        QCOMPARE(item.GetText(), QStringLiteral("old"));
    }

    void deleteKeepsTreeAndDocumentInStep()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r a='1'><c/><d/></r>"));
        walkInto(tree, document, ShowKinds{.attributes = true});
        CTreeCursor documentItem = tree.GetRootItem();
        CTreeCursor rootElement = itemNamed(tree, QStringLiteral("r"));
        // The document item and the document element cannot be deleted one by one; the call
        // returns false and raises nothing. DeleteTree is the way to remove them.
        QVERIFY(!tree.DeleteItem(documentItem));
        QVERIFY(!tree.DeleteItem(rootElement));

        // Both cursors are fetched before either delete, so this also shows that removing c leaves
        // the cursor to a usable.
        CTreeCursor c = itemNamed(tree, QStringLiteral("c"));
        CTreeCursor a = itemNamed(tree, QStringLiteral("a"));
        QVERIFY(tree.DeleteItem(c));
        QVERIFY(tree.DeleteItem(a));
        // The cursor of a deleted item becomes empty, so it cannot be used to reach a removed
        // item.
        QVERIFY(c.IsEmpty());
        QCOMPARE(serialised(document), QStringLiteral("<r><d/></r>"));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[d(1)]]"));
    }

    void canPasteNode_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        const QString full = QStringLiteral("<?go now?><r a='1'><e/>t<!--c--></r>");
        QTest::newRow("onto a comment") << full << "e" << "#comment" << false;
        QTest::newRow("onto text") << full << "e" << "#text" << false;
        QTest::newRow("onto an attribute") << full << "e" << "a" << false;
        QTest::newRow("onto an element") << full << "#comment" << "e" << true;
        // A document can have only one element, and r is already there. A comment may stand beside
        // it, but text may not, which the next two rows cover.
        QTest::newRow("element onto a document with one") << full << "e" << "#document" << false;
        QTest::newRow("comment onto the document") << full << "#comment" << "#document" << true;
        QTest::newRow("text onto the document") << full << "#text" << "#document" << false;
    }

    void canPasteNode()
    {
        QFETCH(QString, xml);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        HVXMLDomTreeCtrl tree;
        // Every kind has to be shown, since itemNamed returns an empty cursor for a label that has
        // no item.
        walkInto(tree, parsed(xml), AllKinds);
        CTreeCursor from = itemNamed(tree, source);
        CTreeCursor onto = itemNamed(tree, target);
        QCOMPARE(tree.canPasteNode(from, onto), allowed);
    }

    void elementOntoADocumentWithoutOne()
    {
        HVXMLDomTreeCtrl tree, source;
        dom::DocumentPtr empty = dom::Document::create();
        walkInto(tree, empty);
        walkInto(source, parsed(QStringLiteral("<r><e/></r>")));
        CTreeCursor from = itemNamed(source, QStringLiteral("r"));
        CTreeCursor onto = tree.GetRootItem();
        QVERIFY(tree.canPasteNode(from, onto));
        QVERIFY(tree.PasteBranch(from, onto, ElementsOnly));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[e(1)]]"));
        // The same question now gets the opposite answer, because the pasted r has become the
        // document's one element. The source cursor is still usable, as a paste copies.
        QVERIFY(!tree.canPasteNode(from, onto));
    }

    void pasteBranchCopiesUnderTheTarget()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><s k='v'>t<x/></s><t/></r>"));
        walkInto(tree, document);
        QVERIFY(
            tree.PasteBranch(itemNamed(tree, QStringLiteral("s")), itemNamed(tree, QStringLiteral("t")), ElementsOnly));
        // ElementsOnly limits the items made, not the nodes copied: k and the text t reach the
        // document although the outline shows only s and x.
        QCOMPARE(serialised(document), QStringLiteral("<r><s k='v'>t<x/></s><t><s k='v'>t<x/></s></t></r>"));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[s(1)[x(1)],t(1)[s(1)[x(1)]]]]"));
        // Two items are now called s, and itemNamed takes the first in document order, the
        // original. The paste is refused because the document already has its element.
        QVERIFY(!tree.PasteBranch(itemNamed(tree, QStringLiteral("s")), itemNamed(tree, QStringLiteral("#document")),
                                  ElementsOnly));
    }

    // The attribute item goes first, with nothing below it; an attribute it replaces leaves
    // with its item.
    void pasteAttributeReplacesWithoutAStaleItem()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><s k='new'/><t j='1' k='old'/></r>"));
        walkInto(tree, document, ShowKinds{.attributes = true});
        // Both s and t have a k; the one found is under s, which comes first in the document.
        CTreeCursor source = itemNamed(tree, QStringLiteral("k"));
        QVERIFY(tree.PasteBranch(source, itemNamed(tree, QStringLiteral("t")), AttributesAndText));
        QCOMPARE(serialised(document), QStringLiteral("<r><s k='new'/><t j='1' k='new'/></r>"));
        // The new k is the first item under t, while the document above lists it after j. The
        // order of attributes means nothing in XML, so the two may differ.
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[s(1)[k(2)],t(1)[k(2),j(2)]]]"));
    }

    void moveBranch_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("outline");
        const QString three = QStringLiteral("<r><a/><b><x/><y/></b><c/></r>");
        // A move with no sibling on that side returns false and changes neither the document nor
        // the tree. The "last down" row is the same case at the other end.
        QTest::newRow("first up") << three << "a" << true << false << three
                                  << "#document(0)[r(1)[a(1),b(1)[x(1),y(1)],c(1)]]";
        QTest::newRow("last down") << three << "c" << false << false << three
                                   << "#document(0)[r(1)[a(1),b(1)[x(1),y(1)],c(1)]]";
        QTest::newRow("second up") << three << "b" << true << true << "<r><b><x/><y/></b><a/><c/></r>"
                                   << "#document(0)[r(1)[b(1)[x(1),y(1)],a(1),c(1)]]";
        QTest::newRow("second down") << three << "b" << false << true << "<r><a/><c/><b><x/><y/></b></r>"
                                     << "#document(0)[r(1)[a(1),c(1),b(1)[x(1),y(1)]]]";
        // Moving a down and moving b up swap the same pair, so this row expects the same document
        // and outline as "second up".
        QTest::newRow("first down") << three << "a" << false << true << "<r><b><x/><y/></b><a/><c/></r>"
                                    << "#document(0)[r(1)[b(1)[x(1),y(1)],a(1),c(1)]]";
        // No shown sibling follows a, yet the move succeeds: a steps over one hidden node, the
        // text, and stops before the comment. The outline stays the same although the document
        // changed.
        QTest::newRow("down past hidden nodes")
            << "<r><a/>t<!--c--></r>" << "a" << false << true << "<r>t<a/><!--c--></r>" << "#document(0)[r(1)[a(1)]]";
        QTest::newRow("up past hidden text") << "<r><a/>t<b/></r>" << "b" << true << true << "<r><a/><b/>t</r>"
                                             << "#document(0)[r(1)[b(1),a(1)]]";
    }

    void moveBranch()
    {
        QFETCH(QString, xml);
        QFETCH(QString, label);
        QFETCH(bool, up);
        QFETCH(bool, moved);
        QFETCH(QString, document);
        QFETCH(QString, outline);
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr parsedDocument = parsed(xml);
        walkInto(tree, parsedDocument);
        CTreeCursor item = itemNamed(tree, label);
        const bool done =
            up ? tree.MoveBranchUp(item, ElementsOnly, false) : tree.MoveBranchDown(item, ElementsOnly, false);
        QCOMPARE(done, moved);
        QCOMPARE(serialised(parsedDocument), document);
        QCOMPARE(outlineOf(tree), outline);
    }

    void highlightFindsTheShowingItem()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><e a='1'>t</e></r>"));
        walkInto(tree, document);
        const dom::NodePtr e = document->documentElement()->firstChild();
        // The text has no item, as only elements were walked in, so the selection goes to e, the
        // element that holds it.
        tree.HighLightDOMNode(e->firstChild());
        QCOMPARE(tree.GetSelectedItem().GetText(), QStringLiteral("e"));

        // Moves the selection away from e; otherwise the next check would pass even if the call
        // did nothing.
        tree.GetRootItem().Select();
        // In the DOM an attribute has no parent node, so climbing from parent to parent is not
        // enough: the element that owns it has to be found.
        tree.HighLightDOMNode(dom::ElementPtr(e)->getAttributeNode(QStringLiteral("a")));
        QCOMPARE(tree.GetSelectedItem().GetText(), QStringLiteral("e"));

        // A node outside the tree clears the selection instead of leaving the former item
        // selected.
        tree.HighLightDOMNode(document->createElement(QStringLiteral("nowhere")));
        QVERIFY(tree.GetSelectedItem().IsEmpty());
    }

    void cutShiftsTheImage()
    {
        HVXMLDomTreeCtrl tree;
        walkInto(tree, parsed(QStringLiteral("<r/>")));
        CTreeCursor item = itemNamed(tree, QStringLiteral("r"));
        item.Select();
        tree.Cut();
        // Cutting twice must not shift twice: the image goes from 1 to 17 and stays there, where a
        // second shift would give 33.
        tree.Cut();
        int image = 0, selected = 0;
        item.GetImage(image, selected);
        QCOMPARE(QList<int>({image, selected}), QList<int>({17, 17}));
        // The node type is still 1 although the image is now 17, so cutting an item does not
        // change what kind of node it is taken for. An empty cursor gives 0.
        QCOMPARE(tree.GetXMLNodeType(item), 1);
        QCOMPARE(tree.GetXMLNodeType(CTreeCursor()), 0);
    }

    void deleteTreeEmptiesDocumentAndTree()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<?go now?><r><e/></r>"));
        walkInto(tree, document, AllKinds);
        CTreeCursor kept = itemNamed(tree, QStringLiteral("e"));
        QCOMPARE(tree.DeleteTree(), S_OK);
        QVERIFY(!document->hasChildNodes());
        QVERIFY(tree.GetRootItem().IsEmpty());
        // A cursor taken before the call becomes empty too, though e was removed along with its
        // branch and not by name.
        QVERIFY(kept.IsEmpty());
        // Repeating the call on an empty document and tree is no error.
        QCOMPARE(tree.DeleteTree(), S_OK);
    }

    // Items keep their nodes alive; edits by other code leave the tree readable and safe.
    void nodesChangedBehindTheTree()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><a x='1'>t</a><b/></r>"));
        walkInto(tree, document, AttributesAndText);
        // Every item made before the DOM changes.
        outlineOf(tree);
        const dom::NodePtr root = document->documentElement();
        root->removeChild(root->firstChild());
        CTreeCursor a = itemNamed(tree, QStringLiteral("a"));
        QCOMPARE(a.GetNode()->nodeName(), QStringLiteral("a"));
        // The node has left its parent, so there is no place to move it to. The moves return false
        // even though the item still has a neighbour in the tree.
        QVERIFY(!tree.MoveBranchUp(a, AttributesAndText, false));
        QVERIFY(!tree.MoveBranchDown(a, AttributesAndText, false));
        QList<CTreeCursor> found;
        tree.searchItem(
            found, tree.GetRootItem(), QStringLiteral("t"),
            {.labels = true, .attributeNames = true, .attributeValues = true, .comments = true, .texts = true});
        QStringList labels;
        for (const CTreeCursor &match : found)
            labels << match.GetText();
        // The search goes by the items, so the removed branch is still found. #document matches by
        // the t in its label, and a, whose label and attribute hold no t, by its text.
        QCOMPARE(labels, QStringList({"#document", "a", "#text"}));
        tree.HighLightDOMNode(a.GetNode());
        QCOMPARE(tree.GetSelectedItem(), a);
        // The DOM refuses first and the exception leaves the item in place, as the next line
        // checks.
        QVERIFY_THROWS_EXCEPTION(dom::ComError, tree.DeleteItem(a)); // no longer a child of r
        QCOMPARE(a.GetText(), QStringLiteral("a"));

        // Loading replaces the document's whole content, yet the items go on showing the former
        // nodes until the tree is emptied.
        QVERIFY(document->loadXML(QStringLiteral("<other/>")));
        QCOMPARE(outlineOf(tree), QStringLiteral("#document(0)[r(1)[a(1)[x(2),#text(3)],b(1)]]"));
        CTreeCursor b = itemNamed(tree, QStringLiteral("b"));
        QVERIFY(!tree.MoveBranchUp(b, AttributesAndText, false));
        QCOMPARE(tree.DeleteTree(), S_OK);
        QVERIFY(tree.GetRootItem().IsEmpty());
    }

    void dropCopiesTheWholeBranch()
    {
        HVXMLDomTreeCtrl source, target;
        dom::DocumentPtr from = parsed(QStringLiteral("<r><s k='v'>hidden<x/></s></r>"));
        dom::DocumentPtr to = parsed(QStringLiteral("<t><u/></t>"));
        walkInto(source, from);
        walkInto(target, to);
        source.RegisterOleDragDrop();
        target.RegisterOleDragDrop();
        // The drop reads the selected branch from the tree named here, so this has to be set
        // before OnDrop. The highlighted item of the receiving tree says where the branch goes.
        CTreeDropTarget::m_shWndTreeCtrl = &source;
        itemNamed(source, QStringLiteral("s")).Select();

        itemNamed(target, QStringLiteral("#document")).SelectDropTarget();
        QVERIFY(!target.dropTarget()->OnDrop(Qt::MoveAction)); // no second document element

        // Started after the refused drop, so it counts only the one that succeeds.
        QSignalSpy dropped(&target, &CTreeCtrlEx::itemsDropped);
        itemNamed(target, QStringLiteral("u")).SelectDropTarget();
        QVERIFY(target.dropTarget()->OnDrop(Qt::MoveAction));
        QCOMPARE(dropped.count(), 1);
        // The text has no item in either tree but is copied with the branch. The attribute is
        // written with double quotes in the receiving document, unlike in the source.
        QCOMPARE(serialised(to), QStringLiteral("<t><u><s k=\"v\">hidden<x/></s></u></t>"));
        QCOMPARE(outlineOf(target), QStringLiteral("#document(0)[t(1)[u(1)[s(1)[x(1)]]]]"));
        // A move takes the branch out of the source document and its tree once the copy is made;
        // the refused drop above had left it there.
        QCOMPARE(serialised(from), QStringLiteral("<r/>"));
        QCOMPARE(outlineOf(source), QStringLiteral("#document(0)[r(1)]"));
        QVERIFY(target.GetDropHilightItem().IsEmpty());
    }

    // The target y lies two levels below the dragged s, so looking at the direct parent alone
    // would not notice it. A move there would put s inside itself; the drop returns false and the
    // document stays unchanged.
    void dropOntoItsOwnBranchIsRefused()
    {
        HVXMLDomTreeCtrl tree;
        dom::DocumentPtr document = parsed(QStringLiteral("<r><s><x><y/></x></s></r>"));
        walkInto(tree, document);
        tree.RegisterOleDragDrop();
        CTreeDropTarget::m_shWndTreeCtrl = &tree;
        itemNamed(tree, QStringLiteral("s")).Select();
        itemNamed(tree, QStringLiteral("y")).SelectDropTarget();
        QVERIFY(!tree.dropTarget()->OnDrop(Qt::MoveAction));
        QCOMPARE(serialised(document), QStringLiteral("<r><s><x><y/></x></s></r>"));
    }
};

LEXARA_TEST(TestDomTree);
#include "tst_domtree.moc"
