/*
 * Checks XPath selection through HVXmlDom and the handling of namespace declarations that it rests
 * on. Selection has a side effect: when the context is a document or its root schema element, the
 * root's prefixed declarations are written to the document's SelectionNamespaces property, and the
 * expression is then evaluated with them. Several tests therefore run a lookup and read that
 * property afterwards. The remaining tests cover classifying declaration attributes, finding a
 * prefix for a URI, and finding elements by text or attribute value.
 */
#include "tests/support/ComStatus.h"
#include "tests/support/TestMain.h"
#include "tests/xmlutil/ParsedDocument.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QtTest>

namespace {

const QString XsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

QString selectionNamespaces(const dom::DocumentPtr &doc)
{
    return doc->getProperty(QStringLiteral("SelectionNamespaces")).toString();
}

// A schema whose prefixes are its own: "xs" for XML Schema, "t" for its target.
dom::DocumentPtr schemaDocument()
{
    // The default declaration is there to be left out later, and the two xs:element entries, "row"
    // and "cell", give the first test its count of 2.
    return parsed(QStringLiteral("<xs:schema xmlns='urn:default' xmlns:xs='%1' xmlns:t='urn:t' targetNamespace='urn:t'>"
                                 "<xs:element name='row' type='t:rowType'/>"
                                 "<xs:complexType name='rowType'><xs:sequence><xs:element name='cell'/>"
                                 "</xs:sequence></xs:complexType></xs:schema>")
                      .arg(XsdNamespace));
}

} // namespace

class TestXmlDomSelect : public QObject
{
    Q_OBJECT

private slots:
    void schemaRootLendsItsPrefixes()
    {
        dom::DocumentPtr doc = schemaDocument();
        dom::SelectionPtr selection;
        QCOMPARE(HVXmlDom::selectNodesUsingXPATH(doc, QStringLiteral("//xs:element"), selection), 2L);
        // Each declaration is followed by a blank, the last one too. The default declaration is
        // missing because XPath 1.0 cannot use it for unprefixed names.
        QCOMPARE(selectionNamespaces(doc), QStringLiteral("xmlns:xs='%1' xmlns:t='urn:t' ").arg(XsdNamespace));
        // Results come in document order, so index 1 is the nested "cell".
        QCOMPARE(selection->item(1)->selectSingleNode(QStringLiteral("@name"))->text(), QStringLiteral("cell"));
        // The schema element itself serves as context here, and its prefixes work as they do for
        // the document.
        QVERIFY(
            HVXmlDom::selectSingleNodeUsingXPATH(doc->documentElement(), QStringLiteral("xs:complexType/xs:sequence")));
    }

