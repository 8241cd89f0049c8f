#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"
#include "tests/views/TreeTabFixture.h"
#include "views/tree/NodeValueRules.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

using Kinds = TreeTab::Kinds;

const QByteArray kAllKinds = "<?xml version=\"1.0\"?>\n"
                             "<r xmlns:p=\"urn:p\" id=\"1\"><?pi go?><!--note--><a x=\" 2 \">  hi  <![CDATA[c]]>"
                             "<b/></a></r>";

Kinds treeItems(const QString &which)
{
    Kinds kinds;
    kinds.attributes = !which.contains(u'A');
    kinds.text = !which.contains(u'T');
    kinds.comments = !which.contains(u'C');
    kinds.pis = !which.contains(u'P');
    kinds.cdata = !which.contains(u'D');
    return kinds;
}

} // namespace

class TestTreeView : public QObject
{
    Q_OBJECT

private slots:
    // Which kinds get tree items and which get grid rows, for the settings of each kind.
    void kindsAsItemsOrRows_data()
    {
        QTest::addColumn<QString>("asItems");
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QStringList>("rowsOfA");
        QTest::newRow("defaults") << ""
                                  << "#document(r(a(b)))"
                                  << QStringList{"Attribute|x|2", "Text||hi", "CDATASection||c", "Attribute||"};
        QTest::newRow("text as items") << "T"
                                       << "#document(r(a(#text,b)))"
                                       << QStringList{"Attribute|x|2", "CDATASection||c", "Attribute||"};
        QTest::newRow("attributes as items") << "A"
                                             << "#document(r(xmlns:p,id,a(x,b)))"
                                             << QStringList{"|||"}; // no attribute rows; the rows left are read below
        QTest::newRow("all as items") << "ATCPD"
                                      << "#document(xml,r(xmlns:p,id,pi,#comment,a(x,#text,#cdata-section,b)))"
                                      << QStringList{};
    }
    void kindsAsItemsOrRows()
    {
        QFETCH(QString, asItems);
        QFETCH(QString, outline);
        QFETCH(QStringList, rowsOfA);
        TreeTab tab(kAllKinds, treeItems(asItems));
        QCOMPARE(tab.outline(), outline);
        tab.select("r/a");
        if (asItems == "A")
            rowsOfA = QStringList{"Text||hi", "CDATASection||c"};
        QCOMPARE(tab.rows(), rowsOfA);
        // The root element lists its namespace declarations; its leaf children follow.
        tab.select("r");
        if (asItems.isEmpty())
            QCOMPARE(tab.rows(), (QStringList{"Attribute|xmlns:p|urn:p", "Attribute|id|1", "ProcessInstruction|pi|go",
                                              "Comment||note", "Attribute||"}));
        QVERIFY(tab.grid->isEnabled());
        QVERIFY(!tab.pane->isEnabled());
    }

    // Rebuilding with other settings gives another outline; the tree is rebuilt only after the
    // DOM changed.
    void rebuildFollowsTheSettingsOfTheMoment()
    {
        TreeTab tab(kAllKinds);
        tab.preferences.m_bTreeComments = false;
        tab.tree->RebuildTree();
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(a(b)))"));
        tab.doc.SetContentChanged(true);
        tab.tree->RebuildTree();
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(#comment,a(b)))"));
        QVERIFY(!tab.doc.IsContentChanged());
    }

    // Clicking through the tree writes nothing: mixed content, white space and attribute order
    // stay as they were, and the document is not marked modified.
    void clickingAwayLeavesUneditedNodesAlone()
    {
        const QByteArray xml = "<r><p z=\"1\" a=\" 2 \">Hello <b>w</b> again<!--  lead --></p></r>";
        TreeTab tab(xml);
        const QString before = tab.xml();
        tab.select("r/p");
        tab.select("r/p/b");
        tab.select("r/p");
        tab.tree->CommitNodeChanges();
        QCOMPARE(tab.xml(), before);
        QVERIFY(!tab.doc.isModified());

        // A comment shown as a tree item keeps its leading blanks when the pane was not edited.
        TreeTab items(xml, treeItems("C"));
        items.select("r/p/#comment");
        items.select("r/p");
        QCOMPARE(items.xml(), before);
    }

