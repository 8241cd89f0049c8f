/*
 * Checks XPath queries on the DOM through selectNodes, selectSingleNode, evaluateNumber,
 * evaluateString and XPathNodeSet. Test documents come either from parsed text, where elements
 * carry real namespaces, or from builder calls, where a prefix is just part of the name. The
 * SelectionNamespaces property, set on the document before a query, decides how prefixes in the
 * expression are read. Many results are flattened by names() into one string, so one comparison
 * covers content, count and order. Later tests change the tree after a query to pin down what a
 * selection keeps and what a node set gives up.
 */
#include "platform/dom/Dom.h"
#include "platform/dom/TreeStore.h"
#include "tests/support/ComStatus.h"
#include "tests/support/TestMain.h"

#include <QtTest>
#include <functional>

using namespace dom;

using TreeChange = std::function<void(DocumentPtr)>;
// Qt Test stores column values in QVariant, so the function type must be a registered metatype
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(TreeChange)

namespace {

const QString XsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Joins node names in list order, so a wrong order or a duplicate fails a comparison just as a
// missing node does. An empty list gives an empty string. It reads by index and does not call
// nextNode().
QString names(const NodeListPtr &list)
{
    QStringList out;
    for (long i = 0; i < list->length(); ++i)
        out << list->item(i)->nodeName();
    return out.join(u',');
}

DocumentPtr parsed(const QString &text)
{
    DocumentPtr doc = Document::create();
    // A failed load is only logged and the document is returned anyway, so a typo in a fixture
    // shows up as this warning followed by a failing comparison.
    if (!doc->loadXML(text))
        qWarning() << doc->parseError().reason;
    return doc;
}

// A default namespace, two prefixes, one rebound, declarations beside attributes.
DocumentPtr namespacedDocument()
{
    // The first a:child is in urn:a and holds just an element; the second rebinds the prefix and
    // is in urn:other with the text "rebound". The element plain undoes the default namespace,
    // while root and grand stay in urn:default.
    return parsed(QStringLiteral("<root xmlns='urn:default' xmlns:a='urn:a' a:attr='1' plain='2'>"
                                 "<a:child><grand xmlns:b='urn:b' b:x='y'><b:leaf/><plain xmlns=''>text</plain>"
                                 "</grand></a:child><a:child xmlns:a='urn:other'>rebound</a:child></root>"));
}

// What the element builders make: prefixed names without a namespace, the prefix declared as
// an attribute on the root; one element made in the namespace for contrast.
DocumentPtr builtSchema()
{
    DocumentPtr doc = Document::create();
    ElementPtr schema = doc->createElement(QStringLiteral("xsd:schema"));
    schema->setAttribute(QStringLiteral("xmlns:xsd"), XsdNamespace);
    doc->appendChild(schema);
    ElementPtr type = doc->createElement(QStringLiteral("xsd:complexType"));
    type->setAttribute(QStringLiteral("name"), QStringLiteral("rowType"));
    schema->appendChild(type);
    ElementPtr element = doc->createElement(QStringLiteral("xsd:element"));
    element->setAttribute(QStringLiteral("name"), QStringLiteral("row"));
    element->setAttribute(QStringLiteral("type"), QStringLiteral("xsd:string"));
    element->setAttribute(QStringLiteral("xsd:form"), QStringLiteral("qualified"));
    schema->appendChild(element);
    // Has the same qualified name as the element before it, so a query can tell the two apart only
    // by namespace or by their name attributes, "row" and "bound".
    NodePtr bound = doc->createNode(NODE_ELEMENT, QStringLiteral("xsd:element"), XsdNamespace);
    ElementPtr(bound)->setAttribute(QStringLiteral("name"), QStringLiteral("bound"));
    schema->appendChild(bound);
    return doc;
}

} // namespace

