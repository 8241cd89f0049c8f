/*
 * Pins down how the DOM treats names and namespaces, what it refuses, how edits change the tree
 * and the written XML, and how long nodes live once handles go. Many tests build a small tree in
 * memory, make a few calls and compare the XML text, because one string shows order, escaping and
 * declarations together. Refusals arrive as ComError exceptions, and statusOf turns them into a
 * status where the text does not matter. Tables of operations store them as function objects, so a
 * data row can carry code. The lifetime tests drop handles in a chosen order and then read what is
 * left.
 */
#include "platform/dom/Dom.h"
#include "platform/dom/NamespaceScope.h"
#include "platform/dom/TreeStore.h"
#include "tests/support/ComStatus.h"
#include "tests/support/TestMain.h"

#include <QtTest>
#include <functional>

using namespace dom;

using SetupFunction = std::function<void(dom::DocumentPtr, dom::NodePtr &, dom::NodePtr &, dom::NodePtr &)>;
// QTest columns keep their values in a QVariant, which needs these types declared. The setup type
// goes through an alias because the macro takes one argument and the commas in the type would
// split it.
Q_DECLARE_METATYPE(std::function<void(dom::DocumentPtr)>)
Q_DECLARE_METATYPE(SetupFunction)
using Reach = std::function<dom::NodePtr(const dom::NodePtr &)>;
Q_DECLARE_METATYPE(Reach)

namespace {

// Gives the names in the map's own order, namespace declarations included, so a test can check the
// place of an attribute as well as its presence.
QStringList attributeNames(const ElementPtr &element)
{
    QStringList names;
    NamedNodeMapPtr map = element->attributes();
    for (long i = 0; i < map->length(); ++i)
        names << map->item(i)->nodeName();
    return names;
}

// <root><a>one</a><b x="1"><c/></b></root>
DocumentPtr smallDocument()
{
    // Many cases reach nodes by position in this tree: the root's first child holds the text, its
    // last child has the attribute and an inner element. Changing the shape or adding white space
    // between the elements would move what they test.
    DocumentPtr doc = Document::create();
    ElementPtr root = doc->createElement(QStringLiteral("root"));
    doc->appendChild(root);
    ElementPtr a = doc->createElement(QStringLiteral("a"));
    a->appendChild(doc->createTextNode(QStringLiteral("one")));
    root->appendChild(a);
    ElementPtr b = doc->createElement(QStringLiteral("b"));
    b->setAttribute(QStringLiteral("x"), QStringLiteral("1"));
    b->appendChild(doc->createElement(QStringLiteral("c")));
    root->appendChild(b);
    return doc;
}

} // namespace

class TestDomCore : public QObject
{
    Q_OBJECT

private slots:
    void nullHandleThrowsEPointer()
    {
        // A call through a null handle must end in a ComError that carries a code and no
        // description, not in a crash.
        NodePtr none;
        try {
            none->nodeName();
            QFAIL("no exception");
        } catch (const ComError &e) {
            QCOMPARE(e.hr(), E_POINTER);
            QVERIFY(e.description().isEmpty());
        }
    }

    void handlesConvertCompareAndHash()
    {
        DocumentPtr doc = smallDocument();
        NodePtr first = doc->documentElement()->firstChild();
        // Converting a handle asks for the node's kind: a match gives a handle to the same node, a
        // mismatch or a null source gives a null handle and no exception.
        QVERIFY(ElementPtr(first));
        QVERIFY(!TextPtr(first));
        QVERIFY(!AttributePtr(NodePtr()));
        QCOMPARE(NodePtr(doc->documentElement()), doc->firstChild());
        QCOMPARE(first, ElementPtr(first));
        // The two handles come from separate calls, yet the set keeps one entry. Equality and hash
        // must therefore depend on the node behind the handle.
        QSet<NodePtr> seen{first, doc->documentElement()->firstChild()};
        QCOMPARE(seen.size(), 1);
        QCOMPARE(first->ownerDocument(), doc);
        QVERIFY(!doc->ownerDocument());
    }