    // Edits in the grid reach the DOM at the commit, and only the changed rows are rewritten.
    void gridEditsReachTheDom_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("value") << "value"
                               << "<a x=\"new\" y=\"2\">t<!--c--><b/></a>";
        QTest::newRow("rename") << "rename"
                                << "<a y=\"2\" w=\"1\">t<!--c--><b/></a>";
        QTest::newRow("new attribute") << "add"
                                       << "<a x=\"1\" y=\"2\" n=\"\">t<!--c--><b/></a>";
        QTest::newRow("new text before elements") << "text"
                                                  << "<a x=\"1\" y=\"2\">t<!--c-->more<b/></a>";
        QTest::newRow("delete comment") << "delete"
                                        << "<a x=\"1\" y=\"2\">t<b/></a>";
        QTest::newRow("text becomes comment") << "kind"
                                              << "<a x=\"1\" y=\"2\"><!--t--><!--c--><b/></a>";
    }
    void gridEditsReachTheDom()
    {
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        TreeTab tab("<r><a x=\"1\" y=\"2\">t<!--c--><b/></a></r>");
        tab.select("r/a");
        CGridCtrl &g = tab.grid->grid();
        if (edit == "value") {
            g.SetItemText(tab.rowWith("1"), 2, "new");
        } else if (edit == "rename") {
            g.SetItemText(tab.rowWith("x"), 1, "w");
        } else if (edit == "add") {
            g.SetItemText(g.GetRowCount() - 1, 1, "n");
        } else if (edit == "text") {
            g.SetItemText(tab.grid->InsertTextRow(), 2, "more");
        } else if (edit == "delete") {
            g.SetFocusCell({tab.rowWith("c"), 2});
            QVERIFY(tab.grid->onCommand(1164));
            QVERIFY(tab.doc.isModified());
        } else if (edit == "kind") {
            g.SetItemText(tab.rowWith("t"), 0, "Comment");
        }
        tab.select("r");
        QCOMPARE(tab.doc.GetDom()->documentElement()->firstChild()->xml(), expected);
        // A second commit finds nothing more to write.
        tab.select("r/a");
        tab.select("r");
        QCOMPARE(tab.doc.GetDom()->documentElement()->firstChild()->xml(), expected);
    }

    // Rows that make nothing, and empty values that still make a node.
    void emptyNamesAndEmptyValues()
    {
        TreeTab tab("<r><a/></r>");
        tab.select("r/a");
        CGridCtrl &g = tab.grid->grid();
        g.SetItemText(tab.grid->InsertProcessInstructionRow(), 2, "data");
        tab.grid->InsertTextRow();
        g.SetItemText(tab.grid->InsertAttributeRow(), 1, "e");
        tab.select("r");
        const dom::NodePtr a = tab.doc.GetDom()->documentElement()->firstChild();
        QCOMPARE(a->xml(), QStringLiteral("<a e=\"\"></a>"));
        QCOMPARE(a->firstChild()->nodeType(), dom::NODE_TEXT);
        QCOMPARE(a->childNodes()->length(), 1);
    }

    // Names and values XML does not allow are refused where they are typed, with the old text
    // back in the cell; a row that reaches the commit all the same leaves the DOM as it was.
    void badNamesAndValuesAreRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cellOf");
        QTest::addColumn<QString>("typed");
        QTest::newRow("not a name") << 1 << "x"
                                    << "1x";
        QTest::newRow("name taken") << 1 << "x"
                                    << "y";
        QTest::newRow("control character") << 2 << "1"
                                           << "a\x01";
        QTest::newRow("comment with --") << 2 << "c"
                                         << "a--b";
    }
    void badNamesAndValuesAreRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, cellOf);
        QFETCH(QString, typed);
        TreeTab tab("<r><a x=\"1\" y=\"2\"><!--c--><b/></a></r>");
        const QString before = tab.xml();
        tab.select("r/a");
        CGridCtrl &g = tab.grid->grid();
        const int row = tab.rowWith(cellOf);
        fw::PromptScript prompts;

        g.SetFocusCell({row, column});
        QTest::keyClick(&g, Qt::Key_F2);
        auto *editor = g.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(prompts.texts().size(), 1);
        QCOMPARE(g.GetItemText(row, column), cellOf);

        // A paste is refused alike, the cell back to its text from the DOM.
        QGuiApplication::clipboard()->setText(typed);
        g.SetFocusCell({row, column});
        g.PasteCells();
        QCOMPARE(prompts.texts().size(), 2);
        QCOMPARE(g.GetItemText(row, column), cellOf);

        // The same text put in behind the grid's back is refused by the commit.
        g.SetItemText(row, column, typed);
        tab.select("r");
        QCOMPARE(prompts.texts().size(), 3);
        QCOMPARE(tab.xml(), before);
    }

    // A namespace declaration keeps a URI: a prefix is never unbound, and a value that is no
    // URI reference is refused; other attributes take any text.
    void namespaceDeclarationsNeedAUri_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("prefixed, urn") << "xmlns:p"
                                       << "urn:p" << false;
        QTest::newRow("default emptied") << "xmlns"
                                         << "" << false;
        QTest::newRow("prefix unbound") << "xmlns:p"
                                        << "" << true;
        QTest::newRow("blank in URI") << "xmlns:p"
                                      << "http://x y" << true;
        QTest::newRow("default, not a URI") << "xmlns"
                                            << "a b" << true;
        QTest::newRow("plain attribute") << "href"
                                         << "a b" << false;
    }
    void namespaceDeclarationsNeedAUri()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        QCOMPARE(!NodeValueProblem(dom::NODE_ATTRIBUTE, name, value).isEmpty(), refused);
    }

    // The kinds the settings show as tree items are not offered as row kinds.
    void typeCellsFollowTheSettings()
    {
        TreeTab tab("<r/>", treeItems("ATCPD"));
        tab.select("r");
        const int row = tab.grid->InsertTextRow();
        QCOMPARE(tab.grid->grid().GetItemText(row, 0), QString());
        CGridRowItem read;
        tab.grid->GetNodeRow(0, read);
        QCOMPARE(read.GetType(), 0);
        // Out of range leaves the record as it was.
        read.SetName("kept");
        tab.grid->GetNodeRow(-1, read);
        tab.grid->GetNodeRow(tab.grid->GetNodeRowCount(), read);
        QCOMPARE(read.GetName(), QStringLiteral("kept"));
    }

    // Choosing Text in the Type cell greys the Name cell and makes it read-only; Attribute
    // gives it back.
    void typeChangeLocksTheNameCell()
    {
        TreeTab tab("<r/>");
        tab.select("r");
        CGridCtrl &g = tab.grid->grid();
        const int row = tab.grid->InsertAttributeRow();
        g.SetFocusCell({row, 0});
        QTest::keyClick(&g, Qt::Key_F2);
        auto *combo = g.viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        combo->setCurrentText("Text");
        emit combo->activated(combo->currentIndex());
        QVERIFY(!g.IsCellEditable(row, 1));
        QCOMPARE(g.GetItemBkColour(row, 1), QColor(128, 128, 128));
        combo->setCurrentText("Attribute");
        emit combo->activated(combo->currentIndex());
        QVERIFY(g.IsCellEditable(row, 1));
        QVERIFY(!g.GetItemBkColour(row, 1).isValid() || g.GetItemBkColour(row, 1) != QColor(128, 128, 128));
        QVERIFY(tab.doc.isModified());
    }

    // In a schema, a new attribute row of an element the menu model knows offers its attribute
    // names; a plain document's rows stay free text.
    void attributeNamesFromTheMenuModel()
    {
        const QByteArray xsd = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:all/></xsd:schema>";
        TreeTab schema(xsd, {}, "s.xsd");
        schema.doc.LoadMenuModel();
        schema.select("xsd:schema/xsd:all");
        const int row = schema.grid->InsertAttributeRow();
        QCOMPARE(schema.grid->grid().GetComboOptions(row, 1), (QStringList{"id", "maxOccurs", "minOccurs"}));

        TreeTab plain("<all/>");
        plain.doc.LoadMenuModel();
        plain.select("all");
        QVERIFY(!plain.grid->grid().IsComboCell(plain.grid->InsertAttributeRow(), 1));
    }

    // The pane puts its text into the grid's Name or Value focus cell, never into a Type cell.
    void paneTextGoesToTheFocusCell()
    {
        TreeTab tab("<r a=\"1\"/>");
        tab.select("r");
        CGridCtrl &g = tab.grid->grid();
        g.SetFocusCell({1, 0});
        tab.grid->SetFocusCellText("zz");
        QCOMPARE(g.GetItemText(1, 0), QStringLiteral("Attribute"));
        const int text = tab.grid->InsertTextRow();
        g.SetFocusCell({text, 1});
        tab.grid->SetFocusCellText("name");
        QCOMPARE(g.GetItemText(text, 1), QStringLiteral("name"));
    }

    // The pane's text goes into the node when the pane loses activation: leading white space
    // dropped, trailing kept; the schema namespace and bad values are never written.
    void paneCommitsOnLeave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("messages");
        QTest::newRow("trimmed at the start") << "\n  new  "
                                              << "<r><!--new  --></r>" << 0;
        QTest::newRow("schema namespace") << "http://www.w3.org/2001/XMLSchema"
                                          << "<r><!--old--></r>" << 0;
        QTest::newRow("bad comment") << "a--b"
                                     << "<r><!--old--></r>" << 1;
    }
    void paneCommitsOnLeave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(int, messages);
        TreeTab tab("<r><!--old--></r>", treeItems("C"));
        tab.select("r/#comment");
        QVERIFY(tab.pane->isEnabled());
        QCOMPARE(tab.pane->toPlainText(), QStringLiteral("old"));
        fw::PromptScript prompts;
        tab.pane->selectAll();
        tab.pane->insertPlainText(typed);
        tab.pane->onActivateView(false, tab.grid, tab.pane);
        QCOMPARE(tab.xml(), expected);
        QCOMPARE(prompts.texts().size(), messages);
    }

    // A long value comes into the pane by slices; the pane is read-only until it is whole and
    // counts as unedited, so no commit writes a part of it.
    void longValueComesInBySlices()
    {
        TreeTab tab("<r><!--old--></r>", treeItems("C"));
        tab.select("r/#comment");
        const QString text = QString(75, u'y').append(u'\n').repeated(10000);
        tab.pane->SetNodeText(text);
        QVERIFY(tab.pane->isReadOnly());
        tab.tree->CommitNodeChanges();
        QCOMPARE(tab.xml(), QStringLiteral("<r><!--old--></r>"));
        QTRY_VERIFY(!tab.pane->isReadOnly());
        QCOMPARE(tab.pane->toPlainText(), text);
        QVERIFY(!tab.pane->IsEdited());
    }

    // Keys reach the grid and mark the document modified; typed characters only once the pane
    // shows a node.
    void paneKeysMarkModified()
    {
        TreeTab tab("<r><!--old--></r>", treeItems("C"));
        tab.select("r/#comment");
        tab.pane->SetDetached(true);
        QTest::keyClick(tab.pane, Qt::Key_X);
        QVERIFY(!tab.doc.isModified());
        QTest::keyClick(tab.pane, Qt::Key_Right);
        QVERIFY(tab.doc.isModified());
    }

    // No grid menu over an attribute; over an element the kinds shown as tree items are greyed.
    void contextMenu()
    {
        TreeTab tab("<r a=\"1\">t</r>", treeItems("AT"));
        tab.select("r/a");
        QVERIFY(!tab.grid->CreateContextMenu());
        tab.select("r");
        const std::unique_ptr<QMenu> menu = tab.grid->CreateContextMenu();
        QVERIFY(menu);
        QStringList enabled;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text();
        }
        QCOMPARE(enabled, (QStringList{"Insert Co&mment", "Insert Process &Instruction", "Insert C&DATA Section",
                                       "Delete &row"}));
    }

    // A node removed behind the tree's back, and a DOM emptied by a failed parse: commits and
    // commands do nothing and nothing crashes.
    void vanishedNodesAreLeftAlone()
    {
        TreeTab tab("<r><a x=\"1\"/><b/></r>");
        tab.select("r/a");
        tab.grid->grid().SetItemText(1, 2, "2");
        const dom::NodePtr a = tab.doc.GetDom()->documentElement()->firstChild();
        a->parentNode()->removeChild(a);
        tab.select("r/b");
        QCOMPARE(tab.xml(), QStringLiteral("<r><b/></r>"));

        tab.tree->ClearTree();
        HVXmlDom::releaseDOM(tab.doc.GetDom());
        tab.doc.SetContentChanged(true);
        tab.tree->RebuildTree();
        QCOMPARE(tab.outline(), QString());
        tab.grid->InsertAttributeRow();
        QCOMPARE(tab.tree->CommitNodeChanges(), 0L);
        QVERIFY(!tab.tree->InsertDTDChildElement("x"));
    }

    // Find Next walks the matches once each, says when it is through and starts again.
    void findNextCyclesThroughMatches()
    {
        TreeTab tab("<r><item/><other/><item/></r>");
        fw::PromptScript prompts;
        const auto find = [&] { tab.tree->FindNext(tab.tree->GetRootItem(), "item", 0, {}, 0, 1, 0, 1, 0, 0, 0, 0); };
        CTreeCursor first = tab.tree->GetRootItem().GetChild().GetChild();
        CTreeCursor second = first.GetNextSibling().GetNextSibling();
        find();
        QCOMPARE(tab.tree->GetSelectedItem(), first);
        find();
        QCOMPARE(tab.tree->GetSelectedItem(), second);
        find();
        QCOMPARE(prompts.texts(), QStringList{"Finished Searching the Document"});
        QCOMPARE(tab.tree->GetSelectedItem(), tab.tree->GetRootItem());
        find();
        QCOMPARE(tab.tree->GetSelectedItem(), first);
    }

    // A child chosen in the DTD pane goes last under the selected element.
    void insertFromTheDtdPane()
    {
        TreeTab tab("<r><a/></r>");
        tab.select("r");
        QVERIFY(tab.tree->InsertDTDChildElement("z"));
        QCOMPARE(tab.xml(), QStringLiteral("<r><a/><z/></r>"));
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(a,z))"));
    }

    // The rebuild reads the root's default namespace and the DOCTYPE.
    void rebuildReadsNamespaceAndDoctype()
    {
        TreeTab tab("<!DOCTYPE r SYSTEM \"missing.dtd\"><r xmlns=\"urn:x\"/>");
        QCOMPARE(tab.doc.m_strSchemaName, QStringLiteral("urn:x"));
        QCOMPARE(tab.doc.m_strDoctypeName, QStringLiteral("r"));
        QCOMPARE(tab.doc.m_strDtdFile, QStringLiteral("missing.dtd"));
    }
};

LEXARA_TEST(TestTreeView);
#include "tst_treeview.moc"
