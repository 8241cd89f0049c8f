/*
 * Tests the tree's context menu at two levels. The treemenu functions are called directly to check
 * which entries are greyed and where element inserts land, and a TreeTab is driven through select,
 * BuildContextMenu and RunContextChoice or onCommand to check what a choice does. Each of the
 * end-to-end tests compares the DOM text or the tree outline and then the document's modified
 * flag, since a choice has to keep all of these in step. Helpers read the menu back as plain
 * lists, so order counts in the comparisons.
 */
#include "documents/XmlDocumentCommandIds.h"
#include "platform/dom/Document.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/dtdparser/Parser.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"
#include "tests/views/TreeTabFixture.h"
#include "views/tree/TreeCommandIds.h"
#include "views/tree/TreeContextMenu.h"

#include <QMenu>
#include <QtTest>

namespace {

using namespace app::cmd;
using IdList = QList<int>;

// The ids of the menu's greyed entries, in menu order.
IdList greyedIds(const QMenu &menu)
{
    IdList ids;
    for (const QAction *action : menu.actions()) {
        // Separators are actions too and are passed over, so the list holds command ids alone.
        if (!action->isSeparator() && !action->isEnabled())
            ids << action->data().toInt();
    }
    return ids;
}

// The texts of the entries between Insert Child Element and the first separator.
QStringList insertTexts(const QMenu &menu)
{
    QStringList texts;
    // The flag is raised at the end of each pass, so Insert Child Element itself is not collected
    // and separators above it do not end the loop. With no inserts, the separator right after that
    // entry ends it and the list is empty.
    bool after = false;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator() && after)
            break;
        if (after)
            texts << action->text();
        after = after || action->data().toInt() == ContextInsertChild;
    }
    return texts;
}

dom::DocumentPtr parsed(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    // A fixture that fails to parse aborts the whole run, so callers use the result without a
    // check.
    if (!document->loadXML(xml))
        qFatal("fixture does not load: %s", qPrintable(document->parseError().reason));
    return document;
}

// In menu order, because the greying rows splice this list into longer ones. The document rows
// spell their ids out instead: comments and processing instructions stay enabled there.
const IdList LeafInserts{InsertAttribute, InsertText, InsertComment, InsertPI, InsertCData};

