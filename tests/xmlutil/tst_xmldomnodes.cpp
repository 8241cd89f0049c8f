/*
 * Checks the HVXmlDom calls that work on single nodes: setting and reading attributes, changing
 * text, replacing and copying elements, creating nodes and looking up children or owners. A
 * typical test parses a short literal, applies one call and compares the serialized result, so
 * attribute order and quote style are part of what is verified. Data functions supply rows to the
 * test of the same name. Two error styles run through the calls, and the helpers keep them apart:
 * messageOf captures an HVXException, while statusOf yields the code of a failure that is passed
 * through.
 */
#include "tests/support/ComStatus.h"
#include "tests/support/TestMain.h"
#include "tests/xmlutil/ParsedDocument.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QtTest>

namespace {

// Flattens the attributes to "name=value" pairs in map order, which makes a change of position
// visible as well as a change of value. Namespace declarations appear in the list too.
QString attributeList(const dom::NodePtr &element)
{
    QStringList out;
    const dom::NamedNodeMapPtr map = element->attributes();
    for (long i = 0; i < map->length(); ++i)
        out << map->item(i)->nodeName() + u'=' + map->item(i)->nodeValue();
    return out.join(u' ');
}

// The message of the HVXException a body raised; empty when it raised none.
QString messageOf(const std::function<void()> &body)
{
    // Just the one exception type is caught. Another type leaves this helper and ends the test, so
    // a call that switches error style does not pass unnoticed.
    try {
        body();
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    return {};
}

} // namespace

class TestXmlDomNodes : public QObject
{
    Q_OBJECT

private slots:
    void setStringAttributeReplaceRule_data()
    {
        QTest::addColumn<int>("replace");
        QTest::addColumn<QString>("expected");
        // With replace at 0 an existing value wins: "a" stays old, and "c" is added because it did
        // not exist.
        QTest::newRow("kept") << 0 << "a=old b=2 c=3";
        // Replacing moves the attribute to the end: a, b becomes b, a. The later addition of "c"
        // then follows it, giving b, a, c.
        QTest::newRow("replaced and moved last") << 1 << "b=2 a=new c=3";
    }

    void setStringAttributeReplaceRule()
    {
        QFETCH(int, replace);
        dom::DocumentPtr doc = parsed(QStringLiteral("<r a='old' b='2'/>"));
        const dom::ElementPtr root = doc->documentElement();
        QCOMPARE(HVXmlDom::SetStringAttribute(root, QStringLiteral("a"), QStringLiteral("new"), replace), S_OK);
        QCOMPARE(HVXmlDom::SetStringAttribute(root, QStringLiteral("c"), QStringLiteral("3"), 0), S_OK);
        QTEST(attributeList(root), "expected");
    }

    void numericAttributes()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r/>"));
        const dom::ElementPtr root = doc->documentElement();
        // Blanks around the name are dropped before it is used; the list below shows plain "neg".
        QCOMPARE(HVXmlDom::SetLongAttribute(root, QStringLiteral("  neg "), -5), S_OK);
        QCOMPARE(HVXmlDom::SetIntegerAttribute(root, QStringLiteral("int"), 2147483647), S_OK);
        QCOMPARE(attributeList(root), QStringLiteral("neg=-5 int=2147483647"));
        // The path "/" yields the document node, which is not an element. That comes back as a
        // status and raises nothing.
        QCOMPARE(HVXmlDom::SetLongAttribute(root->selectSingleNode(QStringLiteral("/")), QStringLiteral("x"), 1),
                 E_NOINTERFACE);
    }