    void kindsAndNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<QString>("nodeName");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("prefix");
        // Null and empty differ here: a new attribute, text or comment has an empty value, while
        // an element, an entity reference or a fragment has no value at all.
        QTest::addColumn<bool>("valueIsNull");
        QTest::newRow("element") << 1 << "e" << 1 << "e" << "e" << "" << true;
        QTest::newRow("prefixed element") << 1 << "xsd:element" << 1 << "xsd:element" << "element" << "xsd" << true;
        QTest::newRow("attribute") << 2 << "a" << 2 << "a" << "a" << "" << false;
        // A declaration splits like any prefixed name: "xmlns" is the prefix, and the prefix being
        // declared is the base name.
        QTest::newRow("declaration") << 2 << "xmlns:p" << 2 << "xmlns:p" << "p" << "xmlns" << false;
        QTest::newRow("text") << 3 << "" << 3 << "#text" << "" << "" << false;
        QTest::newRow("cdata") << 4 << "" << 4 << "#cdata-section" << "" << "" << false;
        QTest::newRow("entity reference") << 5 << "amp" << 5 << "amp" << "amp" << "" << true;
        QTest::newRow("pi") << 7 << "target" << 7 << "target" << "target" << "" << false;
        QTest::newRow("comment") << 8 << "" << 8 << "#comment" << "" << "" << false;
        QTest::newRow("fragment") << 11 << "" << 11 << "#document-fragment" << "" << "" << true;
    }

    void kindsAndNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        DocumentPtr doc = Document::create();
        NodePtr node = doc->createNode(type, name, QString());
        QTEST(int(node->nodeType()), "expectedType");
        QTEST(node->nodeName(), "nodeName");
        QTEST(node->baseName(), "baseName");
        QTEST(node->prefix(), "prefix");
        QTEST(node->nodeValue().isNull(), "valueIsNull");
        QCOMPARE(doc->nodeName(), QStringLiteral("#document"));
        QCOMPARE(int(doc->nodeType()), 9);
    }

    void unboundPrefixKeepsEmptyNamespace()
    {
        DocumentPtr doc = Document::create();
        ElementPtr schema = doc->createElement(QStringLiteral("xsd:schema"));
        doc->appendChild(schema);
        // The declaration arrives after the element was named, and the next element is created
        // without a namespace too. Neither is bound afterwards by standing in the declaration's
        // scope; the prefix is simply kept as part of the name.
        schema->setAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
        ElementPtr element = doc->createElement(QStringLiteral("xsd:element"));
        schema->appendChild(element);
        QCOMPARE(element->namespaceURI(), QString());
        QCOMPARE(element->prefix(), QStringLiteral("xsd"));
        // The kept prefix is written as it stands, with no second declaration added for it.
        QCOMPARE(schema->xml(), QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                                               "<xsd:element/></xsd:schema>"));
    }

    void boundNamesAreDeclaredWhereNeeded()
    {
        DocumentPtr doc = Document::create();
        // The namespace is given with the name and no xmlns attribute is set, so the writer has to
        // supply the declaration.
        NodePtr root = doc->createNode(NODE_ELEMENT, QStringLiteral("p:root"), QStringLiteral("urn:p"));
        doc->appendChild(root);
        NodePtr child = doc->createNode(NODE_ELEMENT, QStringLiteral("p:child"), QStringLiteral("urn:p"));
        root->appendChild(child);
        ElementPtr(child)->setAttributeNode(
            AttributePtr(doc->createNode(NODE_ATTRIBUTE, QStringLiteral("q:a"), QStringLiteral("urn:q"))));
        QCOMPARE(root->namespaceURI(), QStringLiteral("urn:p"));
        // The prefix p is declared once on the root, since the child is in its scope, while q is
        // first needed on the child and is declared there. A document's text ends with a line end;
        // a single node's text does not.
        QCOMPARE(doc->xml(),
                 QStringLiteral("<p:root xmlns:p=\"urn:p\"><p:child xmlns:q=\"urn:q\" q:a=\"\"/></p:root>\n"));
        // A node moved out of its declaration's scope takes the declaration along.
        NodePtr moved = root->removeChild(child);
        QCOMPARE(moved->xml(), QStringLiteral("<p:child xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" q:a=\"\"/>"));
    }

    // What a prefix means at a node of a document built through the DOM: declarations set as
    // attributes, names created in a namespace (declared when written), and the MSXML prefix
    // kept without one, which binds nothing.
    void prefixesInScope_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("uri"); // "-": bound nowhere
        // clang-format off
        QTest::newRow("declared on the root") << "r" << "p" << "urn:p";
        // The root binds p to urn:p, but the element p:c was created in urn:c. Seen from below it,
        // its own name is the nearer binding and wins.
        QTest::newRow("the nearest binding") << "r/p:c/s:e" << "p" << "urn:c";
        QTest::newRow("an element's own name") << "r/p:c" << "p" << "urn:c";
        QTest::newRow("an attribute's name") << "r/p:c" << "q" << "urn:q";
        QTest::newRow("the default below a declaration") << "r/p:c/s:e" << "" << "urn:d";
        // The element s:e was created by name alone, so its prefix has no namespace to offer, even
        // when asked about at that very element.
        QTest::newRow("a kept prefix binds nothing") << "r/p:c/s:e" << "s" << "-";
        QTest::newRow("xml is always bound") << "r" << "xml" << "http://www.w3.org/XML/1998/namespace";
        // The empty prefix always has an answer: without a default namespace it is an empty
        // string. An unbound prefix gives no value at all, which the test shows as "-".
        QTest::newRow("no default at the document") << "" << "" << "";
        // clang-format on
    }

    void prefixesInScope()
    {
        QFETCH(QString, at);
        QFETCH(QString, prefix);
        QFETCH(QString, uri);
        DocumentPtr doc = Document::create();
        ElementPtr root = doc->createElement(QStringLiteral("r"));
        doc->appendChild(root);
        root->setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:d"));
        root->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:p"));
        NodePtr c = root->appendChild(doc->createNode(NODE_ELEMENT, QStringLiteral("p:c"), QStringLiteral("urn:c")));
        ElementPtr(c)->setAttributeNode(
            AttributePtr(doc->createNode(NODE_ATTRIBUTE, QStringLiteral("q:a"), QStringLiteral("urn:q"))));
        NodePtr e = c->appendChild(doc->createElement(QStringLiteral("s:e")));
        // The keys are labels used by the table, not paths that are evaluated.
        const QHash<QString, NodePtr> nodes{{"", doc}, {"r", root}, {"r/p:c", c}, {"r/p:c/s:e", e}};
        const std::optional<QString> found = namespaceInScope(nodes.value(at), prefix);
        QCOMPARE(found.value_or(QStringLiteral("-")), uri);
        // An element made there reads its name the same way, or is refused.
        const QString name = prefix.isEmpty() ? QStringLiteral("n") : prefix + QStringLiteral(":n");
        if (uri == u"-") {
            // Unlike createElement, which accepted s:e above, createElementAt resolves the prefix
            // at the given node and throws when nothing binds it.
            QVERIFY_THROWS_EXCEPTION(ComError, createElementAt(nodes.value(at), name));
            return;
        }
        QCOMPARE(createElementAt(nodes.value(at), name)->namespaceURI(), uri);
    }

    void creatorsRefuseBadInput_data()
    {
        QTest::addColumn<std::function<void(DocumentPtr)>>("create");
        using F = std::function<void(DocumentPtr)>;
        QTest::newRow("empty element name") << F([](DocumentPtr d) { d->createElement(QString()); });
        QTest::newRow("element name with blank") << F([](DocumentPtr d) { d->createElement(QStringLiteral("a b")); });
        QTest::newRow("element name with digit first")
            << F([](DocumentPtr d) { d->createElement(QStringLiteral("1a")); });
        QTest::newRow("two colons") << F([](DocumentPtr d) { d->createElement(QStringLiteral("a:b:c")); });
        QTest::newRow("xmlns prefix on element")
            << F([](DocumentPtr d) { d->createElement(QStringLiteral("xmlns:a")); });
        QTest::newRow("empty attribute name") << F([](DocumentPtr d) { d->createAttribute(QString()); });
        // The prefix xml is bound by the standard, so a declaration for it cannot be created,
        // whatever its value.
        QTest::newRow("declaring xml prefix")
            << F([](DocumentPtr d) { d->createAttribute(QStringLiteral("xmlns:xml")); });
        // The reserved target is matched without regard to case. The exact spelling "xml" is
        // another matter: the tests below create the XML declaration that way.
        QTest::newRow("reserved pi target")
            << F([](DocumentPtr d) { d->createProcessingInstruction(QStringLiteral("XmL"), QString()); });
        // The data would end the instruction at "?>", and "b" would be read back as text outside
        // it.
        QTest::newRow("pi data closing") << F(
            [](DocumentPtr d) { d->createProcessingInstruction(QStringLiteral("t"), QStringLiteral("a?>b")); });
        // XML does not allow two hyphens in a row inside a comment, and there is no way to escape
        // them.
        QTest::newRow("comment with --") << F([](DocumentPtr d) { d->createComment(QStringLiteral("a--b")); });
        QTest::newRow("entity name") << F([](DocumentPtr d) { d->createEntityReference(QStringLiteral("a;b")); });
        // The general creator does not make documents or document types, although both are node
        // kinds.
        QTest::newRow("document node") << F([](DocumentPtr d) { d->createNode(NODE_DOCUMENT, QString(), QString()); });
        QTest::newRow("document type node")
            << F([](DocumentPtr d) { d->createNode(NODE_DOCUMENT_TYPE, QStringLiteral("r"), QString()); });
        // A default namespace does not apply to attributes, so without a prefix there is no way to
        // write this one's namespace.
        QTest::newRow("unprefixed attribute in namespace")
            << F([](DocumentPtr d) { d->createNode(NODE_ATTRIBUTE, QStringLiteral("a"), QStringLiteral("urn:x")); });
        QTest::newRow("null attribute node")
            << F([](DocumentPtr d) { d->createElement(QStringLiteral("e"))->setAttributeNode(nullptr); });
    }

    void creatorsRefuseBadInput()
    {
        QFETCH(std::function<void(DocumentPtr)>, create);
        DocumentPtr doc = Document::create();
        // Failing HRESULTs are negative. The test accepts any of them, so it does not fix which
        // code a refusal has.
        QVERIFY(statusOf([&] { create(doc); }) < 0);
    }

    // What no XML file can hold is refused by every writer of the DOM, with the character named;
    // a refused change leaves the node as it was.
    void textsXmlCannotHoldAreRefused_data()
    {
        QTest::addColumn<std::function<void(DocumentPtr)>>("write");
        QTest::addColumn<QString>("named");
        using F = std::function<void(DocumentPtr)>;
        // Half of a surrogate pair: one UTF-16 unit that is no character by itself and has no
        // UTF-8 form.
        const QString loneHigh(QChar(0xD800));
        // Fetches the element a of smallDocument, whose child is the text "one". Cases that change
        // a node in place use it, so the check for an unchanged document has something to compare.
        const auto a = [](DocumentPtr d) { return ElementPtr(d->documentElement()->firstChild()); };
        QTest::newRow("text node") << F([](DocumentPtr d) {
            // The literal is split because a hexadecimal escape takes as many digits as follow:
            // "\x01b" would be the single character 0x1b.
            d->createTextNode(QStringLiteral("a\x01"
                                             "b"));
        }) << "U+0001";
        QTest::newRow("CDATA section") << F([](DocumentPtr d) { d->createCDATASection(QStringLiteral("page\x0c")); })
                                       << "U+000C";
        QTest::newRow("comment") << F([](DocumentPtr d) { d->createComment(QString(QChar(0xFFFE))); }) << "U+FFFE";
        QTest::newRow("pi data") << F([](DocumentPtr d) {
            d->createProcessingInstruction(QStringLiteral("t"), QString(QChar(0xFFFF)));
        }) << "U+FFFF";
        QTest::newRow("element text") << F([a](DocumentPtr d) { a(d)->setText(QStringLiteral("\x1f")); }) << "U+001F";
        QTest::newRow("node value") << F([a](DocumentPtr d) {
            a(d)->firstChild()->setNodeValue(QStringLiteral("\x0b"));
        }) << "U+000B";
        QTest::newRow("new attribute") << F([a](DocumentPtr d) {
            a(d)->setAttribute(QStringLiteral("n"), QStringLiteral("\x01"));
        }) << "U+0001";
        QTest::newRow("attribute value") << F([](DocumentPtr d) {
            ElementPtr(d->documentElement()->childNodes()->item(1))
                ->setAttribute(QStringLiteral("x"), QStringLiteral("\x02"));
        }) << "U+0002";
        QTest::newRow("lone surrogate in a value")
            << F([a, loneHigh](DocumentPtr d) { a(d)->setText(QStringLiteral("x") + loneHigh); }) << "U+D800";
        // Both halves are present but in the wrong order, so they form no pair. The message names
        // the first of them.
        QTest::newRow("low surrogate first")
            << F([](DocumentPtr d) { d->createTextNode(QString(QChar(0xDC00)) + QChar(0xD800)); }) << "U+DC00";
        QTest::newRow("namespace URI") << F([](DocumentPtr d) {
            d->createNode(NODE_ELEMENT, QStringLiteral("p:e"), QStringLiteral("urn:\x01"));
        }) << "U+0001";
        QTest::newRow("declaration value")
            << F([a](DocumentPtr d) { a(d)->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:\x08")); })
            << "U+0008";
        // Namespace declarations and references a parser refuses to read back.
        QTest::newRow("prefix undeclared")
            << F([a](DocumentPtr d) { a(d)->setAttribute(QStringLiteral("xmlns:p"), QString()); })
            << "cannot stand for no namespace";
        // A free declaration may be empty, as kindsAndNames makes one through createNode.
        // Attaching it to an element is what would put it in the written text, so this path must
        // be refused as well as setAttribute.
        QTest::newRow("empty declaration attached")
            << F([a](DocumentPtr d) { a(d)->setAttributeNode(d->createAttribute(QStringLiteral("xmlns:p"))); })
            << "cannot stand for no namespace";
        QTest::newRow("xml namespace to another prefix") << F([a](DocumentPtr d) {
            a(d)->setAttribute(QStringLiteral("xmlns:q"), QStringLiteral("http://www.w3.org/XML/1998/namespace"));
        }) << "belongs to the prefix \"xml\"";
        // The namespace belongs to the prefix xml alone, so an element without a prefix cannot be
        // in it either.
        QTest::newRow("xml namespace as the default") << F([](DocumentPtr d) {
            d->createNode(NODE_ELEMENT, QStringLiteral("e"), QStringLiteral("http://www.w3.org/XML/1998/namespace"));
        }) << "belongs to the prefix \"xml\"";
        QTest::newRow("xml prefix, other namespace")
            << F([](DocumentPtr d) { d->createNode(NODE_ATTRIBUTE, QStringLiteral("xml:a"), QStringLiteral("urn:x")); })
            << "stands for";
        QTest::newRow("namespace of declarations") << F([](DocumentPtr d) {
            d->createNode(NODE_ELEMENT, QStringLiteral("p:e"), QStringLiteral("http://www.w3.org/2000/xmlns/"));
        }) << "reserved for namespace declarations";
        // The document has no DTD, so nothing declares nbsp. The names built into XML, such as amp
        // and lt, need no declaration and are accepted elsewhere in these tests.
        QTest::newRow("undeclared entity") << F([](DocumentPtr d) { d->createEntityReference(QStringLiteral("nbsp")); })
                                           << "The entity \"nbsp\" is not declared";
        // In a name the same character is reported as a bad name, not by its code as in a text.
        QTest::newRow("lone surrogate in a name")
            << F([loneHigh](DocumentPtr d) { d->createElement(QStringLiteral("a") + loneHigh); })
            << "not a valid XML name";
    }

    void textsXmlCannotHoldAreRefused()
    {
        QFETCH(std::function<void(DocumentPtr)>, write);
        QFETCH(QString, named);
        DocumentPtr doc = smallDocument();
        const QString before = doc->xml();
        try {
            write(doc);
            QFAIL("accepted");
        } catch (const ComError &e) {
            QCOMPARE(e.hr(), E_FAIL);
            QVERIFY2(e.description().contains(named), qPrintable(e.description()));
        }
        // For the cases that write to a node of the tree, this shows that the text is checked
        // before the old content is removed. Taking the old text away first would leave the
        // element a empty after the throw.
        QCOMPARE(doc->xml(), before);
    }

    // A declaration in place keeps its namespace when given none.
    void declarationIsNotEmptied()
    {
        DocumentPtr doc = smallDocument();
        ElementPtr root = doc->documentElement();
        root->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:p"));
        const QString before = doc->xml();
        // The same rule by a third way: the value is changed on the attribute node itself, without
        // going through the element.
        QVERIFY_THROWS_EXCEPTION(ComError, root->getAttributeNode(QStringLiteral("xmlns:p"))->setNodeValue(QString()));
        QCOMPARE(doc->xml(), before);
    }

    // Tab, line ends and characters beyond the first plane are text like any other, and read back.
    void allowedCharactersReadBack()
    {
        DocumentPtr doc = smallDocument();
        // The four bytes make one character that QString holds as a surrogate pair, the paired
        // form of what the table above refuses when alone. The last character lies just below the
        // refused 0xFFFE.
        const QString text = QStringLiteral("a\tb\nc ") + QString::fromUtf8("\xf0\x9f\x98\x80") + QChar(0xFFFD);
        ElementPtr a(doc->documentElement()->firstChild());
        a->setText(text);
        // A parser turns a literal tab or line end in an attribute value into a blank. The texts
        // can be equal after reading back only if both were written as character references.
        a->setAttribute(QStringLiteral("v"), text);
        doc->documentElement()->appendChild(doc->createCDATASection(text));
        doc->documentElement()->appendChild(doc->createComment(text));
        DocumentPtr reread = Document::create();
        // Set before loading, so that the reader treats white space as content.
        reread->setPreserveWhiteSpace(true);
        QVERIFY2(reread->loadXML(doc->xml()), qPrintable(reread->parseError().reason));
        QCOMPARE(reread->xml(), doc->xml());
    }

    // A name longer than the parser reads back is refused; one it reads back is kept. A name of
    // ten million characters made no node in libxml2 and crashed the document's end.
    void longNamesAreRefusedOrReadBack_data()
    {
        QTest::addColumn<bool>("parsedFirst");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        const QString longest(50000, u'n');
        QTest::newRow("longest name") << false << longest << true;
        // The local name is measured without its prefix: 50004 characters in all are accepted,
        // because the part after the colon has exactly 50000.
        QTest::newRow("longest local name and a prefix") << false << QStringLiteral("xml:") + longest << true;
        QTest::newRow("one byte more") << false << longest + u'n' << false;
        // The limit counts UTF-8 bytes, not characters: 25001 characters of two bytes each make
        // 50002, which is over 50000.
        QTest::newRow("two-byte characters") << false << QString(25001, QChar(0xE9)) << false;
        QTest::newRow("ten million, new document") << false << QString(10000000, u'a') << false;
        QTest::newRow("ten million, parsed document") << true << QString(10000000, u'a') << false;
        // A prefix has the same limit as a local name; here it is one byte too long while the
        // local name is a single letter.
        QTest::newRow("long prefix") << true << QString(50001, u'p') + QStringLiteral(":a") << false;
    }

    void longNamesAreRefusedOrReadBack()
    {
        QFETCH(bool, parsedFirst);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        DocumentPtr doc = Document::create();
        // A document made by the parser and one built by calls are both covered, since the long
        // names must be refused in either.
        if (parsedFirst)
            QVERIFY(doc->loadXML(QStringLiteral("<r/>")));
        else
            doc->appendChild(doc->createElement(QStringLiteral("r")));
        // Each way to make a node is checked against the same expectation: status 0 when accepted,
        // E_FAIL when not. A failed comparison returns from the lambda, so the remaining calls
        // still run.
        const auto make = [&](const std::function<void()> &body) {
            const HRESULT status = statusOf(body);
            QCOMPARE(status, accepted ? 0 : E_FAIL);
        };
        make([&] { doc->documentElement()->appendChild(doc->createElement(name)); });
        make([&] { doc->documentElement()->setAttribute(name, QStringLiteral("v")); });
        // With urn:x, a name with the prefix xml would be refused for its namespace, and its
        // length would not be tested.
        const QString uri =
            name.startsWith(u"xml:") ? QStringLiteral("http://www.w3.org/XML/1998/namespace") : QStringLiteral("urn:x");
        make([&] { doc->createNode(NODE_ELEMENT, name, uri); });
        // A processing instruction's target may not contain a colon in a namespace-aware document,
        // so prefixed names are left out here.
        if (!name.contains(u':'))
            make([&] { doc->createProcessingInstruction(name, QString()); });
        // The appended element and the attribute are what is read back; the other two nodes were
        // never put in the tree.
        if (accepted) {
            DocumentPtr reread = Document::create();
            QVERIFY2(reread->loadXML(doc->xml()), qPrintable(reread->parseError().reason));
        }
    }

    void hierarchyRefusals_data()
    {
        // Each case returns the refused call's parent, new child and reference child.
        using Setup = std::function<void(DocumentPtr, NodePtr &, NodePtr &, NodePtr &)>;
        QTest::addColumn<Setup>("setup");
        // A reference child left untouched stays null, which makes the refused insertBefore an
        // append.
        QTest::newRow("second document element") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d;
            c = d->createElement(QStringLiteral("other"));
        });
        QTest::newRow("text at document level") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d;
            c = d->createTextNode(QStringLiteral("x"));
        });
        QTest::newRow("cdata at document level") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d;
            c = d->createCDATASection(QStringLiteral("x"));
        });
        QTest::newRow("fragment with two elements") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            // The root goes first so that the document has room for one element. The fragment then
            // fails because it brings two, not because an element is already there.
            d->removeChild(d->documentElement());
            DocumentFragmentPtr f = d->createDocumentFragment();
            f->appendChild(d->createElement(QStringLiteral("a")));
            f->appendChild(d->createElement(QStringLiteral("b")));
            p = d;
            c = f;
        });
        QTest::newRow("child under entity reference") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d->createEntityReference(QStringLiteral("amp"));
            c = d->createTextNode(QStringLiteral("x"));
        });
        QTest::newRow("child under text") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d->createTextNode(QStringLiteral("t"));
            c = d->createTextNode(QStringLiteral("x"));
        });
        QTest::newRow("declaration after root") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d;
            c = d->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
        });
        QTest::newRow("declaration under element") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d->documentElement();
            c = d->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
        });
        QTest::newRow("node before declaration") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &r) {
            // The declaration is accepted at the very start and becomes the reference child.
            // Putting even a comment before it must fail, since an XML declaration has to open the
            // text.
            r = d->insertBefore(
                d->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")),
                d->firstChild());
            p = d;
            c = d->createComment(QStringLiteral("c"));
        });
        QTest::newRow("into itself") << Setup(
            [](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) { p = c = d->documentElement(); });
        QTest::newRow("into own descendant") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            // The root is to go under the element c, which lies two levels below it. Allowing that
            // would cut the branch off from the document and close it into a ring.
            c = d->documentElement();
            p = d->documentElement()->lastChild()->firstChild();
        });
        QTest::newRow("attribute as child") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d->documentElement();
            c = d->createAttribute(QStringLiteral("a"));
        });
        QTest::newRow("document as child") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d->documentElement();
            c = Document::create();
        });
        QTest::newRow("element under attribute") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &) {
            p = d->createAttribute(QStringLiteral("a"));
            c = d->createElement(QStringLiteral("e"));
        });
        QTest::newRow("reference not a child") << Setup([](DocumentPtr d, NodePtr &p, NodePtr &c, NodePtr &r) {
            p = d->documentElement();
            c = d->createElement(QStringLiteral("e"));
            // The element c is inside the root but not its direct child, so it cannot mark a place
            // among the root's children.
            r = d->documentElement()->lastChild()->firstChild();
        });
    }

    void hierarchyRefusals()
    {
        QFETCH(std::function<void(DocumentPtr, NodePtr &, NodePtr &, NodePtr &)>, setup);
        DocumentPtr doc = smallDocument();
        NodePtr parent, child, ref;
        setup(doc, parent, child, ref);
        // Taken after the setup, because some setups change the document themselves, for example
        // by removing the root or adding a declaration.
        const QString before = doc->xml();
        QVERIFY(statusOf([&] { parent->insertBefore(child, ref); }) < 0);
        // The refusal must come before anything moves. For the fragment with two elements, the
        // first may not be left behind in the document when the second is refused.
        QCOMPARE(doc->xml(), before);
    }

    void allowedDocumentLevelEdits()
    {
        DocumentPtr doc = smallDocument();
        doc->insertBefore(doc->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")),
                          doc->firstChild());
        doc->appendChild(doc->createComment(QStringLiteral(" end ")));
        ElementPtr other = doc->createElement(QStringLiteral("other"));
        // Replacing is allowed where appending a second element is refused, because the document
        // has one element before and after. The returned handle is the node taken out, and it can
        // be used again below.
        NodePtr old = doc->replaceChild(other, doc->documentElement());
        QCOMPARE(old->nodeName(), QStringLiteral("root"));
        // Nodes at document level are written one to a line, with a line end after the last.
        QCOMPARE(doc->xml(), QStringLiteral("<?xml version=\"1.0\"?>\n<other/>\n<!-- end -->\n"));
        // Puts the old root in the place of the present document element, so there is still only
        // one.
        doc->setDocumentElement(ElementPtr(old));
        QCOMPARE(doc->documentElement()->nodeName(), QStringLiteral("root"));
    }

    void fragmentInsertsItsChildren()
    {
        DocumentPtr doc = smallDocument();
        DocumentFragmentPtr fragment = doc->createDocumentFragment();
        fragment->appendChild(doc->createTextNode(QStringLiteral("t")));
        fragment->appendChild(doc->createElement(QStringLiteral("f")));
        ElementPtr root = doc->documentElement();
        // The fragment is a carrier: its children go in before the element a in their own order,
        // and the fragment is left empty and can be filled again.
        root->insertBefore(fragment, root->firstChild());
        QVERIFY(!fragment->hasChildNodes());
        QCOMPARE(root->xml(), QStringLiteral("<root>t<f/><a>one</a><b x=\"1\"><c/></b></root>"));
    }

    void attributesKeepTheirPlace()
    {
        DocumentPtr doc = Document::create();
        ElementPtr e = doc->createElement(QStringLiteral("e"));
        e->setAttribute(QStringLiteral("a"), QStringLiteral("1"));
        e->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:p"));
        e->setAttribute(QStringLiteral("b"), QStringLiteral("2"));
        // Setting an existing attribute changes its value and keeps its place before the
        // declaration. The value also tests escaping: the writer must replace <, & and the quote,
        // while > may stay as it is.
        e->setAttribute(QStringLiteral("a"), QStringLiteral("<&\">"));
        QCOMPARE(attributeNames(e), QStringList({"a", "xmlns:p", "b"}));
        QCOMPARE(e->xml(), QStringLiteral("<e a=\"&lt;&amp;&quot;>\" xmlns:p=\"urn:p\" b=\"2\"/>"));
        // A missing attribute gives a null string, which callers can tell from an attribute that
        // is present and empty.
        QVERIFY(e->getAttribute(QStringLiteral("missing")).isNull());
        QCOMPARE(e->getAttribute(QStringLiteral("xmlns:p")), QStringLiteral("urn:p"));
        QCOMPARE(e->getAttributeNode(QStringLiteral("xmlns:p"))->namespaceURI(),
                 QStringLiteral("http://www.w3.org/2000/xmlns/"));
        e->removeAttribute(QStringLiteral("xmlns:p"));
        e->removeAttribute(QStringLiteral("a"));
        QCOMPARE(attributeNames(e), QStringList({"b"}));
        QCOMPARE(e->attributes()->getNamedItem(QStringLiteral("b"))->text(), QStringLiteral("2"));
    }

    // Edits in a row on one element: "+n=v" setAttribute, "-n" removeAttribute, "*n=v"
    // setAttributeNode with a new node, "~n" removeAttributeNode, "!n" expects no such attribute.
    void attributeOrderAfterEdits_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remove last, add")
            << "<e a='1' b='2'/>" << QStringList{"-b", "!b", "+c=3"} << "<e a='1' c='3'/>";
        // Removing both attributes leaves the element with none, so c starts a new list. The
        // second edit finds c there and changes it, which is why one attribute is left and not
        // two.
        QTest::newRow("remove all, add") << "<e a='1' b='2'/>" << QStringList{"-a", "-b", "+c=3", "+c=4"}
                                         << "<e c='4'/>";
        // Setting b keeps its place, but a was removed and comes back as a new attribute: b c,
        // then a at the end.
        QTest::newRow("remove first, replace, re-add")
            << "<e a='1' b='2' c='3'/>" << QStringList{"-a", "+b=9", "+a=4"} << "<e b='9' c='3' a='4'/>";
        QTest::newRow("by node") << "<e a='1' b='2' c='3'/>" << QStringList{"*a=9", "~b", "!b", "+d=4", "~d", "+b=5"}
                                 << "<e a='9' c='3' b='5'/>";
        QTest::newRow("declaration between, add then remove")
            << "<e a='1' xmlns:p='urn:p' b='2'/>" << QStringList{"+c=3", "-b", "+a=7"}
            << "<e a='7' xmlns:p='urn:p' c='3'/>";
        // After removing a, the order is the declaration, then b. Setting xmlns:p keeps it first
        // with the new value. The expected text then has b before c, as b was there already when c
        // was added.
        QTest::newRow("declaration between, remove then add")
            << "<e a='1' xmlns:p='urn:p' b='2'/>" << QStringList{"-a", "+c=3", "+xmlns:p=urn:q", "+b=9"}
            << "<e xmlns:p='urn:q' b='9' c='3'/>";
    }

    void attributeOrderAfterEdits()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, edits);
        QFETCH(QString, expected);
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(source));
        ElementPtr e = doc->documentElement();
        for (const QString &edit : edits) {
            // The first character is the operation, and the rest is split at "=". "+xmlns:p=urn:q"
            // gives the name xmlns:p and the value urn:q; "-b" has no "=" and gives an empty
            // value.
            const QString name = edit.mid(1).section(u'=', 0, 0);
            const QString value = edit.section(u'=', 1);
            switch (edit.at(0).unicode()) {
            case '+': e->setAttribute(name, value); break;
            case '-': e->removeAttribute(name); break;
            // Removing by node must hand back the removed attribute, so a null result fails the
            // row.
            case '~': QVERIFY(e->removeAttributeNode(e->getAttributeNode(name))); break;
            case '!': QVERIFY2(e->getAttribute(name).isNull(), qPrintable(edit)); break;
            // The braces give the handle its own scope; without them, a jump to a later case label
            // would pass over its initialisation.
            case '*': {
                AttributePtr node = doc->createAttribute(name);
                node->setNodeValue(value);
                // A new node with a name already present takes over the old one's place, so "*a=9"
                // leaves a in front.
                e->setAttributeNode(node);
                break;
            }
            }
        }
        QCOMPARE(e->xml(), expected);
    }

    void declarationClashingWithOwnPrefixIsRefused()
    {
        DocumentPtr doc = Document::create();
        // The element's own name already binds p to urn:p, without an attribute saying so. Another
        // URI for p on the same element would contradict its name; the same URI is accepted and is
        // written once.
        ElementPtr e(doc->createNode(NODE_ELEMENT, QStringLiteral("p:e"), QStringLiteral("urn:p")));
        QVERIFY(statusOf([&] { e->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:other")); }) < 0);
        e->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:p"));
        QCOMPARE(e->xml(), QStringLiteral("<p:e xmlns:p=\"urn:p\"/>"));
    }

    void textTrimsAndCollapses()
    {
        DocumentPtr doc = Document::create();
        ElementPtr e = doc->createElement(QStringLiteral("e"));
        e->appendChild(doc->createTextNode(QStringLiteral("  two\n  words ")));
        e->appendChild(doc->createCDATASection(QStringLiteral("<raw>")));
        // The text and the CDATA section are joined. Blanks at the outside go and each run inside
        // becomes one blank, so the line end and its indent turn into a single blank, and the one
        // before "<raw>" stays.
        QCOMPARE(e->text(), QStringLiteral("two words <raw>"));
        // The setting is changed after the nodes were made, so it must take effect when the text
        // is read, not when the nodes are created.
        doc->setPreserveWhiteSpace(true);
        QCOMPARE(e->text(), QStringLiteral("  two\n  words <raw>"));
        // Replaces both children, the text and the CDATA section, with one text node.
        e->setText(QStringLiteral("new"));
        QCOMPARE(e->xml(), QStringLiteral("<e>new</e>"));
    }

    void childNodesIsLive()
    {
        DocumentPtr doc = smallDocument();
        ElementPtr root = doc->documentElement();
        NodeListPtr children = root->childNodes();
        QCOMPARE(children->length(), 2L);
        QCOMPARE(children->item(1)->nodeName(), QStringLiteral("b"));
        // The list was fetched before this change and must show it without being asked for again.
        root->insertBefore(doc->createComment(QStringLiteral("c")), children->item(1));
        QCOMPARE(children->length(), 3L);
        QCOMPARE(children->item(1)->nodeName(), QStringLiteral("#comment"));
        // An index equal to the length gives a null handle and no exception.
        QVERIFY(!children->item(3));
        QStringList walked;
        // The walk starts at the first child although item() was called before, so reading by
        // index does not move it. A null handle ends the loop.
        while (NodePtr n = children->nextNode())
            walked << n->nodeName();
        QCOMPARE(walked, QStringList({"a", "#comment", "b"}));
        // The star matches elements and leaves out the text and the comment: root, a, b and c make
        // four. Asked on the document, the search includes the root.
        QCOMPARE(doc->getElementsByTagName(QStringLiteral("*"))->length(), 4L);
        QCOMPARE(root->getElementsByTagName(QStringLiteral("c"))->length(), 1L);
    }

    void cloneCopiesNamesAndStaysApart()
    {
        DocumentPtr doc = smallDocument();
        ElementPtr b(doc->documentElement()->lastChild());
        b->setAttribute(QStringLiteral("xmlns:q"), QStringLiteral("urn:q"));
        b->setAttribute(QStringLiteral("y"), QStringLiteral("2"));
        // A prefix without a namespace must survive the copy; the comparison with the original's
        // text below would show it lost.
        b->appendChild(doc->createElement(QStringLiteral("xsd:any")));
        ElementPtr deep(b->cloneNode(true));
        ElementPtr shallow(b->cloneNode(false));
        QCOMPARE(deep->xml(), b->xml());
        // A shallow copy leaves out the children but takes the attributes and declarations, in
        // their order.
        QCOMPARE(shallow->xml(), QStringLiteral("<b x=\"1\" xmlns:q=\"urn:q\" y=\"2\"/>"));
        QVERIFY(!deep->parentNode());
        // Writes to the copy and reads the original, to show that they share no attribute.
        deep->setAttribute(QStringLiteral("x"), QStringLiteral("changed"));
        QCOMPARE(b->getAttribute(QStringLiteral("x")), QStringLiteral("1"));
        DocumentPtr copy(doc->cloneNode(true));
        QCOMPARE(copy->xml(), doc->xml());
        QVERIFY(copy->documentElement() != doc->documentElement());
    }

    // The lifetime cases would crash or leak under the sanitizers if ownership were wrong.
    void removedSubtreeOutlivesItsDocumentHandle()
    {
        NodePtr b;
        {
            DocumentPtr doc = smallDocument();
            // The removed element is the only handle that leaves this block. It must keep its
            // document alive, although no handle to the document remains.
            b = doc->documentElement()->removeChild(doc->documentElement()->lastChild());
        }
        QCOMPARE(b->xml(), QStringLiteral("<b x=\"1\"><c/></b>"));
        QCOMPARE(b->ownerDocument()->documentElement()->xml(), QStringLiteral("<root><a>one</a></root>"));
        // The document reached through the removed node is the working original: the branch can be
        // put back into its tree.
        b->ownerDocument()->documentElement()->appendChild(b);
        QCOMPARE(b->parentNode()->nodeName(), QStringLiteral("root"));
    }

    // A removed branch stays whole while a handle reaches into it, and is freed when the last
    // handle into it goes, whichever that is.
    void removedBranchGoesWithItsLastHandle_data()
    {
        // The rows differ in which node of the branch is held at the end: one or two levels down,
        // an attribute, or a namespace declaration. Each must keep the whole branch.
        QTest::addColumn<Reach>("reach");
        QTest::newRow("inner element") << Reach([](const NodePtr &b) { return b->firstChild(); });
        QTest::newRow("inner text") << Reach([](const NodePtr &b) { return b->firstChild()->firstChild(); });
        QTest::newRow("attribute") << Reach(
            [](const NodePtr &b) { return NodePtr(ElementPtr(b)->getAttributeNode(QStringLiteral("x"))); });
        QTest::newRow("namespace declaration") << Reach(
            [](const NodePtr &b) { return NodePtr(ElementPtr(b)->getAttributeNode(QStringLiteral("xmlns:p"))); });
    }

    void removedBranchGoesWithItsLastHandle()
    {
        QFETCH(Reach, reach);
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(QStringLiteral("<root><b x='1' xmlns:p='urn:p'><c>t</c></b></root>")));
        TreeStore *store = doc->tree();
        // Removed branches that still have a handle are counted as orphans. The test compares with
        // this starting count instead of assuming it is zero.
        const size_t orphans = store->orphanCount();
        NodePtr inner;
        {
            // This handle to the top of the branch ends with the block, so afterwards only the
            // inner handle reaches into it.
            const NodePtr b = doc->documentElement()->removeChild(doc->documentElement()->firstChild());
            inner = reach(b);
            QVERIFY(inner);
        }
        // The branch counts once, whatever the number of nodes in it, and is still there although
        // the handle to its top has gone.
        QCOMPARE(store->orphanCount(), orphans + 1);
        QVERIFY(!inner->xml().isEmpty());
        // Drops the last handle into the branch, and the count must fall back at once, while the
        // document itself is still in use.
        inner = nullptr;
        QCOMPARE(store->orphanCount(), orphans);
        // The text read ended with the document element: so does the text written.
        QCOMPARE(doc->xml(), QStringLiteral("<root/>"));
    }

    void nodeMovesToAnotherDocumentAsCopy()
    {
        DocumentPtr source = smallDocument();
        DocumentPtr target = Document::create();
        NodePtr b = source->documentElement()->lastChild();
        // The target gets a copy, and that copy is returned. The branch still leaves the source,
        // so the call acts as a move; the handle b keeps to the old nodes.
        NodePtr inserted = target->appendChild(b);
        QCOMPARE(inserted->ownerDocument(), target);
        QCOMPARE(target->xml(), QStringLiteral("<b x=\"1\"><c/></b>\n"));
        QCOMPARE(source->documentElement()->xml(), QStringLiteral("<root><a>one</a></root>"));
        source = nullptr;
        // The old branch is readable through b even after the source document's handle has been
        // dropped.
        QCOMPARE(b->firstChild()->nodeName(), QStringLiteral("c"));
    }

    void replacedAttributeStaysReadable()
    {
        DocumentPtr doc = smallDocument();
        ElementPtr b(doc->documentElement()->lastChild());
        AttributePtr held = b->getAttributeNode(QStringLiteral("x"));
        AttributePtr fresh = doc->createAttribute(QStringLiteral("x"));
        fresh->setValue(QStringLiteral("2"));
        AttributePtr replaced = b->setAttributeNode(fresh);
        // The call returns the attribute it pushed out. It is the very node held before and keeps
        // its old value.
        QCOMPARE(replaced, held);
        QCOMPARE(held->value(), QStringLiteral("1"));
        QCOMPARE(b->getAttribute(QStringLiteral("x")), QStringLiteral("2"));
        NodePtr heldText = b->getAttributeNode(QStringLiteral("x"))->firstChild();
        // Changes the value of the attribute node in place but gives it a new text child. The old
        // text, still held, keeps "2", while the same attribute node reads "3" at the end.
        b->setAttribute(QStringLiteral("x"), QStringLiteral("3"));
        QCOMPARE(heldText->nodeValue(), QStringLiteral("2"));
        // An attribute belongs to one element at a time: it has to be removed from b before it
        // could go elsewhere.
        QCOMPARE(statusOf([&] { doc->documentElement()->setAttributeNode(fresh); }), E_FAIL);
        b->removeAttributeNode(fresh);
        // With the handles to the document and the element gone, the removed attribute must still
        // have its value.
        doc = nullptr;
        b = nullptr;
        QCOMPARE(fresh->value(), QStringLiteral("3"));
    }

    void replacedChildrenStayReadable()
    {
        DocumentPtr doc = smallDocument();
        ElementPtr a(doc->documentElement()->firstChild());
        NodePtr oldText = a->firstChild();
        // The old text node is taken out and a new one put in. Editing it in place would change
        // what the holder of the old node reads.
        a->setText(QStringLiteral("two"));
        QCOMPARE(oldText->nodeValue(), QStringLiteral("one"));
        QVERIFY(!oldText->parentNode());
        // Despite its name, this holds the element b, on which the declaration is set and then
        // removed.
        NodePtr declaration = doc->documentElement()->lastChild();
        ElementPtr(declaration)->setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:p"));
        AttributePtr heldDeclaration = ElementPtr(declaration)->getAttributeNode(QStringLiteral("xmlns:p"));
        ElementPtr(declaration)->removeAttribute(QStringLiteral("xmlns:p"));
        // A removed namespace declaration stays readable through its handle, like any removed
        // attribute.
        QCOMPARE(heldDeclaration->value(), QStringLiteral("urn:p"));
    }

    void entityReferenceContentIsReadOnly()
    {
        DocumentPtr doc = Document::create();
        EntityReferencePtr ref = doc->createEntityReference(QStringLiteral("lt"));
        // The reference shows no children even though lt has a known meaning, and it refuses new
        // ones.
        QVERIFY(!ref->hasChildNodes());
        QCOMPARE(statusOf([&] { ref->appendChild(doc->createTextNode(QStringLiteral("x"))); }), E_FAIL);
        ElementPtr e = doc->createElement(QStringLiteral("e"));
        e->appendChild(ref);
        QCOMPARE(e->xml(), QStringLiteral("<e>&lt;</e>"));
        // Reading the text resolves the reference to its character, while the written XML above
        // keeps it as a reference.
        QCOMPARE(e->text(), QStringLiteral("<"));
    }
};

LEXARA_TEST(TestDomCore);
#include "tst_core.moc"