// The match is on the full text, including the & of a mnemonic and the tab before a shortcut. A
// text not in the menu gives null, and callers here dereference the result directly.
const QAction *entry(const QMenu &menu, const QString &text)
{
    for (const QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The sequence starts empty, so an inserted element is its only child and the expected XML stays
// short.
const QByteArray kSchema = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                           "<xsd:element name=\"e\"><xsd:complexType><xsd:sequence/></xsd:complexType>"
                           "</xsd:element></xsd:schema>";
const QString kSequence = QStringLiteral("xsd:schema/xsd:element/xsd:complexType/xsd:sequence");

} // namespace

class TestTreeMenu : public QObject
{
    Q_OBJECT

private slots:
    void greying_data()
    {
        QTest::addColumn<int>("nodeType");
        QTest::addColumn<bool>("underDocument");
        QTest::addColumn<bool>("hasElementItem");
        QTest::addColumn<IdList>("greyed");
        // Values follow the order of the columns above, and the ids follow the menu from top to
        // bottom, since QCOMPARE on lists is sensitive to order.
        QTest::newRow("root element") << int(dom::NODE_ELEMENT) << true << false
                                      << IdList{ContextInsertElement, ContextCut, ContextCopy,
                                                ContextDelete,        MoveUp,     MoveDown};
        QTest::newRow("inner element") << int(dom::NODE_ELEMENT) << false << false << IdList{};
        QTest::newRow("attribute") << int(dom::NODE_ATTRIBUTE) << false << false
                                   << IdList{ContextInsertElement, ContextInsertChild} + LeafInserts
                                          + IdList{ContextPaste, MoveUp, MoveDown};
        QTest::newRow("text") << int(dom::NODE_TEXT) << false << false
                              << IdList{ContextInsertElement, ContextInsertChild} + LeafInserts
                                     + IdList{ContextPaste, ContextRename};
        QTest::newRow("document with a root element")
            << int(dom::NODE_DOCUMENT) << false << true
            << IdList{ContextInsertElement, ContextInsertChild, InsertAttribute, InsertText,    InsertCData, ContextCut,
                      ContextCopy,          ContextPaste,       ContextDelete,   ContextRename, MoveUp,      MoveDown};
        // Differs from the row before in ContextInsertChild alone: a document can hold just one
        // root element, so hasElementItem decides that entry.
        QTest::newRow("empty document keeps Insert Child Element")
            << int(dom::NODE_DOCUMENT) << false << false
            << IdList{ContextInsertElement, InsertAttribute, InsertText,    InsertCData, ContextCut, ContextCopy,
                      ContextPaste,         ContextDelete,   ContextRename, MoveUp,      MoveDown};
    }

    void greying()
    {
        QFETCH(int, nodeType);
        QFETCH(bool, underDocument);
        QFETCH(bool, hasElementItem);
        QFETCH(IdList, greyed);
        std::unique_ptr<QMenu> menu(treemenu::Build({nodeType, underDocument, hasElementItem}, nullptr));
        // This count takes in the separators, which greyedIds leaves out.
        QCOMPARE(menu->actions().size(), 17);
        QCOMPARE(greyedIds(*menu), greyed);
    }

    // Each allowed child goes directly after Insert Child Element, so the last listed comes
    // first; children without an entry or with an id outside the insert range are left out.
    void modelInsertsStandInReverse()
    {
        // Traced: complexType goes in at index 2, "unknown" has no Element entry and is passed
        // over, simpleType then takes index 2 and pushes complexType to 3, and "outside" is
        // dropped for its id 32771.
        const dom::DocumentPtr model = parsed(QStringLiteral(
            "<XSD><Element name=\"element\" menuID=\"2011\"><Content name=\"complexType\"/>"
            "<Content name=\"unknown\"/><Content name=\"simpleType\"/><Content name=\"outside\"/></Element>"
            "<Element name=\"complexType\" menuID=\"2009\"/><Element name=\"simpleType\" menuID=\"2027\"/>"
            "<Element name=\"outside\" menuID=\"32771\"/></XSD>"));
        // The node is named xsd:element while the model's entry is plain "element", so the lookup
        // has to work without the prefix.
        const dom::DocumentPtr schema = parsed(QStringLiteral(
            "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:element name=\"a\"/></xsd:schema>"));
        std::unique_ptr<QMenu> menu(treemenu::Build({dom::NODE_ELEMENT, false, false}, nullptr));
        QVERIFY(treemenu::AddModelInserts(*menu, schema->documentElement()->firstChild(), model->documentElement()));
        QCOMPARE(insertTexts(*menu), (QStringList{"simpleType", "complexType"}));
        // Index 2 is the first place after Insert Element and Insert Child Element. The action's
        // data is the menuID of the model's entry.
        const QAction *first = menu->actions().at(2);
        QCOMPARE(first->data().toInt(), 2027);
    }

    void dtdInsertsKeepTheirOrder()
    {
        std::unique_ptr<QMenu> menu(treemenu::Build({dom::NODE_ELEMENT, false, false}, nullptr));
        // Unlike the model inserts, the first name given ends up first. The child is identified by
        // a property holding its name, not by a command id.
        treemenu::AddDtdInserts(*menu, {"title", "chapter"});
        QCOMPARE(insertTexts(*menu), (QStringList{"title", "chapter"}));
        QCOMPARE(menu->actions().at(2)->property(treemenu::DtdChildProperty).toString(), QStringLiteral("title"));
    }

    // A schema's element gets the inserts its menu model entry allows; choosing one appends the
    // element with its placeholder values as the last child, unselected, and marks the document.
    void schemaInserts()
    {
        TreeTab tab(kSchema, {}, QStringLiteral("s.xsd"));
        tab.select(kSequence);
        std::unique_ptr<QMenu> menu(tab.tree->BuildContextMenu());
        const QStringList inserts = insertTexts(*menu);
        // Only two names are checked, as the full list depends on the menu model; a failure prints
        // the list. Finding "element" here also ensures the entry lookup below is not null.
        QVERIFY2(inserts.contains("element") && inserts.contains("choice"), qPrintable(inserts.join(u',')));
        const QAction *element = entry(*menu, QStringLiteral("element"));
        QCOMPARE(element->data().toInt(), 2011);
        // The action belongs to the menu, so the menu must stay alive until the choice has run.
        tab.tree->RunContextChoice(*element);
        QVERIFY(tab.xml().contains(QStringLiteral("<xsd:sequence><xsd:element name=\"xxxx\" type=\"xsd:string\"/>"
                                                  "</xsd:sequence>")));
        // The XML check above covers the DOM only; this one shows that the tree received a
        // matching item.
        const CTreeCursor added = tab.item(kSequence + "/xsd:element");
        QVERIFY(!added.IsEmpty());
        QCOMPARE(added.GetImageID(), int(dom::NODE_ELEMENT));
        QVERIFY(tab.tree->isExpanded(tab.item(kSequence)));
        QCOMPARE(tab.tree->m_curItem, tab.item(kSequence));
        QVERIFY(tab.doc.isModified());
    }

    void insertWithoutBuilderChangesNothing()
    {
        TreeTab tab(kSchema, {}, QStringLiteral("s.xsd"));
        tab.select(kSequence);
        const QString before = tab.xml();
        // The command counts as handled, yet neither the XML nor the modified flag changes.
        QVERIFY(tab.tree->onCommand(2030));
        QCOMPARE(tab.xml(), before);
        QVERIFY(!tab.doc.isModified());
    }

    // An insert the DOM refuses (a second schema element at the top) adds no item.
    void refusedInsertAddsNoItem()
    {
        TreeTab tab(kSchema, {}, QStringLiteral("s.xsd"));
        tab.select("");
        const QString outline = tab.outline();
        // Has to exist before the command runs, so that the refusal's message is recorded; exactly
        // one is expected.
        fw::PromptScript prompts;
        QVERIFY(tab.tree->onCommand(2023));
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(tab.outline(), outline);
        QVERIFY(!tab.doc.isModified());
    }

    // An XML document offers the children its DTD allows; without a DTD it has only the
    // fixed entries.
    void dtdInserts_data()
    {
        QTest::addColumn<QString>("dtd");
        QTest::addColumn<QStringList>("inserts");
        QTest::newRow("with a DTD") << "<!ELEMENT r (a|b)*><!ELEMENT a EMPTY><!ELEMENT b EMPTY>"
                                    << QStringList{"a", "b"};
        QTest::newRow("without") << "" << QStringList{};
    }

    void dtdInserts()
    {
        QFETCH(QString, dtd);
        QFETCH(QStringList, inserts);
        TreeTab tab("<r><a/></r>");
        if (!dtd.isEmpty()) {
            tab.doc.InitFromDtd(QStringLiteral("r.dtd"), tab.doc.GetDom(),
                                dtd::Parser::parseText(dtd, QStringLiteral("r.dtd"), false));
            // Cleared after the DTD is attached, so that the last check of this test reports the
            // insert and nothing earlier.
            tab.doc.setModifiedFlag(false);
        }
        tab.select("r");
        std::unique_ptr<QMenu> menu(tab.tree->BuildContextMenu());
        QCOMPARE(insertTexts(*menu), inserts);
        // Greyed with and without a DTD, because r is the root element and can have no sibling
        // element.
        QVERIFY(!entry(*menu, QStringLiteral("Insert &Element (newElement)\tCtrl+E"))->isEnabled());
        if (inserts.isEmpty())
            return;
        tab.tree->RunContextChoice(*entry(*menu, QStringLiteral("b")));
        // The new b follows the existing a; the outline then confirms the same order in the tree.
        QCOMPARE(tab.xml(), QStringLiteral("<r><a/><b/></r>"));
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(a,b))"));
        QVERIFY(tab.doc.isModified());
    }
};

LEXARA_TEST(TestTreeMenu);
#include "tst_treemenu.moc"