// Qt Test runs each slot ending in _data first, then calls the slot of the same name without the
// suffix once per row.
class TestXPath : public QObject
{
    Q_OBJECT

private slots:
    void namespacesResolveThroughTheProperty_data()
    {
        QTest::addColumn<QString>("namespaces");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        const QString d = QStringLiteral("xmlns:d='urn:default' xmlns:a='urn:a' xmlns:b='urn:b'");
        // In XPath 1.0 an unprefixed name means no namespace. The default namespace of the
        // document does not carry over to the expression, so /root misses the root in urn:default.
        QTest::newRow("default namespace needs a prefix") << QString() << "//child | //grand | /root" << "";
        QTest::newRow("bound prefix") << d << "/d:root/a:child/d:grand/b:leaf" << "b:leaf";
        // One name is expected, not two: the second a:child has the same prefix in the document
        // but belongs to urn:other.
        QTest::newRow("a rebound prefix is another namespace") << d << "//a:child" << "a:child";
        QTest::newRow("no namespace undeclared") << d << "//plain" << "plain";
        // The root start tag has four attribute-like parts; xmlns and xmlns:a are declarations,
        // which leaves a:attr and plain.
        QTest::newRow("attributes leave declarations out") << d << "/d:root/@*" << "a:attr,plain";
        QTest::newRow("every attribute") << d << "//@*" << "a:attr,plain,b:x";
        QTest::newRow("namespace nodes are not returned") << d << "//namespace::*" << "";
        // The entry is accepted, yet /root still asks for an element in no namespace and finds
        // nothing.
        QTest::newRow("a default entry names nothing") << "xmlns='urn:default'" << "/root" << "";
        // The text node proves which binding won: under urn:other the step reaches "rebound",
        // while under urn:a it would find no text, as that a:child holds only grand.
        QTest::newRow("first of a repeated prefix wins")
            << "xmlns:a='urn:other' xmlns:a='urn:a'" << "//a:child/text()" << "#text";
        // Covers double quotes, two blanks between entries and a character reference: &#58; is a
        // colon, so the value reads urn:a.
        QTest::newRow("quoted and escaped values")
            << "xmlns:d=\"urn:default\"  xmlns:a='urn&#58;a'" << "/d:root/a:child" << "a:child";
    }

    void namespacesResolveThroughTheProperty()
    {
        QFETCH(QString, namespaces);
        QFETCH(QString, expression);
        DocumentPtr doc = namespacedDocument();
        // The bindings belong to the document and must be in place before the query that relies on
        // them.
        doc->setProperty(QStringLiteral("SelectionNamespaces"), namespaces);
        QTEST(names(doc->selectNodes(expression)), "expected");
    }

    void unboundPrefixesMatchByQualifiedName_data()
    {
        QTest::addColumn<QString>("namespaces");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        const QString bound = QStringLiteral("xmlns:xsd='%1'").arg(XsdNamespace);
        // Elements made by createElement match by their local part. The one created in the
        // namespace does not, so a single name attribute comes back.
        QTest::newRow("local name, no namespace") << QString() << "//element/@name" << "name";
        QTest::newRow("local name under a bound prefix")
            << bound << "//complexType[@name='rowType']" << "xsd:complexType";
        QTest::newRow("unbound prefix, qualified name") << QString() << "//xsd:element[@name='row']" << "xsd:element";
        // The schema has three child elements but two are expected: an unbound prefix matches the
        // written prefix on elements without a namespace and passes over the one created in
        // XsdNamespace.
        QTest::newRow("unbound prefix wildcard") << QString() << "/xsd:schema/xsd:*" << "xsd:complexType,xsd:element";
        // The opposite case: once the prefix is bound, just the element created in the namespace
        // matches, and its name attribute is the single result.
        QTest::newRow("bound prefix finds the namespace only") << bound << "//xsd:element/@name" << "name";
        QTest::newRow("unbound attribute") << QString() << "//@xsd:form" << "xsd:form";
        // In document order: name of complexType, then name, type and xsd:form of "row", then name
        // of "bound". The xmlns:xsd attribute is missing although setAttribute put it on the root.
        QTest::newRow("declarations set as attributes are left out")
            << QString() << "//@*" << "name,name,type,xsd:form,name";
        // name() compares the qualified name as text, so it finds both xsd:element nodes whatever
        // their namespace.
        QTest::newRow("name() gives the prefix") << bound << "//*[name()='xsd:element']" << "xsd:element,xsd:element";
        // The quoted value looks like a prefixed name, but the handling of unbound prefixes must
        // not touch string literals.
        QTest::newRow("literals stay as written") << QString() << "//*[@type='xsd:string']" << "xsd:element";
        QTest::newRow("axis step") << QString() << "/child::xsd:schema/child::xsd:complexType" << "xsd:complexType";
        // A prefix bound nowhere and used by no element gives an empty result, not an error.
        QTest::newRow("unknown prefix selects nothing") << QString() << "//q:element" << "";
    }