    void innerSchemaElementLeavesPropertyAlone()
    {
        dom::DocumentPtr doc = schemaDocument();
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QStringLiteral("xmlns:x='%1'").arg(XsdNamespace));
        // The context is the complexType inside the schema, not the root, so the call keeps the
        // caller's own prefix "x". Rebuilding the property from the root would leave "x" unbound
        // and the lookup would fail.
        const dom::NodePtr type = doc->documentElement()->lastChild();
        QCOMPARE(HVXmlDom::selectSingleNodeUsingXPATH(type, QStringLiteral("x:sequence"))->nodeName(),
                 QStringLiteral("xs:sequence"));
        QCOMPARE(selectionNamespaces(doc), QStringLiteral("xmlns:x='%1'").arg(XsdNamespace));
    }

    void namespaceStringFromDeclarations_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("expected");
        // With no prefixed declaration the result is an empty string, which also has to overwrite
        // the earlier property value.
        QTest::newRow("default only") << "<schema xmlns='urn:d'/>" << "";
        QTest::newRow("declarations between attributes")
            << "<s:schema a='1' xmlns:s='urn:s' xmlns='urn:d' xmlns:b='urn:b'/>" << "xmlns:s='urn:s' xmlns:b='urn:b' ";
        // A URI containing an apostrophe is wrapped in double quotes, since single quotes would
        // end the value early.
        QTest::newRow("apostrophe in the URI") << "<s:schema xmlns:s=\"urn:it's\"/>" << "xmlns:s=\"urn:it's\" ";
    }

    void namespaceStringFromDeclarations()
    {
        QFETCH(QString, root);
        dom::DocumentPtr doc = parsed(root);
        // A stale binding is planted first, so each row proves replacement and not merely
        // addition.
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QStringLiteral("xmlns:old='urn:old'"));
        // The found node is of no interest; the lookup is made for its effect on the property.
        HVXmlDom::selectSingleNodeUsingXPATH(doc, QStringLiteral("*"));
        QTEST(selectionNamespaces(doc), "expected");
    }

    void builtSchemaAnswersItsGenerator()
    {
        // A generator's lookups on the schema it builds: names without a prefix find the
        // builders' elements.
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        dom::ElementPtr schema =
            CXMLNameUtil::CreateXSDschema(doc, QStringLiteral("orders"), QStringLiteral("t"), true, XsdNamespace);
        // The schema must be the document's root before the lookup, because its declarations are
        // what the selection reads.
        doc->appendChild(schema);
        dom::ElementPtr type = CXMLNameUtil::CreateXSDcomplexType(doc, QStringLiteral("order"));
        schema->appendChild(type);
        type->appendChild(CXMLNameUtil::CreateXSDsequence(doc))
            ->appendChild(CXMLNameUtil::CreateXSDelement(doc, QStringLiteral("line"), QStringLiteral("string"),
                                                         QString(), QString(), QString()));
        // The builder was given "order" and the type is found as "orderType", so lookups must use
        // the extended name.
        const dom::NodePtr found =
            HVXmlDom::selectSingleNodeUsingXPATH(doc, QStringLiteral("//complexType[@name = \"orderType\"]"));
        // Compares node identity: the lookup returns the very node that was built, not an equal
        // one.
        QVERIFY(found == type);
        QCOMPARE(selectionNamespaces(doc),
                 QStringLiteral("xmlns:xsd='%1' xmlns:t='urn:orders' ").arg(XsdNamespace));
        // The type was passed as "string" and is stored with the schema prefix, while the path
        // itself uses bare element names.
        QCOMPARE(HVXmlDom::selectSingleNodeUsingXPATH(type, QStringLiteral("sequence/element[@name = \"line\"]/@type"))
                     ->text(),
                 QStringLiteral("xsd:string"));
        // The prefix is bound at this point, yet it matches nothing. The built elements answer to
        // unprefixed names only, unlike those of a parsed schema.
        QVERIFY(!HVXmlDom::selectSingleNodeUsingXPATH(doc, QStringLiteral("//xsd:complexType")));
    }

    void emptyContextAndMissingRoot()
    {
        dom::SelectionPtr kept = parsed(QStringLiteral("<r><a/><a/></r>"))->selectNodes(QStringLiteral("//a"));
        // With a null context the selection passed in is left as it was, and its length, 2, is
        // returned. The number may therefore describe an earlier result.
        QCOMPARE(HVXmlDom::selectNodesUsingXPATH(nullptr, QStringLiteral("//a"), kept), 2L);
        QVERIFY(!HVXmlDom::selectSingleNodeUsingXPATH(nullptr, QStringLiteral("//a")));
        dom::SelectionPtr none;
        // With no earlier selection to count either, the same call fails with E_POINTER.
        QCOMPARE(statusOf([&] { HVXmlDom::selectNodesUsingXPATH(nullptr, QStringLiteral("//a"), none); }), E_POINTER);
        dom::DocumentPtr empty;
        HVXmlDom::CreateDOMDocument(empty);
        // A document without a root has no declarations to read, so even a valid expression fails.
        // A malformed expression, tested next, gives E_FAIL instead.
        QCOMPARE(statusOf([&] { HVXmlDom::selectSingleNodeUsingXPATH(empty, QStringLiteral("//a")); }), E_POINTER);
        QCOMPARE(statusOf([&] {
                     HVXmlDom::selectSingleNodeUsingXPATH(parsed(QStringLiteral("<r/>")), QStringLiteral("//a["));
                 }),
                 E_FAIL);
    }

    void namespaceAttributeTests_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("elementPrefix");
        QTest::addColumn<bool>("isNamespace");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("isTarget");
        // A default declaration counts as a target match even though the element has the prefix
        // "p".
        QTest::newRow("default declaration") << "xmlns" << "p" << true << "" << true;
        QTest::newRow("declares the element's prefix") << "xmlns:p" << "p" << true << "p" << true;
        QTest::newRow("declares another prefix") << "xmlns:q" << "p" << true << "q" << false;
        QTest::newRow("prefixed declaration, unprefixed element") << "xmlns:q" << "" << true << "q" << false;
        // The prefix function returns whatever follows the colon, here "name", although this is no
        // declaration. Its result is a namespace prefix only if IsNamespaceAttribute holds as
        // well.
        QTest::newRow("prefixed attribute") << "p:name" << "p" << false << "name" << false;
        QTest::newRow("plain attribute") << "name" << "" << false << "" << false;
    }

    void namespaceAttributeTests()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, elementPrefix);
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        // The prefix becomes part of the tag name, for example "p:e"; an empty one must not leave
        // a leading colon.
        dom::ElementPtr element =
            doc->createElement(elementPrefix.isEmpty() ? QStringLiteral("e") : elementPrefix + QStringLiteral(":e"));
        element->setAttribute(attribute, XsdNamespace);
        const dom::AttributePtr node = element->getAttributeNode(attribute);
        QTEST(HVXmlDom::IsNamespaceAttribute(node), "isNamespace");
        QTEST(HVXmlDom::GetNamespaceAttributePrefix(node), "prefix");
        // IsNamespaceWithPrefixAttribute follows the same colon rule, so it is also true for
        // "p:name".
        QCOMPARE(HVXmlDom::IsNamespaceWithPrefixAttribute(node),
                 !HVXmlDom::GetNamespaceAttributePrefix(node).isEmpty());
        QTEST(HVXmlDom::IsAttributeTargetNamespace(node, element), "isTarget");
        // The value alone decides this test: it holds in every row, including the plain attribute
        // "name".
        QVERIFY(HVXmlDom::IsAttributeXSDNamespace(node));
        // One added slash is enough to fail, so the URI is not matched by its beginning.
        node->setValue(XsdNamespace + u'/');
        QVERIFY(!HVXmlDom::IsAttributeXSDNamespace(node));
    }

    void prefixFromNamespaceURI()
    {
        dom::DocumentPtr doc =
            parsed(QStringLiteral("<r xmlns:up='urn:up'><c xmlns='urn:d' a='urn:x' xmlns:x='urn:x'/></r>"));
        dom::ElementPtr child(doc->documentElement()->firstChild());
        // The attribute a has the same value and comes first, but it is not a declaration and must
        // be skipped.
        QCOMPARE(HVXmlDom::GetPrefixFromNamespaceURI(child, QStringLiteral("urn:x")), QStringLiteral("x"));
        // An empty result is ambiguous: it is returned for the default declaration here, and
        // equally for a URI that is not found.
        QCOMPARE(HVXmlDom::GetPrefixFromNamespaceURI(child, QStringLiteral("urn:d")), QString());
        // The binding of "up" is on the parent. The search covers the element's own attributes and
        // does not climb.
        QCOMPARE(HVXmlDom::GetPrefixFromNamespaceURI(child, QStringLiteral("urn:up")), QString());
        QCOMPARE(HVXmlDom::GetPrefixFromNamespaceURI(child, QStringLiteral("URN:X")), QString());
        QCOMPARE(HVXmlDom::GetPrefixFromNamespaceURI(nullptr, QStringLiteral("urn:x")), QString());
    }

    void findByTextValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expectedId");
        QTest::newRow("first matches") << "item" << "one" << "1";
        // The second item does hold "two", but the text of the first element with that name is
        // what gets compared, so the search ends without a result.
        QTest::newRow("only a later one matches") << "item" << "two" << "";
        QTest::newRow("case counts") << "item" << "One" << "";
        QTest::newRow("no such element") << "none" << "" << "";
    }

    void findByTextValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        dom::DocumentPtr doc = parsed(QStringLiteral("<r><item id='1'>one</item><item id='2'>two</item></r>"));
        // The result may be null, so the comparison below turns that into an empty id.
        const dom::ElementPtr found = HVXmlDom::FindNodeUsingTextValue(doc, name, value);
        QTEST(found ? found->getAttribute(QStringLiteral("id")) : QString(), "expectedId");
    }

    void findByAttributeValueGivesItsElement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first carrier") << "level" << "1" << "a";
        // Here the search goes on past a carrier with another value: <a> has level 1, <b> has
        // none, and <c> matches. The text search above does not continue in this way.
        QTest::newRow("later carrier") << "level" << "2" << "c";
        QTest::newRow("no value matches") << "level" << "3" << "";
        QTest::newRow("no such attribute") << "depth" << "1" << "";
    }

    void findByAttributeValueGivesItsElement()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        dom::DocumentPtr doc = parsed(QStringLiteral("<r><a level='1'/><b/><c level='2'/></r>"));
        // The returned node is the element that carries the attribute, not the attribute, which is
        // why its name can be compared directly.
        const dom::ElementPtr found = HVXmlDom::FindNodeUsingAttributeValue(doc, name, value);
        QTEST(found ? found->nodeName() : QString(), "expected");
    }
};

LEXARA_TEST(TestXmlDomSelect);
#include "tst_xmldomselect.moc"
