#include "app/documents/XmlDocumentCommandIds.h"
#include "platform/dom/Document.h"
#include "tests/support/TestMain.h"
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
        if (!action->isSeparator() && !action->isEnabled())
            ids << action->data().toInt();
    }
    return ids;
}

// The texts of the entries between Insert Child Element and the first separator.
QStringList insertTexts(const QMenu &menu)
{
    QStringList texts;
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
    if (!document->loadXML(xml))
        qFatal("fixture does not load: %s", qPrintable(document->parseError().reason));
    return document;
}

const IdList LeafInserts{InsertAttribute, InsertText, InsertComment, InsertPI, InsertCData};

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
        QCOMPARE(menu->actions().size(), 17);
        QCOMPARE(greyedIds(*menu), greyed);
    }

    // Each allowed child goes directly after Insert Child Element, so the last listed comes
    // first; children without an entry or with an id outside the insert range are left out.
    void modelInsertsStandInReverse()
    {
        const dom::DocumentPtr model = parsed(QStringLiteral(
            "<XSD><Element name=\"element\" menuID=\"2011\"><Content name=\"complexType\"/>"
            "<Content name=\"unknown\"/><Content name=\"simpleType\"/><Content name=\"outside\"/></Element>"
            "<Element name=\"complexType\" menuID=\"2009\"/><Element name=\"simpleType\" menuID=\"2027\"/>"
            "<Element name=\"outside\" menuID=\"32771\"/></XSD>"));
        const dom::DocumentPtr schema = parsed(QStringLiteral(
            "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:element name=\"a\"/></xsd:schema>"));
        std::unique_ptr<QMenu> menu(treemenu::Build({dom::NODE_ELEMENT, false, false}, nullptr));
        QVERIFY(treemenu::AddModelInserts(*menu, schema->documentElement()->firstChild(), model->documentElement()));
        QCOMPARE(insertTexts(*menu), (QStringList{"simpleType", "complexType"}));
        const QAction *first = menu->actions().at(2);
        QCOMPARE(first->data().toInt(), 2027);
    }

    void dtdInsertsKeepTheirOrder()
    {
        std::unique_ptr<QMenu> menu(treemenu::Build({dom::NODE_ELEMENT, false, false}, nullptr));
        treemenu::AddDtdInserts(*menu, {"title", "chapter"});
        QCOMPARE(insertTexts(*menu), (QStringList{"title", "chapter"}));
        QCOMPARE(menu->actions().at(2)->property(treemenu::DtdChildProperty).toString(), QStringLiteral("title"));
    }
};

LEXARA_TEST(TestTreeMenu);
#include "tst_treemenu.moc"
