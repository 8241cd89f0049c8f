/*
 * Checks the XSD schemas that CXmlDom infers from an instance document: a main schema for the
 * root's namespace and an imported one for each other namespace that needs declarations. Builders
 * spell the expected outlines, and the instance is then validated against the main and imported
 * schemas together. The rows cover how occurrences of one element merge into one type, how
 * namespaces are divided, and awkward input such as very wide or deep documents. The last test
 * adds an element to a schema that already exists.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

namespace {

// name[attributes](body) with the attributes sorted, as outline() writes them.
QString item(const QString &name, QStringList attributes, const QString &body = {})
{
    // Sorting whole name=value strings lets callers pass attributes in any order: maxOccurs can be
    // appended last and still come out before name. The brackets are written even for an empty
    // list, so elements without attributes, such as xsd:sequence, are spelled elsewhere.
    attributes.sort();
    return name + "[" + attributes.join(',') + "]" + (body.isEmpty() ? QString() : "(" + body + ")");
}

// The type of element e is named eType. Further attributes such as mixed=true go in more, and an
// empty body stands for a type that declares neither content nor attributes.
QString complexType(const QString &name, const QString &body = {}, const QStringList &more = {})
{
    return item("xsd:complexType", QStringList{"name=" + name + "Type"} + more, body);
}

// Without extras this is an element that occurs exactly once, since XSD defaults minOccurs and
// maxOccurs to 1 and the schema leaves defaults unwritten.
QString element(const QString &name, const QString &type, bool unbounded = false, const QStringList &more = {})
{
    return item("xsd:element", QStringList{"name=" + name, "type=" + type} + more
                                   + (unbounded ? QStringList{"maxOccurs=unbounded"} : QStringList{}));
}

// For a child that at least one occurrence of its parent lacks. It can also be unbounded, when
// other occurrences hold it more than once in all.
QString optional(const QString &name, const QString &type, bool unbounded = false)
{
    return element(name, type, unbounded, {"minOccurs=0"});
}

QString sequence(const QStringList &declarations)
{
    return "xsd:sequence(" + declarations.join(' ') + ")";
}

// No use attribute is written, and XSD then takes the attribute as optional. That is why
// occurrences with different attributes, such as <e a='1'/> and <e b='2'/>, can share one type.
QString attributes(const QStringList &names)
{
    QStringList declarations;
    for (const QString &name : names)
        declarations << "xsd:attribute[name=" + name + ",type=xsd:string]";
    return declarations.join(' ');
}

// An extension of xsd:string accepts empty text, so this form also fits an element that has
// attributes and no content. The list must not be empty: with no names, a bare pair of parentheses
// would follow the extension, so the nil element row spells its type out.
QString simpleContent(const QStringList &names)
{
    return "xsd:simpleContent(xsd:extension[base=xsd:string](" + attributes(names) + "))";
}

// The type of an element with no attributes and no children, empty or not. Such an element is
// declared with it directly and gets no complex type of its own.
const QString text = "xsd:string";

// How far an awkward instance is checked.
constexpr int Structure = 0, Valid = 1;

// XML 1.0's name start characters beyond ASCII.
bool isNameStart(char32_t c)
{
    // Both ends of a range are included, and the gaps matter: 0xD7 and 0xF7, for example, are the
    // multiplication and division signs. Colon and underscore are name starts too but are not
    // listed; the one caller lets only letters through.
    const std::pair<char32_t, char32_t> ranges[] = {
        {'A', 'Z'},       {'a', 'z'},       {0xC0, 0xD6},      {0xD8, 0xF6},     {0xF8, 0x2FF},
        {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x2070, 0x218F},  {0x2C00, 0x2FEF}, {0x3001, 0xD7FF},
        {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto &range) { return c >= range.first && c <= range.second; });
}

// A schema's top level in short: its location and target namespace, then imports, complex
// types and elements by name, attributes as @name.
QString topLevel(const QString &location, const dom::DocumentPtr &schema)
{
    const dom::ElementPtr root = schema->documentElement();
    // The first item is the location, if there is one, then the target namespace and a colon, so a
    // main schema without a namespace begins with a lone colon.
    QStringList items{(location.isEmpty() ? QString() : location + ' ') + root->getAttribute("targetNamespace") + ':'};
    for (dom::NodePtr child = root->firstChild(); child; child = child->nextSibling()) {
        // Comments and whitespace between declarations would have no name to list.
        if (child->nodeType() != dom::NODE_ELEMENT)
            continue;
        const dom::ElementPtr element(child);
        const QString kind = element->baseName();
        const QString at = element->getAttribute("schemaLocation");
        if (kind == "import")
            items << "import[" + element->getAttribute("namespace") + (at.isNull() ? QString() : "@" + at) + "]";
        else
            items << (kind == "attribute" ? "@" : "") + element->getAttribute("name");
    }
    return items.join(' ');
}

// Keeps the main schema with those it imports, because an instance that uses several namespaces
// can be validated only against all of them.
struct Inferred
{
    dom::DocumentPtr schema;
    QList<CXmlDom::ImportedSchema> imported;
};

// The generator's return value is not kept; a failed inference shows in the outline or validation
// checks of the caller. Only awkwardInstances() asks for the header.
Inferred inferred(const dom::DocumentPtr &instance, bool header = false)
{
    dom::DocumentPtr source = instance;
    Inferred result;
    CXmlDom::GenerateXSDSchema(source, result.schema, header, result.imported);
    return result;
}

QString validationError(const dom::DocumentPtr &instance, const Inferred &schemas)
{
    // The qualification is needed: an unqualified call would find the two-argument function of
    // this unnamed namespace first, and that one hides the three-argument version.
    return inference::validationError(instance, schemas.schema, schemas.imported);
}

} // namespace

class TestXsdInference : public QObject
{
    Q_OBJECT

private slots:
    // The schema's top level; the source always validates against it.
    void shapes_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("expected");
        // Element c has an attribute and so needs a type of its own, while the empty b is declared
        // as xsd:string in place. The types of c and a come first and the root element closes the
        // list.
        QTest::newRow("types of descendants first")
            << "<a><b/><c x='1'>t</c></a>"
            << QStringList{complexType("c", simpleContent({"x"})),
                           complexType("a", sequence({element("b", text), element("c", "cType")})),
                           element("a", "aType")}
                   .join(' ');
        QTest::newRow("repeated child") << "<a><b/><b/></a>"
                                        << complexType("a", sequence({element("b", text, true)})) + " "
                                               + element("a", "aType");
        // No single a holds two b elements, yet b becomes unbounded, because meetings are counted
        // over all occurrences of the parent. The schema is looser than the instance needs but
        // still accepts it.
        QTest::newRow("repeat across parent occurrences")
            << "<r><a><b/></a><a><b/></a></r>"
            << QStringList{complexType("a", sequence({element("b", text, true)})),
                           complexType("r", sequence({element("a", "aType", true)})), element("r", "rType")}
                   .join(' ');
        QTest::newRow("attributes without text")
            << "<r><e a='1'/></r>"
            << QStringList{complexType("e", simpleContent({"a"})), complexType("r", sequence({element("e", "eType")})),
                           element("r", "rType")}
                   .join(' ');
        // The sequence has to come before the attributes, since XSD allows no content model after
        // an attribute declaration in a complex type.
        QTest::newRow("children then attributes")
            << "<r><e k='1'><f/></e></r>"
            << QStringList{complexType("e", sequence({element("f", text)}) + " " + attributes({"k"})),
                           complexType("r", sequence({element("e", "eType")})), element("r", "rType")}
                   .join(' ');
        // Attributes of every occurrence stay declared, also when simple content gives way.
        QTest::newRow("attributes of all occurrences")
            << "<r><e a='1'/><e b='2'/></r>"
            << QStringList{complexType("e", simpleContent({"a", "b"})),
                           complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")}
                   .join(' ');
        // The first e gives simple content with a, and the second then brings a child, so the type
        // changes to a sequence. Attribute a must survive that change, and f becomes optional
        // because the first e lacks it.
        QTest::newRow("children after attributes only")
            << "<r><e a='1'/><e b='2'><f/></e></r>"
            << QStringList{complexType("e", sequence({optional("f", text)}) + " " + attributes({"a", "b"})),
                           complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")}
                   .join(' ');
        // The first e needs only xsd:string. When the second brings an attribute, a type is
        // created, and the declaration already written in r has to change to eType as well.
        QTest::newRow("plain text first, attributes later")
            << "<r><e>t</e><e a='1'>u</e></r>"
            << QStringList{complexType("e", simpleContent({"a"})),
                           complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")}
                   .join(' ');
        // The namespace declaration is not listed as an attribute, but the element still gets a
        // complex type, an empty one, instead of xsd:string.
        QTest::newRow("only a namespace declaration")
            << "<r><e xmlns:x='urn:x'/></r>"
            << QStringList{complexType("e"), complexType("r", sequence({element("e", "eType")})), element("r", "rType")}
                   .join(' ');
        // xsi:nil='true' is valid only on a declaration that is nillable. The attribute itself is
        // not declared, because schema processors know the schema-instance attributes.
        QTest::newRow("nil element")
            << "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><e xsi:nil='true'/></r>"
            << QStringList{complexType("e", "xsd:simpleContent(xsd:extension[base=xsd:string])"),
                           complexType("r", sequence({element("e", "eType", false, {"nillable=true"})})),
                           element("r", "rType")}
                   .join(' ');
        // What the occurrences of a type do not share.
        QTest::newRow("a child some occurrences lack")
            << "<a><b><c/></b><b/></a>"
            << QStringList{complexType("b", sequence({optional("c", text)})),
                           complexType("a", sequence({element("b", "bType", true)})), element("a", "aType")}
                   .join(' ');
        // Elements a and c are met in both occurrences of s and become unbounded. Element b is met
        // once, is optional because the first s lacks it, and must be inserted between a and c to
        // match the order of the second s.
        QTest::newRow("a child met first in a later occurrence")
            << "<r><s><a/><c/></s><s><a/><b/><c/></s></r>"
            << QStringList{complexType("s", sequence({element("a", text, true), optional("b", text),
                                                      element("c", text, true)})),
                           complexType("r", sequence({element("s", "sType", true)})), element("r", "rType")}
                   .join(' ');
        // A sequence naming b once can't accept b, c, b. The choice may repeat from zero times
        // without limit and so takes any order and number, which is why its members carry no
        // bounds of their own.
        QTest::newRow("children in varying order")
            << "<a><b/><c/><b/></a>"
            << complexType("a", "xsd:choice[maxOccurs=unbounded,minOccurs=0](" + element("b", text) + " "
                                    + element("c", text) + ")")
                   + " " + element("a", "aType");
        QTest::newRow("text beside children")
            << "<p>text <em>x</em> more</p>"
            << complexType("p", sequence({element("em", text)}), {"mixed=true"}) + " " + element("p", "pType");
        // Text from the first b and the child from the second are merged: the type is mixed for
        // the one, and c is optional for the other.
        QTest::newRow("text in one occurrence, children in another")
            << "<a><b>t</b><b><c/></b></a>"
            << QStringList{complexType("b", sequence({optional("c", text)}), {"mixed=true"}),
                           complexType("a", sequence({element("b", "bType", true)})), element("a", "aType")}
                   .join(' ');
        // One type describes all three levels. Child a is met twice, below the outer and the
        // middle element, so it is unbounded; the innermost has none, so it is optional.
        QTest::newRow("recursion") << "<a><a><a/></a></a>"
                                   << complexType("a", sequence({optional("a", "aType", true)})) + " "
                                          + element("a", "aType");
        // Namespaces: the root's is the target namespace; elements of no namespace are local and
        // unqualified; others are referred to (see namespaces()).
        QTest::newRow("default namespace")
            << "<a xmlns='urn:x'><b/></a>"
            << complexType("a", sequence({element("b", text)})) + " " + element("a", "aType");
        // The item element is in the target namespace and line is in none, so line needs
        // form=unqualified. The type reference is a qualified name: p:orderType here, where a
        // default namespace lets the row above write plain aType.
        QTest::newRow("prefixed root") << "<p:order xmlns:p='urn:a'><p:item/><line/></p:order>"
                                       << complexType("order",
                                                      sequence({element("item", text),
                                                                element("line", text, false, {"form=unqualified"})}))
                                              + " " + element("order", "p:orderType");
        // Element x:b can't be declared in a schema without a target namespace, so the type refers
        // to it and its declaration goes to the imported a_x.xsd, named after the root and the
        // prefix.
        QTest::newRow("prefix declared below the root")
            << "<a><x:b xmlns:x='urn:x'><c/></x:b></a>"
            << "xsd:import[namespace=urn:x,schemaLocation=a_x.xsd] "
                   + complexType("a", sequence({"xsd:element[ref=x:b]"})) + " " + element("a", "aType");
        // The instance binds xsd to urn:other, but the schema needs that prefix for its own
        // vocabulary. The target namespace gets the prefix ns1 instead, which the root's type
        // reference uses.
        QTest::newRow("root taking the schema's prefix")
            << "<xsd:r xmlns:xsd='urn:other'><xsd:e/></xsd:r>"
            << complexType("r", sequence({element("e", text)})) + " " + element("r", "ns1:rType");
    }

    void shapes()
    {
        QFETCH(QString, instance);
        QFETCH(QString, expected);
        const dom::DocumentPtr source = loaded(instance);
        const Inferred schemas = inferred(source);
        // The expected text covers only what lies below the schema root; prefixedRootSchema()
        // checks attributes of the root itself.
        QCOMPARE(childOutlines(schemas.schema), expected);
        QCOMPARE(validationError(source, schemas), QString());
    }

    // A schema per namespace: each outlined as its location (empty for the main one), its root's
    // target namespace and its top level.
    void namespaces_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QStringList>("schemas");
        // A schema declares names only for its own target namespace, so both xml: attributes move
        // to an imported schema. They are gathered there from two elements, lang from r and space
        // from e.
        QTest::newRow("attributes of the xml namespace")
            << "<r xml:lang='en'><e xml:space='preserve'>t</e></r>"
            << QStringList{": import[http://www.w3.org/XML/1998/namespace@r_xml.xsd] eType rType r",
                           "r_xml.xsd http://www.w3.org/XML/1998/namespace: @lang @space"};
        QTest::newRow("schema-instance attributes need no declaration")
            << "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='r.xsd'><e/></r>"
            << QStringList{": rType r"};
        // The imports run both ways: a holds c of urn:b, and c holds d of urn:a. Because c refers
        // to d from another schema, d must be declared at the top level of the main one. The
        // import back to the main schema has no location.
        QTest::newRow("an element of another namespace holding one of the root's")
            << "<a xmlns='urn:a' xmlns:b='urn:b'><b:c b:k='1'><d/></b:c></a>"
            << QStringList{"urn:a: import[urn:b@a_b.xsd] aType a d", "a_b.xsd urn:b: import[urn:a] cType c @k"};
        // Without a prefix to build the location from, the imported schema's file name takes ns in
        // its place.
        QTest::newRow("a default namespace below the root")
            << "<r><svg xmlns='urn:svg'><g/></svg></r>"
            << QStringList{": import[urn:svg@r_ns.xsd] rType r", "r_ns.xsd urn:svg: svgType svg"};
        // Elements are told apart by namespace, not by prefix. The first p:e is in urn:b and goes
        // to the imported schema, with a type because it carries a namespace declaration. The
        // second is in urn:a and is declared inside rType, so it does not appear at the top level.
        QTest::newRow("one prefix, two namespaces")
            << "<p:r xmlns:p='urn:a'><p:e xmlns:p='urn:b'/><p:e/></p:r>"
            << QStringList{"urn:a: import[urn:b@r_p.xsd] rType r", "r_p.xsd urn:b: eType e"};
    }

    void namespaces()
    {
        QFETCH(QString, instance);
        QFETCH(QStringList, schemas);
        const dom::DocumentPtr source = loaded(instance);
        const Inferred result = inferred(source);
        // The main schema goes first, with an empty location, and the imported ones follow in the
        // order the generator lists them; the rows depend on that order.
        QStringList outlines{topLevel(QString(), result.schema)};
        for (const CXmlDom::ImportedSchema &other : result.imported) {
            // The namespace recorded beside an imported document has to agree with the document's
            // own target namespace, or the import would name one and deliver the other.
            QCOMPARE(other.document->documentElement()->getAttribute("targetNamespace"), other.namespaceURI);
            outlines << topLevel(other.location, other.document);
        }
        QCOMPARE(outlines, schemas);
        QCOMPARE(validationError(source, result), QString());
    }

    void prefixedRootSchema()
    {
        const dom::DocumentPtr source = loaded("<p:order xmlns:p='urn:a'><p:item/><p:item/></p:order>");
        const Inferred schemas = inferred(source);
        QCOMPARE(schemas.schema->documentElement()->getAttribute("targetNamespace"), QString("urn:a"));
        // Besides the target namespace, the prefix must be bound on the schema root, because
        // references such as p:orderType resolve through it.
        QCOMPARE(schemas.schema->documentElement()->getAttribute("xmlns:p"), QString("urn:a"));
        QCOMPARE(validationError(source, schemas), QString());
    }

    // Awkward but well-formed instances give a schema that accepts them.
    void awkwardInstances_data()
    {
        QTest::addColumn<QString>("instance");
        // Structure stops after the check that the schema reads back unchanged; Valid also
        // validates the instance.
        QTest::addColumn<int>("check");
        QString wide = "<r>";
        for (int i = 0; i < 100000; ++i)
            wide += QString("<n%1/>").arg(i);
        // libxml2 runs out of memory compiling a 100000-particle sequence, so only the shape
        // is checked there; a wide one it can compile stands in for the oracle.
        QTest::newRow("100000 distinct children") << wide + "</r>" << Structure;
        // The cut falls just before <n2000/>, which leaves n0 to n1999, or 2000 children, and a
        // new end tag closes the root.
        QTest::newRow("2000 distinct children") << wide.left(wide.indexOf("<n2000/>")) + "</r>" << Valid;
        // libxml2's schema compiler still checks names by the older XML rules, so letters the
        // parser takes from the newer ones give a schema only the shape of which is checked.
        QString letters;
        // Both tests are needed: the first drops symbols and digits, the second drops letters that
        // can't begin an XML name. Every letter kept can therefore stand anywhere in a name.
        for (char32_t c = 0x41; c < 0x30000; ++c)
            if (QChar::isLetter(c) && isNameStart(c))
                letters += QString::fromUcs4(&c, 1);
        QString lettered = "<r>";
        // Joins up to 400 UTF-16 units into each element name. Every letter occurs once in the
        // whole string, so the names are all different.
        for (qsizetype at = 0; at < letters.size(); at += 400)
            lettered += "<" + letters.mid(at, 400) + "/>";
        QTest::newRow("names from every letter") << lettered + "</r>" << Structure;
        // fromUtf8() relies on the compiler storing the escapes of a narrow literal as UTF-8. The
        // last element has a non-ASCII attribute name too, so both kinds of name are covered.
        QTest::newRow("names from many scripts")
            << QString::fromUtf8("<r><\u03A9\u03BC\u03AD\u03B3\u03B1/><\u041F\u0440\u0438/><\u05E9\u05DC\u05D5\u05DD/>"
                                 "<\u0645\u0631\u062D\u0628\u0627/><\u0928\u092E\u0938\u094D\u0924\u0947/>"
                                 "<\uD55C\uAD6D\uC5B4/><\u6F22\u5B57 \u540D='x'/></r>")
            << Valid;
        // Once parsed, the values hold both kinds of quote and the sequence that ends a CDATA
        // section.
        QTest::newRow("quotes and CDATA ends in values")
            << "<r a='&quot;]]&gt;&apos;'><e b=\"'&quot;\">\"]]&gt;'</e></r>" << Valid;
        QString deep, deepEnd;
        for (int i = 0; i < 100; ++i) {
            deep += QString("<d%1 k='%1'>").arg(i);
            // End tags are prepended, so they come out in reverse: </d1></d0> closes <d0><d1>.
            // With an attribute at each level, every element needs a type of its own, 100 in all.
            deepEnd.prepend(QString("</d%1>").arg(i));
        }
        QTest::newRow("100 levels") << deep + "t" + deepEnd << Valid;
        // The counterpart of the row above: equally deep, but all levels share one type that
        // refers to itself.
        QTest::newRow("100 levels of one name")
            << QString("<d>").repeated(100) + QString("</d>").repeated(100) << Valid;
    }

    void awkwardInstances()
    {
        QFETCH(QString, instance);
        QFETCH(int, check);
        const dom::DocumentPtr source = loaded(instance);
        const Inferred schemas = inferred(source, true);
        // What was written reads back the same.
        QCOMPARE(childOutlines(loaded(schemas.schema->xml())), childOutlines(schemas.schema));
        // Rows marked Structure end here, since libxml2 can't compile their schemas.
        if (check == Valid)
            QCOMPARE(validationError(source, schemas), QString());
    }

    // Every XML file of the test data gives a schema that accepts it (one with a DTD would
    // also be checked against that, which is not what is tested here).
    void testData()
    {
        const int count = forEachDocumentUnder(LEXARA_TEST_DATA, [](const QString &path, dom::DocumentPtr &source) {
            if (source->doctype())
                return;
            // The header is left off here, unlike in awkwardInstances(). A failed QVERIFY2 leaves
            // the lambda only, so testData() itself still reaches its final check.
            const QString error = validationError(source, inferred(source));
            QVERIFY2(error.isEmpty(), qPrintable(path + ": " + error));
        });
        // Without this, a missing or nearly empty data directory would count as success.
        QVERIFY(count > 10);
    }

    // An element described into a schema built so far finds the types already there.
    void elementIntoExistingSchema()
    {
        const dom::DocumentPtr source = loaded("<r><e a='1'/></r>");
        dom::DocumentPtr schema = inferred(source).schema;
        const dom::DocumentPtr more = loaded("<r><e b='2'/></r>");
        // The schema's children are eType, rType and the element r, in that order, so the second
        // child is the type that will receive another e.
        const dom::ElementPtr rType(schema->documentElement()->firstChild()->nextSibling());
        // Success is 0 here, whereas GenerateXDRSchema() gives 1. The arguments are the element to
        // describe, the type that receives its declaration, and the schema searched for existing
        // types.
        QCOMPARE(CXmlDom::GenerateXSDSchemaForElement(more->documentElement()->firstChild(), rType, schema), 0L);
        // No second eType appears: b joins a in the one already there. The declaration of e in
        // rType becomes unbounded, because this e counts as a further meeting, as it would within
        // one document.
        QCOMPARE(childOutlines(schema),
                 QStringList({complexType("e", simpleContent({"a", "b"})),
                              complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")})
                     .join(' '));
    }
};

LEXARA_TEST(TestXsdInference);
#include "tst_xsdinference.moc"