    void unboundPrefixesMatchByQualifiedName()
    {
        QFETCH(QString, namespaces);
        QFETCH(QString, expression);
        DocumentPtr doc = builtSchema();
        doc->setProperty(QStringLiteral("SelectionNamespaces"), namespaces);
        QTEST(names(doc->selectNodes(expression)), "expected");
    }

    // Runs the same expression twice on one document. Changing the property must affect the next
    // query, so nothing from the first binding may linger.
    void boundPrefixSeparatesCreatedFromNamespacedElements()
    {
        DocumentPtr doc = builtSchema();
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QStringLiteral("xmlns:xsd='%1'").arg(XsdNamespace));
        QCOMPARE(
            ElementPtr(doc->selectSingleNode(QStringLiteral("//xsd:element")))->getAttribute(QStringLiteral("name")),
            QStringLiteral("bound"));
        // With the binding gone the prefix is matched as written again, which gives the builder's
        // element "row" instead of "bound".
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QString());
        QCOMPARE(
            ElementPtr(doc->selectSingleNode(QStringLiteral("//xsd:element")))->getAttribute(QStringLiteral("name")),
            QStringLiteral("row"));
    }

    void numbersAndStrings()
    {
        DocumentPtr doc = parsed(QStringLiteral("<r><record id='1'>a</record><record id='2'>b</record><x/></r>"));
        QCOMPARE(evaluateNumber(doc, QStringLiteral("count(//record)")), 2.0);
        // The attribute values 1 and 2 are converted to numbers and added, giving 3.
        QCOMPARE(evaluateNumber(doc, QStringLiteral("sum(//@id)")), 3.0);
        QCOMPARE(evaluateString(doc, QStringLiteral("string(//record[@id=2])")), QStringLiteral("b"));
        // The path is relative to the root element. It selects two records, and the string value
        // of a node-set is that of its first node, "a".
        QCOMPARE(evaluateString(doc->documentElement(), QStringLiteral("record")), QStringLiteral("a"));
        QCOMPARE(evaluateString(builtSchema(), QStringLiteral("name(//element)")), QStringLiteral("xsd:element"));
        // The string value of the empty x is an empty string, which number() turns into NaN.
        QVERIFY(qIsNaN(evaluateNumber(doc, QStringLiteral("number(//x)"))));
    }

    void errorsRaiseComError_data()
    {
        QTest::addColumn<QString>("namespaces");
        QTest::addColumn<QString>("expression");
        QTest::newRow("unclosed predicate") << QString() << "//a[";
        QTest::newRow("unknown function") << QString() << "nosuch(1)";
        // This expression compiles and evaluates; it fails because selectNodes needs a node-set
        // and count() yields a number.
        QTest::newRow("not a node-set") << QString() << "count(//a)";
        QTest::newRow("empty") << QString() << "";
    }

    void errorsRaiseComError()
    {
        QFETCH(QString, expression);
        DocumentPtr doc = namespacedDocument();
        try {
            doc->selectNodes(expression);
            // QFAIL does not raise a ComError, so the handler below cannot swallow the failure
            // when selectNodes returns normally.
            QFAIL("no error");
        } catch (const ComError &e) {
            QCOMPARE(e.hr(), E_FAIL);
            // The message has to quote the expression, so that a caller can tell which query
            // failed.
            QVERIFY(e.description().contains(expression));
        }
    }

    void malformedSelectionNamespacesRaise_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("trailing blank") << "xmlns:p='u' " << true;
        // A prefix without a value is tolerated, while a bare xmlns in the last row is refused.
        QTest::newRow("prefix without value") << "xmlns:p xmlns:q='v'" << true;
        QTest::newRow("unquoted") << "xmlns:p=u" << false;
        QTest::newRow("not a declaration") << "p='u'" << false;
        QTest::newRow("unclosed quote") << "xmlns:p='u" << false;
        // An XML name cannot start with a digit.
        QTest::newRow("bad prefix") << "xmlns:1p='u'" << false;
        QTest::newRow("no blank between") << "xmlns:p='u'xmlns:q='v'" << false;
        QTest::newRow("default without value") << "xmlns" << false;
    }

    void malformedSelectionNamespacesRaise()
    {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        DocumentPtr doc = Document::create();
        // Sets a valid value first, so that a refused one can be shown to leave the earlier
        // setting untouched.
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QStringLiteral("xmlns:keep='k'"));
        const HRESULT status = statusOf([&] { doc->setProperty(QStringLiteral("SelectionNamespaces"), value); });
        QCOMPARE(status, accepted ? S_OK : E_FAIL);
        // The property reads back as it was written, including the trailing blank of that row;
        // after a refusal it still holds the keep entry.
        QCOMPARE(doc->getProperty(QStringLiteral("SelectionNamespaces")).toString(),
                 accepted ? value : QStringLiteral("xmlns:keep='k'"));
    }

    void selectionIsASnapshotOfLiveNodes()
    {
        DocumentPtr doc = parsed(QStringLiteral("<r><a/><b/><a/></r>"));
        ElementPtr root = doc->documentElement();
        // Added after parsing, so the children are a, b, a, a and the selection has three matches,
        // among them a node that was created rather than parsed.
        root->appendChild(doc->createElement(QStringLiteral("a")));
        SelectionPtr selection = root->selectNodes(QStringLiteral("a"));
        QCOMPARE(selection->length(), 3L);
        QVERIFY(selection->item(0) == root->firstChild());
        QCOMPARE(selection->expr(), QStringLiteral("a"));
        QVERIFY(selection->context() == root);
        // Removing while walking skips none; the removed nodes stay usable.
        for (NodePtr node = selection->nextNode(); node; node = selection->nextNode())
            root->removeChild(node);
        QCOMPARE(names(root->childNodes()), QStringLiteral("b"));
        // All three matches have left the tree by now, yet the selection still hands them out by
        // index.
        QCOMPARE(selection->item(2)->nodeName(), QStringLiteral("a"));
        QVERIFY(!selection->nextNode());
        selection->reset();
        QVERIFY(selection->nextNode() == selection->item(0));
        // Runs the new expression against the same context node and replaces the old matches. The
        // root now holds just b, and the union comes in document order, r before b, although b is
        // written first.
        selection->setExpr(QStringLiteral("b | ."));
        QCOMPARE(names(selection), QStringLiteral("r,b"));
        QVERIFY(!selection->item(2));
    }

    // A selection wraps its nodes when asked; those not asked for yet must outlive the tree's
    // changes as the asked ones do.
    void unaskedNodesOutliveTreeChanges_data()
    {
        QTest::addColumn<TreeChange>("change");
        // The first child of the root is g, which holds both a elements, so every selected node
        // leaves the tree at once.
        QTest::newRow("subtree removed") << TreeChange(
            [](DocumentPtr doc) { doc->documentElement()->removeChild(doc->documentElement()->firstChild()); });
        QTest::newRow("text replaced") << TreeChange([](DocumentPtr doc) {
            NodeListPtr found = doc->getElementsByTagName(QStringLiteral("a"));
            for (long i = 0; i < found->length(); ++i)
                found->item(i)->setText(QStringLiteral("z"));
        });
        QTest::newRow("attributes removed") << TreeChange([](DocumentPtr doc) {
            NodeListPtr found = doc->getElementsByTagName(QStringLiteral("a"));
            for (long i = 0; i < found->length(); ++i)
                ElementPtr(found->item(i))->removeAttribute(QStringLiteral("n"));
        });
        // QVERIFY returns from the lambda only; a failed load is recorded, and the calling test
        // still goes on to its own checks.
        QTest::newRow("document reloaded")
            << TreeChange([](DocumentPtr doc) { QVERIFY(doc->loadXML(QStringLiteral("<o/>"))); });
    }

    void unaskedNodesOutliveTreeChanges()
    {
        QFETCH(TreeChange, change);
        DocumentPtr doc = parsed(QStringLiteral("<r><g><a n='1'>x</a><a n='2'>y</a></g></r>"));
        // The union is in document order, not in the order of its parts: each a is followed by its
        // attribute n and its text, six nodes in all.
        SelectionPtr selection = doc->selectNodes(QStringLiteral("//a | //a/@n | //a/text()"));
        // Reads just the first node before the change, which leaves the other five to be asked for
        // afterwards.
        QCOMPARE(selection->item(0)->nodeName(), QStringLiteral("a"));
        change(doc);
        QCOMPARE(names(selection), QStringLiteral("a,n,#text,a,n,#text"));
        // Items 4 and 5 are the attribute and text of the second a. They must show the values from
        // the time of the query, "2" and "y", even after the text became "z" or the attribute was
        // removed.
        QCOMPARE(selection->item(4)->nodeValue(), QStringLiteral("2"));
        QCOMPARE(selection->item(5)->nodeValue(), QStringLiteral("y"));
    }

    void relativeAndSingleSelections()
    {
        DocumentPtr doc = parsed(QStringLiteral("<r><a n='1'><b/></a><a n='2'/></r>"));
        NodePtr b = doc->selectSingleNode(QStringLiteral("//b"));
        QCOMPARE(ElementPtr(b->selectSingleNode(QStringLiteral("..")))->getAttribute(QStringLiteral("n")),
                 QStringLiteral("1"));
        // An absolute path starts at the document, no matter how deep the context node lies.
        QCOMPARE(b->selectSingleNode(QStringLiteral("/"))->nodeType(), NODE_DOCUMENT);
        // No match gives a null pointer, not an exception.
        QVERIFY(!b->selectSingleNode(QStringLiteral("a")));
        QCOMPARE(doc->documentElement()->selectNodes(QStringLiteral("a/@n"))->item(1)->text(), QStringLiteral("2"));
        // A detached subtree answers relative paths.
        ElementPtr loose = doc->createElement(QStringLiteral("loose"));
        // The element loose is never appended to the document, so the path must work from its
        // context node without the document's own tree.
        loose->appendChild(doc->createElement(QStringLiteral("inner")));
        QCOMPARE(names(loose->selectNodes(QStringLiteral("inner"))), QStringLiteral("inner"));
    }

    // A query selecting a million nodes wraps only those read, and an edit of the tree ends
    // the set instead of leaving it pointing at nodes that may be gone.
    void nodeSetWrapsOnlyWhatIsRead()
    {
        constexpr int count = 1000000;
        DocumentPtr doc =
            parsed(QStringLiteral("<r>") + QStringLiteral("<e/>").repeated(count) + QStringLiteral("<!--c--></r>"));
        // Taken before the query, so that the later difference shows what the set itself caused.
        const int wrappersBefore = doc->tree()->wrapperCount();
        XPathNodeSet all(doc, QStringLiteral("//e | //comment()"));
        QCOMPARE(all.size(), qsizetype(count + 1));
        // The comment follows all the e elements, so in document order it is the last node, at
        // index 1000000.
        QCOMPARE(all.item(count)->nodeType(), NODE_COMMENT);
        QVERIFY(!all.item(count + 1));
        // The set holds 1000001 nodes but few have been read. The margin of ten allows for those;
        // one wrapper per selected node would exceed it by far.
        QVERIFY(doc->tree()->wrapperCount() < wrappersBefore + 10);
        QVERIFY(all.isCurrent());
        // A single removal is enough to end the whole set, although the other nodes are still in
        // the tree.
        doc->documentElement()->removeChild(doc->documentElement()->firstChild());
        QVERIFY(!all.isCurrent());
        // An ended set behaves as an empty one: its size falls from 1000001 to 0 and item() gives
        // null.
        QCOMPARE(all.size(), qsizetype(0));
        QVERIFY(!all.item(0));
        // A new set sees the changed tree: 999999 elements remain, and the path does not select
        // the comment.
        QCOMPARE(XPathNodeSet(doc, QStringLiteral("/r/e")).size(), qsizetype(count - 1));
        // Namespace nodes are left out, as in every selection.
        QCOMPARE(XPathNodeSet(parsed(QStringLiteral("<r xmlns:a='urn:a'/>")), QStringLiteral("//namespace::*")).size(),
                 qsizetype(0));
    }

    void nodeSetRefusesOtherResults_data()
    {
        QTest::addColumn<QString>("expression");
        // This row and the next two compile and evaluate; they are refused for the type of their
        // result. The last row fails earlier, when the expression is compiled.
        QTest::newRow("number") << "count(//e)";
        QTest::newRow("string") << "string(/r)";
        QTest::newRow("boolean") << "1 = 1";
        QTest::newRow("does not compile") << "//e[";
    }
    void nodeSetRefusesOtherResults()
    {
        QFETCH(QString, expression);
        DocumentPtr doc = parsed(QStringLiteral("<r><e/></r>"));
        // The constructor itself must throw, so a caller learns of the error before reading size()
        // or an item.
        QVERIFY_THROWS_EXCEPTION(ComError, XPathNodeSet(doc, expression));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// definition.
LEXARA_TEST(TestXPath);
#include "tst_xpath.moc"