    void getLongAttribute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<long>("status");
        QTest::addColumn<long>("value");
        // A null QString stands for "do not set the attribute", as distinct from the "" row, where
        // the attribute exists but is empty.
        QTest::newRow("missing") << QString() << E_FAIL << -1L;
        // Reading skips leading blanks and stops at the first character that is no digit, so "
        // 12ab" gives 12. Text without leading digits gives 0 and still reports S_OK, so success
        // does not prove that the attribute held a number.
        QTest::newRow("blanks, digits, letters") << "  12ab" << S_OK << 12L;
        QTest::newRow("no digits") << "abc" << S_OK << 0L;
        QTest::newRow("negative") << "-40" << S_OK << -40L;
        QTest::newRow("empty") << "" << S_OK << 0L;
    }

    void getLongAttribute()
    {
        QFETCH(QString, text);
        dom::DocumentPtr doc = parsed(QStringLiteral("<r/>"));
        const dom::ElementPtr root = doc->documentElement();
        // The test is for null, not for empty; with isEmpty the "empty" row would turn into a
        // second "missing" row.
        if (!text.isNull())
            root->setAttribute(QStringLiteral("n"), text);
        // 99 matches no expected value, so the check below proves the output is written even when
        // the status is E_FAIL.
        long value = 99;
        QTEST(HVXmlDom::GetLongAttribute(root, QStringLiteral(" n "), value), "status");
        QTEST(value, "value");
        QString string = QStringLiteral("untouched");
        QCOMPARE(HVXmlDom::GetStringAttribute(root, QStringLiteral("n"), string), S_OK);
        // Unlike the numeric getter, the string getter treats a missing attribute as success and
        // clears the output. A caller cannot tell it from an empty attribute.
        QCOMPARE(string, text.isNull() ? QStringLiteral("") : text);
    }

    void setAttributeValueAsStringIgnoresEmpty()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r a='1'/>"));
        const dom::AttributePtr a = doc->documentElement()->getAttributeNode(QStringLiteral("a"));
        // An empty value is no way to clear an attribute: the call leaves the old "1" in place. A
        // null attribute is likewise accepted without an error.
        HVXmlDom::SetAttributeValueAsString(a, QString());
        QCOMPARE(a->value(), QStringLiteral("1"));
        HVXmlDom::SetAttributeValueAsString(a, QStringLiteral("2"));
        QCOMPARE(a->value(), QStringLiteral("2"));
        QCOMPARE(HVXmlDom::SetAttributeValueAsString(nullptr, QStringLiteral("2")), S_OK);
    }

    void textAndCData()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r><![CDATA[cd]]><b>inner</b>first<c/>second</r>"));
        const dom::ElementPtr root = doc->documentElement();
        // The result is the first text node directly under the element. The CDATA section and the
        // text inside <b> come earlier but are passed over, and "second" is not joined on.
        QCOMPARE(HVXmlDom::GetElementText(root), QStringLiteral("first"));
        // The last child is the text "second", so its previous sibling is <c/>, an element with no
        // text.
        QCOMPARE(HVXmlDom::GetElementText(root->lastChild()->previousSibling()), QStringLiteral(""));
        // Holding the node shows that it survives its removal from the tree: its value can still
        // be read after SetElementText.
        const dom::NodePtr held = root->firstChild();
        // Every former child goes, elements and CDATA included, not merely the text.
        HVXmlDom::SetElementText(root, QStringLiteral("only"));
        QCOMPARE(root->xml(), QStringLiteral("<r>only</r>"));
        QCOMPARE(held->nodeValue(), QStringLiteral("cd"));
        // In contrast to SetElementText, this appends. The existing "only" stays, and "x<y" needs
        // no escaping inside the section.
        HVXmlDom::SetElementValueAsCDATA(root, QStringLiteral("x<y"));
        QCOMPARE(root->xml(), QStringLiteral("<r>only<![CDATA[x<y]]></r>"));
        QCOMPARE(HVXmlDom::GetElementText(root), QStringLiteral("only"));
    }

    void replaceElementMovesEverything_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("document element")
            << "<old a='1' b='2' c='3'>t<x/></old>" << "/old" << "<new a='1' b='2' c='3'>t<x/></new>";
        QTest::newRow("mixed content inside") << "<r><p>one<b>two</b>three<i/>four</p><q/></r>" << "/r/p"
                                              << "<r><new>one<b>two</b>three<i/>four</new><q/></r>";
        // Declarations and attributes must keep their mutual order, since the serialized form is
        // compared as a whole.
        QTest::newRow("declarations with the attributes")
            << "<r><p xmlns:u='urn:u' u:a='1' xmlns='urn:d' b='2'><u:c/></p></r>" << "/r/*"
            << "<r><new xmlns:u='urn:u' u:a='1' xmlns='urn:d' b='2'><u:c/></new></r>";
    }

    void replaceElementMovesEverything()
    {
        QFETCH(QString, source);
        QFETCH(QString, path);
        dom::DocumentPtr doc = parsed(source);
        dom::ElementPtr old(doc->selectSingleNode(path));
        dom::ElementPtr replacement = doc->createElement(QStringLiteral("new"));
        // The returned 1 means the replacement took the old element's place in the tree.
        QCOMPARE(HVXmlDom::ReplaceDOMElement(old, replacement), 1L);
        QTEST(doc->documentElement()->xml(), "expected");
        // Children and attributes are moved, not copied, so the old element ends up empty.
        QVERIFY(!old->hasChildNodes());
        QCOMPARE(old->attributes()->length(), 0L);
    }

    void replaceElementWithoutParentOrElement()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r/>"));
        dom::ElementPtr loose = doc->createElement(QStringLiteral("loose"));
        loose->setAttribute(QStringLiteral("a"), QStringLiteral("1"));
        dom::ElementPtr replacement = doc->createElement(QStringLiteral("new"));
        // Without a parent nothing can be swapped, hence 0, but the attributes have been moved by
        // then. A result of 0 does not mean that the arguments are unchanged.
        QCOMPARE(HVXmlDom::ReplaceDOMElement(loose, replacement), 0L);
        QCOMPARE(replacement->xml(), QStringLiteral("<new a=\"1\"/>"));
        dom::ElementPtr none;
        // A null element gives a status here, where other calls raise an exception for it.
        QCOMPARE(HVXmlDom::ReplaceDOMElement(none, replacement), E_FAIL);
    }

    void attributesSelectedAndRemoved()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r xmlns:p='urn:p' a='1' p:b='2' c='3' xmlns='urn:d'/>"));
        const dom::ElementPtr root = doc->documentElement();
        dom::SelectionPtr selected;
        QCOMPARE(HVXmlDom::getAllAttributes(root, selected), S_OK);
        // The selection holds a, p:b and c. XPath does not treat namespace declarations as
        // attributes, whereas the map below includes both of them and so counts 5.
        QCOMPARE(selected->length(), 3L);
        dom::NamedNodeMapPtr map;
        HVXmlDom::getAllAttributes(root, map);
        QCOMPARE(map->length(), 5L);
        dom::NamedNodeMapPtr untouched = map;
        // The document node has no attribute map, so the output keeps the pointer it had. Callers
        // should set it to null first if they need to detect this.
        HVXmlDom::getAllAttributes(root->selectSingleNode(QStringLiteral("/")), untouched);
        QVERIFY(untouched == map);
        QCOMPARE(HVXmlDom::removeAllAttributes(root), S_OK);
        // Removal spares the declarations, so prefixes used by the element or its content stay
        // bound.
        QCOMPARE(attributeList(root), QStringLiteral("xmlns:p=urn:p xmlns=urn:d"));
    }

    void appendChildrenCopies()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r><s><a x='1'><i/></a><b/><c/></s><t/></r>"));
        const dom::NodePtr source = doc->selectSingleNode(QStringLiteral("//s"));
        const dom::ElementPtr target(doc->selectSingleNode(QStringLiteral("//t")));
        QCOMPARE(HVXmlDom::AppendChildren(target, source->childNodes()), S_OK);
        QCOMPARE(target->xml(), QStringLiteral("<t><a x='1'><i/></a><b/><c/></t>"));
        // The source still has its 3 children, so the target received copies.
        QCOMPARE(source->childNodes()->length(), 3L);
        // Here the list being read belongs to the element being extended. The call must stop after
        // the 3 nodes present at the start, giving 6, and not chase its own additions.
        QCOMPARE(HVXmlDom::AppendChildren(target, target->childNodes()), S_OK);
        QCOMPARE(target->childNodes()->length(), 6L);
        QCOMPARE(HVXmlDom::AppendChildren(target, nullptr), S_OK);
    }

    void versionDeclarationGoesFirst_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<long>("result");
        QTest::addColumn<QString>("expected");
        // The null source makes the test skip loadXML, so the declaration goes into a document
        // without any node.
        QTest::newRow("empty document") << QString() << 1L << "<?xml version=\"1.0\"?>";
        // The declaration gets a line of its own; what followed it in the text stays as it was.
        QTest::newRow("document with content") << "<!--c--><r/>" << 1L << "<?xml version=\"1.0\"?>\n<!--c--><r/>";
        // 0 says that nothing was added; the existing declaration keeps even its single quotes.
        QTest::newRow("already declared") << "<?xml version='1.0'?><r/>" << 0L << "<?xml version='1.0'?><r/>";
    }

    void versionDeclarationGoesFirst()
    {
        QFETCH(QString, source);
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        if (!source.isEmpty())
            doc->loadXML(source);
        QTEST(HVXmlDom::AddVersionPI(doc), "result");
        // Trimming removes line breaks at the ends of the serialized text, which are not under
        // test here.
        QTEST(doc->xml().trimmed(), "expected");
    }

    void stylesheetInstruction()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r/>"));
        QCOMPARE(HVXmlDom::AppendStylesheetPINode(doc, QStringLiteral("view.xsl")), 1L);
        // The instruction is placed at the end, after the root element, not in front of it.
        QCOMPARE(doc->lastChild()->xml(), QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"view.xsl\"?>"));
        // The sequence "?>" would close the instruction early, so the call refuses it. The count
        // of 2 below, root plus the first instruction, shows that nothing was added.
        QVERIFY(!messageOf([&] { HVXmlDom::AppendStylesheetPINode(doc, QStringLiteral("a?>b.xsl")); }).isEmpty());
        QCOMPARE(doc->childNodes()->length(), 2L);
    }

    void createNodes()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r/>"));
        // This form returns the node; the form with a fourth argument returns a status and fills
        // that argument. Neither name nor prefix is resolved: "xsd:element" is kept whole with an
        // empty namespace.
        dom::NodePtr node = HVXmlDom::CreateDOMNode(doc, dom::NODE_ELEMENT, QStringLiteral("xsd:element"));
        QCOMPARE(node->nodeName(), QStringLiteral("xsd:element"));
        QCOMPARE(node->namespaceURI(), QStringLiteral(""));
        // Creation does not insert the node; placing it in the tree is the caller's task.
        QVERIFY(!node->parentNode());
        QCOMPARE(HVXmlDom::CreateDOMNode(doc, dom::NODE_COMMENT, QString(), node), S_OK);
        QCOMPARE(node->nodeType(), dom::NODE_COMMENT);
        // The two forms fail differently: this one lets the error code through, while the output
        // form below raises HVXException.
        QCOMPARE(statusOf([&] { HVXmlDom::CreateDOMNode(doc, dom::NODE_ELEMENT, QStringLiteral("1x")); }), E_FAIL);
        QVERIFY(
            !messageOf([&] { HVXmlDom::CreateDOMNode(doc, dom::NODE_DOCUMENT, QStringLiteral("d"), node); }).isEmpty());
    }

    void isNameValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("valid");
        QTest::newRow("plain") << "row" << 1;
        QTest::newRow("prefixed") << "xsd:element" << 1;
        QTest::newRow("leading digit") << "1row" << 0;
        QTest::newRow("blank inside") << "a row" << 0;
        QTest::newRow("empty") << "" << 0;
        // A name may have one prefix, so a single colon is accepted and a second one is not.
        QTest::newRow("two colons") << "a:b:c" << 0;
    }

    void isNameValid()
    {
        QFETCH(QString, name);
        QTEST(HVXmlDom::IsNameValid(name), "valid");
    }

    void childTests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("attribute");
        QTest::addColumn<int>("elementOrAttribute");
        QTest::newRow("elements only") << "/r" << 1 << 0 << 0 << 1;
        // Both count for the element itself; the text "t" is a direct child of <a>.
        QTest::newRow("text and attribute") << "/r/a" << 0 << 1 << 1 << 1;
        QTest::newRow("declaration counts as attribute") << "/r/b" << 0 << 0 << 1 << 1;
        QTest::newRow("empty") << "/r/c" << 0 << 0 << 0 << 0;
        // The root element is a child of the document node, so the document passes the element
        // test, and having no attributes is no error.
        QTest::newRow("document") << "/" << 1 << 0 << 0 << 1;
    }

    void childTests()
    {
        QFETCH(QString, path);
        dom::DocumentPtr doc = parsed(QStringLiteral("<r><a x='1'>t</a><b xmlns:p='urn:p'/><c/></r>"));
        const dom::NodePtr node = doc->selectSingleNode(path);
        QTEST(HVXmlDom::ExistsChildElement(node), "element");
        QTEST(HVXmlDom::ExistsChildText(node), "text");
        QTEST(HVXmlDom::ExistsChildAttribute(node), "attribute");
        QTEST(HVXmlDom::ExistsChildElementOrAttribute(node), "elementOrAttribute");
    }

    void childLookups()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r>text<p:a xmlns:p='urn:p'/><b n='1'/><b n='2'/></r>"));
        const dom::ElementPtr root = doc->documentElement();
        QCOMPARE(HVXmlDom::GetFirstChildElement(root)->nodeName(), QStringLiteral("p:a"));
        QVERIFY(!HVXmlDom::GetFirstChildElement(root->lastChild()));
        // Starting from a non-null node makes the later null meaningful: a failed search clears
        // the output.
        dom::NodePtr child = root;
        // Of the two <b> children the first in order is returned, as the n='1' check confirms.
        QCOMPARE(HVXmlDom::findChildNodeFromTagName(root, QStringLiteral("b"), child), S_OK);
        QCOMPARE(dom::ElementPtr(child)->getAttribute(QStringLiteral("n")), QStringLiteral("1"));
        HVXmlDom::findChildNodeFromTagName(root, QStringLiteral("B"), child);
        QVERIFY(!child);
        // The second argument is an expression evaluated from the element, so it may carry a
        // predicate and not just a tag name.
        QCOMPARE(HVXmlDom::IsChildPresent(root, QStringLiteral("b[@n='2']")), 1);
        QCOMPARE(HVXmlDom::IsChildPresent(root, QStringLiteral("c")), 0);
    }

    void rootAndOwnerDocument()
    {
        dom::DocumentPtr doc = parsed(QStringLiteral("<r><a/></r>"));
        const dom::NodePtr a = doc->selectSingleNode(QStringLiteral("//a"));
        QVERIFY(HVXmlDom::GetRootElement(a) == doc->documentElement());
        QVERIFY(HVXmlDom::GetRootElement(doc) == doc->documentElement());
        QVERIFY(HVXmlDom::GetOwnerDocument(a) == doc);
        // A document counts as its own owner, so callers need not treat it separately.
        QVERIFY(HVXmlDom::GetOwnerDocument(doc) == doc);
        QVERIFY(!HVXmlDom::GetOwnerDocument(nullptr));
        dom::DocumentPtr empty;
        HVXmlDom::CreateDOMDocument(empty);
        QVERIFY(!HVXmlDom::GetRootElement(empty));
        const dom::ElementPtr loose = empty->createElement(QStringLiteral("loose"));
        // An element outside any tree is its own root. A loose comment, by contrast, has no
        // element to offer and gives null.
        QVERIFY(HVXmlDom::GetRootElement(loose) == loose);
        QVERIFY(!HVXmlDom::GetRootElement(empty->createComment(QStringLiteral("c"))));
    }

    void errorGroups()
    {
        // Catching members raise HVXException only; passing members let ComError through.
        const dom::ElementPtr none;
        // The same null element leads to one fixed general message in both catching calls, so the
        // original error code is not in the text.
        QCOMPARE(messageOf([&] { HVXmlDom::SetStringAttribute(none, QStringLiteral("a"), QStringLiteral("1"), 1); }),
                 QStringLiteral("Halvery Util Component Error..."));
        long value = 0;
        QCOMPARE(messageOf([&] { HVXmlDom::GetLongAttribute(none, QStringLiteral("a"), value); }),
                 QStringLiteral("Halvery Util Component Error..."));
        QCOMPARE(statusOf([&] { HVXmlDom::GetElementText(none); }), E_POINTER);
        QCOMPARE(statusOf([&] { HVXmlDom::SetElementValueAsCDATA(none, QStringLiteral("x")); }), E_POINTER);
        QCOMPARE(statusOf([&] { HVXmlDom::ExistsChildElement(none); }), E_POINTER);
    }
};

LEXARA_TEST(TestXmlDomNodes);
#include "tst_xmldomnodes.moc"
