/*
 * Checks the queries CXmlDom answers from a DTD description, a document of Element entries holding
 * Content and attribute entries: element names, children, attributes, ancestors and descendants
 * over several levels. Descriptions come from fixture files or inline XML, and results are
 * compared as ordered lists, since the order of names is part of the contract. The queries add to
 * the caller's list instead of replacing it, so tests that reuse a list clear it first unless the
 * adding itself is under test. A last test covers the lookup of the document name behind an entity
 * node.
 */
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

namespace {

// qFatal ends the whole run, so a malformed fixture cannot pass as a description that merely
// answers with empty lists.
dom::DocumentPtr loaded(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->loadXML(xml))
        qFatal("fixture does not load: %s", qPrintable(document->parseError().reason));
    return document;
}

// The path is built by joining adjacent string literals, so LEXARA_TEST_DATA has to be a literal
// itself.
QString fixture(const char *name)
{
    QFile file(QStringLiteral(LEXARA_TEST_DATA "/generators/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestDtdQueries : public QObject
{
    Q_OBJECT

private slots:
    void elementNames()
    {
        const dom::DocumentPtr description = loaded(fixture("dtd-description.xml"));
        QStringList all;
        CXmlDom::getDTDElements(description, all, false);
        // Without the filter each entry counts, so item, which has two, is listed twice.
        QCOMPARE(all, QStringList({"root", "a", "b", "c", "item", "item", "d", "x", "e", "say\"hi'"}));
        // The filtered call drops e and lists item once, and the name already in the list stays in
        // front.
        QStringList withContent{"kept"};
        QCOMPARE(CXmlDom::getDTDElements(description, withContent, true), 0L);
        QCOMPARE(withContent, QStringList({"kept", "root", "a", "b", "c", "item", "d", "x", "say\"hi'"}));
    }

    // Kind 0 asks for attributes and kind 1 for children.
    void childrenAndAttributes_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dataOnly");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sequence") << "root" << 1 << false << QStringList{"a", "item"};
        QTest::newRow("text only has no children") << "c" << 1 << false << QStringList{};
        QTest::newRow("children, markers ignored") << "item" << 1 << false << QStringList{"a", "b"};
        QTest::newRow("attributes") << "item" << 0 << false << QStringList{"id", "kind"};
        QTest::newRow("first entry describes") << "b" << 0 << false << QStringList{"id"};
        QTest::newRow("no entry") << "unknown" << 1 << false << QStringList{};
        // item is dropped because it has two attributes, id and kind, as the attributes row above
        // shows; a stays.
        QTest::newRow("data only drops rich children") << "root" << 1 << true << QStringList{"a"};
        // nowhere is named as a child but has no Element entry of its own, so nothing marks it as
        // rich and it is kept.
        QTest::newRow("data only keeps children without entry") << "x" << 1 << true << QStringList{"nowhere"};
        QTest::newRow("one text child or one attribute is data") << "b" << 1 << true << QStringList{"c", "d"};
        QTest::newRow("quotes in names") << "say\"hi'" << 1 << false << QStringList{"q\"1"};
        // Pasted between quotes into an XPath such as //Element[@name="..."], this name would
        // close the string and select the root entry too. The empty result shows that it is
        // compared as a plain name.
        QTest::newRow("name that would break a query")
            << "a\"] | //Element[@name=\"root" << 1 << false << QStringList{};
    }

    void childrenAndAttributes()
    {
        QFETCH(QString, element);
        QFETCH(int, kind);
        QFETCH(bool, dataOnly);
        QFETCH(QStringList, expected);
        const dom::DocumentPtr description = loaded(fixture("dtd-description.xml"));
        QStringList names;
        QCOMPARE(CXmlDom::getChildrenOrAttributesFromDTDElement(description, element, kind, dataOnly, names), 0L);
        QCOMPARE(names, expected);
        QStringList wrapped;
        // The two narrower functions must agree with the general one. The attribute variant takes
        // no dataOnly argument, which fits because the rows of kind 0 all pass false.
        if (kind == 0)
            CXmlDom::getAllAttributesFromDTDElement(description, element, wrapped);
        else
            CXmlDom::getPossibleChildrenFromDTDDom(description, element, dataOnly, wrapped);
        QCOMPARE(wrapped, expected);
    }

    // The second call neither clears the list nor skips names already in it.
    void listsAreAppendedTo()
    {
        const dom::DocumentPtr description = loaded(fixture("dtd-description.xml"));
        QStringList names;
        CXmlDom::getPossibleChildrenFromDTDDom(description, QStringLiteral("root"), false, names);
        CXmlDom::getPossibleChildrenFromDTDDom(description, QStringLiteral("root"), false, names);
        QCOMPARE(names, QStringList({"a", "item", "a", "item"}));
    }

    void ancestors_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("expected");
        const QString description = fixture("dtd-description.xml");
        // c lies in b, b in a and a in root; c itself is not part of the answer.
        QTest::newRow("chain, nearest first") << description << "c" << QStringList{"b", "a", "root"};
        QTest::newRow("first place followed") << description << "b" << QStringList{"a", "root"};
        QTest::newRow("root has none") << description << "root" << QStringList{};
        QTest::newRow("unknown has none") << description << "nobody" << QStringList{};
        // An element that contains itself is its own ancestor, listed once, and the walk must stop
        // there instead of going round.
        QTest::newRow("self-containing root") << fixture("dtd-self-containing.xml") << "root" << QStringList{"root"};
        // From a the walk climbs to b and from b back to a, which is listed as an ancestor of
        // itself; then it ends, as b is already in the list.
        QTest::newRow("two containing each other") << "<DTDDOM><Element name='a'><Content name='b'/></Element><Element "
                                                      "name='b'><Content name='a'/></Element></DTDDOM>"
                                                   << "a" << QStringList{"b", "a"};
        // v leads to w, but the entry for w inside top has Content children of its own, so top is
        // not reported and the walk ends at w.
        QTest::newRow("container of several contents left out")
            << "<DTDDOM><Element name='w'><Content name='v'/></Element>"
               "<Element name='top'><Content name='w'><Content/><Content/></Content></Element></DTDDOM>"
            << "v" << QStringList{"w"};
    }

    void ancestors()
    {
        QFETCH(QString, xml);
        QFETCH(QString, element);
        QFETCH(QStringList, expected);
        QStringList names;
        QCOMPARE(CXmlDom::getAllAncestorsFromDTDDom(loaded(xml), element, names), 0L);
        QCOMPARE(names, expected);
    }

    // The budget is passed by reference and comes back reduced, so each row also states what must
    // be left of it.
    void multiLevel_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("levelsLeft");
        // The element's own name is still added, and that takes the budget from 0 to -1.
        QTest::newRow("budget 0 spends itself on the element") << "top" << 0 << true << QStringList{"top"} << -1;
        QTest::newRow("budget 1 ends below the first child") << "top" << 1 << true << QStringList{"top", "p"} << -1;
        // Covering all of top uses two levels: 2 leaves 0, and the next row's 5 leaves 3. The
        // child p, listed when the budget is 1, gives way to q and r.
        QTest::newRow("budget 2 reaches everything") << "top" << 2 << true << QStringList{"top", "q", "r"} << 0;
        QTest::newRow("budget left over") << "top" << 5 << true << QStringList{"top", "q", "r"} << 3;
        // The call succeeds and uses one level although no name is added, so true does not mean
        // that the list has grown.
        QTest::newRow("children without attributes add nothing") << "s" << 1 << true << QStringList{} << 0;
        // A leaf adds its own name but returns false and leaves the budget as it was, so false
        // does not mean an empty answer.
        QTest::newRow("leaf with attributes") << "q" << 3 << false << QStringList{"q"} << 3;
        QTest::newRow("negative budget") << "top" << -1 << false << QStringList{} << -1;
    }

    void multiLevel()
    {
        QFETCH(QString, element);
        QFETCH(int, levels);
        QFETCH(bool, result);
        QFETCH(QStringList, expected);
        QFETCH(int, levelsLeft);
        QStringList names{"before"};
        QCOMPARE(
            CXmlDom::getMultiLevelChildrenFromDTDDom(loaded(fixture("dtd-levels.xml")), element, levels, false, names),
            result);
        // Unlike the other queries, this one puts its names in front of those already in the list.
        QCOMPARE(names, expected + QStringList{"before"});
        QCOMPARE(levels, levelsLeft);
    }

    // The model contains itself, so only the function's own stop can end the descent early. The
    // budget is large enough that using it up would yield far more than the ten names allowed
    // below.
    void multiLevelOnARecursiveModelEnds()
    {
        int levels = 1'000'000;
        QStringList names;
        QVERIFY(CXmlDom::getMultiLevelChildrenFromDTDDom(loaded(fixture("dtd-self-containing.xml")),
                                                         QStringLiteral("root"), levels, false, names));
        QVERIFY(!names.isEmpty() && names.size() < 10);
        QVERIFY(names.count(QStringLiteral("root")) == names.size());
        // Something was spent but plenty is left, so the descent did not end for lack of budget.
        QVERIFY(levels < 1'000'000 && levels > 0);
    }

    // A null description is a valid argument: the queries report 0 or false and leave both the
    // list and the budget untouched.
    void nullDescriptionAnswersNothing()
    {
        const dom::DocumentPtr none;
        QStringList names{"x"};
        int levels = 2;
        QCOMPARE(CXmlDom::getDTDElements(none, names, false), 0L);
        QCOMPARE(CXmlDom::getPossibleChildrenFromDTDDom(none, QStringLiteral("a"), true, names), 0L);
        QCOMPARE(CXmlDom::getAllAttributesFromDTDElement(none, QStringLiteral("a"), names), 0L);
        QCOMPARE(CXmlDom::getAllAncestorsFromDTDDom(none, QStringLiteral("a"), names), 0L);
        QVERIFY(!CXmlDom::getMultiLevelChildrenFromDTDDom(none, QStringLiteral("a"), levels, false, names));
        QCOMPARE(names, QStringList{"x"});
        QCOMPARE(levels, 2);
    }

    // The name index follows the document: edits and reloads are seen by the next query, and
    // two documents queried in turn never answer for each other.
    void indexFollowsTheDocument()
    {
        const dom::DocumentPtr description = loaded(fixture("dtd-description.xml"));
        const dom::DocumentPtr other = loaded(fixture("dtd-levels.xml"));
        QStringList names;
        // This first query gives an index the chance to be built, so that the edits below would
        // expose one that has gone stale.
        CXmlDom::getPossibleChildrenFromDTDDom(description, QStringLiteral("root"), false, names);
        QCOMPARE(names, QStringList({"a", "item"}));

        dom::ElementPtr content = description->createElement(QStringLiteral("Content"));
        content->setAttribute(QStringLiteral("name"), QStringLiteral("added"));
        // The first child of the document element is the entry for root, so the new Content
        // becomes its last child name.
        description->documentElement()->firstChild()->appendChild(content);
        names.clear();
        CXmlDom::getPossibleChildrenFromDTDDom(description, QStringLiteral("root"), false, names);
        QCOMPARE(names, QStringList({"a", "item", "added"}));

        // Changes only an attribute value; no node is added or removed, so watching the tree's
        // structure alone would miss it.
        content->setAttribute(QStringLiteral("name"), QStringLiteral("renamed"));
        names.clear();
        CXmlDom::getPossibleChildrenFromDTDDom(description, QStringLiteral("root"), false, names);
        QCOMPARE(names, QStringList({"a", "item", "renamed"}));

        names.clear();
        // A different document is queried in between, and top must be looked up in that one.
        CXmlDom::getPossibleChildrenFromDTDDom(other, QStringLiteral("top"), false, names);
        QCOMPARE(names, QStringList({"p", "q"}));

        // The reload keeps the same document object but replaces its content, so recognising the
        // object is not enough to reuse an index.
        QVERIFY(description->loadXML(
            QStringLiteral("<DTDDOM><Element name='root'><Content name='z'/></Element></DTDDOM>")));
        names.clear();
        CXmlDom::getPossibleChildrenFromDTDDom(description, QStringLiteral("root"), false, names);
        QCOMPARE(names, QStringList{"z"});
    }

    // For an entity declared with SYSTEM the answer is its system identifier; an internal entity
    // such as text has none and gives an empty string.
    void documentNameOfAnEntity()
    {
        const dom::DocumentPtr document = loaded(
            QStringLiteral("<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA #IMPLIED b CDATA #IMPLIED>"
                           "<!ENTITY chapter SYSTEM 'chapter1.xml'><!ENTITY text 'inline'>]><r a='1' b='last'>t</r>"));
        const dom::NamedNodeMapPtr entities = document->doctype()->entities();
        QCOMPARE(CXmlDom::getDocumentNameReferedbyEntity(entities->getNamedItem(QStringLiteral("chapter"))),
                 QStringLiteral("chapter1.xml"));
        QCOMPARE(CXmlDom::getDocumentNameReferedbyEntity(entities->getNamedItem(QStringLiteral("text"))), QString());
        // The function also accepts nodes that are not entities: for this element it returns the
        // value of b, its last attribute, and for the text node on the next line an empty string.
        QCOMPARE(CXmlDom::getDocumentNameReferedbyEntity(document->documentElement()), QStringLiteral("last"));
        QCOMPARE(CXmlDom::getDocumentNameReferedbyEntity(document->documentElement()->firstChild()), QString());
        // A null node throws, in contrast to the null descriptions above, which are answered
        // quietly.
        QVERIFY_THROWS_EXCEPTION(dom::ComError, CXmlDom::getDocumentNameReferedbyEntity(dom::NodePtr()));
    }
};

LEXARA_TEST(TestDtdQueries);
#include "tst_dtdqueries.moc"
