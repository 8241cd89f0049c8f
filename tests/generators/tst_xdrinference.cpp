/*
 * Checks the XDR schema that CXmlDom infers from an instance document. Small builders spell the
 * expected outline of element types, references and attributes, and the rows join them in the
 * order the generator writes them: the types of children before the type that refers to them, and
 * a reference to the root element last. Each row is checked by outline and by validating the
 * source against the schema read back from its own text. Two broader tests, over the test data
 * files and over one wide and deep document, rest mainly on that validation.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

namespace {

// Spells a closed type with no order attribute. An element without children counts as textOnly
// whether it holds text or not: the rows expect the same for <b/> and <b>1</b>. An empty body
// drops the parentheses.
QString elementType(const QString &name, bool elementsOnly, const QString &body = {})
{
    return "ElementType[content=" + QString(elementsOnly ? "eltOnly" : "textOnly") + ",model=closed,name=" + name + "]"
           + (body.isEmpty() ? QString() : "(" + body + ")");
}

// An element type with children in any order, or with text beside them.
QString openElementType(const QString &name, const QString &content, const QString &order, const QString &body)
{
    // The model stays closed here; what is loosened is the order of children or the presence of
    // text. An empty order leaves the attribute out, as for mixed content. The one row with
    // model=open spells its type by hand.
    return "ElementType[content=" + content + ",model=closed,name=" + name + (order.isEmpty() ? "" : ",order=" + order)
           + "](" + body + ")";
}

// maxOccurs is * even for a child met once, so only minOccurs tells cases apart: 1 if the child is
// in every occurrence of its parent, 0 if some occurrence lacks it. The root's closing reference
// has the same form.
QString reference(const QString &type, const QString &minOccurs = "1")
{
    return "element[maxOccurs=*,minOccurs=" + minOccurs + ",type=" + type + "]";
}

// A declaration is followed at once by its use, so two attributes give four nodes: AttributeType
// id, attribute id, AttributeType lang, attribute lang.
QString attribute(const QString &name)
{
    return "AttributeType[name=" + name + "] attribute[type=" + name + "]";
}

} // namespace

class TestXdrInference : public QObject
{
    Q_OBJECT

private slots:
    // The schema (with the declarations its root adds), and the source valid against it.
    void shapes_data()
    {
        QTest::addColumn<QString>("instance");
        // The extra namespace declarations expected on the schema root, each with a leading comma
        // because shapes() splices them into the middle of an attribute list. A prefix that no
        // name in the schema uses is not expected, even where the source root declares it, as with
        // x in the attributes row.
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<QString>("expected");
        // The nesting gives the order b, d, c, a: d comes before c, which refers to it, and a
        // closes the list of types.
        QTest::newRow("children's types first")
            << "<a><b/><c><d/></c></a>" << ""
            << QStringList{elementType("b", false), elementType("d", false), elementType("c", true, reference("d")),
                           elementType("a", true, reference("b") + " " + reference("c")), reference("a")}
                   .join(' ');
        QTest::newRow("one reference for a repeated child")
            << "<a><b>1</b><b>2</b></a>" << ""
            << elementType("b", false) + " " + elementType("a", true, reference("b")) + " " + reference("a");
        // The type of n is written once, at its first meeting under p, while p and q each keep a
        // reference of their own.
        QTest::newRow("referenced under every parent")
            << "<r><p><n/></p><q><n/></q></r>" << ""
            << QStringList{elementType("n", false), elementType("p", true, reference("n")),
                           elementType("q", true, reference("n")),
                           elementType("r", true, reference("p") + " " + reference("q")), reference("r")}
                   .join(' ');
        // Each attribute name is declared once per element type; declarations are not attributes.
        QTest::newRow("attributes once per type")
            << "<r xmlns:x='urn:x'><item id='1' lang='en'/><item id='2'/></r>" << ""
            << QStringList{elementType("item", false, attribute("id") + " " + attribute("lang")),
                           elementType("r", true, reference("item")), reference("r")}
                   .join(' ');
        // The first e is empty and the second holds f, so the shared type is eltOnly and the
        // reference to f gets minOccurs 0; with 1, the first e would be rejected.
        QTest::newRow("a child some occurrences lack")
            << "<r><e/><e><f/></e></r>" << ""
            << QStringList{elementType("f", false), elementType("e", true, reference("f", "0")),
                           elementType("r", true, reference("e")), reference("r")}
                   .join(' ');
        QTest::newRow("attributes after the children")
            << "<r k='1'><e/></r>" << ""
            << elementType("e", false) + " " + elementType("r", true, reference("e") + " " + attribute("k")) + " "
                   + reference("r");
        // The sequence b, c, b fits no fixed order that names each child once, so the type gets
        // order=many and still holds a single reference for b.
        QTest::newRow("children in varying order")
            << "<a><b/><c/><b/></a>" << ""
            << QStringList{elementType("b", false), elementType("c", false),
                           openElementType("a", "eltOnly", "many", reference("b") + " " + reference("c")),
                           reference("a")}
                   .join(' ');
        QTest::newRow("text beside children")
            << "<p>text <em>x</em> more</p>" << ""
            << elementType("em", false) + " " + openElementType("p", "mixed", "", reference("em")) + " "
                   + reference("p");
        // Prefixes are declared on the schema root, which the translation resolves them through.
        QTest::newRow("prefixed names")
            << "<p:a xmlns:p='urn:p' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xml:lang='en' "
               "xsi:schemaLocation='urn:p p.xsd'><p:b/></p:a>"
            << ",xmlns:p=urn:p,xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance"
            << elementType("p:b", false) + " "
                   + elementType("p:a", true,
                                 reference("p:b") + " " + attribute("xml:lang") + " " + attribute("xsi:schemaLocation"))
                   + " " + reference("p:a");
        // An XDR has no name for an element of no namespace under a root of one: its holder is open.
        QTest::newRow("no namespace under a prefixed root")
            << "<x:a xmlns:x='urn:x'><x:b/><c><d/></c><x:e/></x:a>" << ",xmlns:x=urn:x"
            << elementType("x:b", false) + " " + elementType("x:e", false)
                   + " ElementType[content=eltOnly,model=open,name=x:a,order=many](" + reference("x:b") + " "
                   + reference("x:e") + ") " + reference("x:a");
        // Both b and p:b are the name b in urn:x, so one type and one reference cover them, and
        // the schema root needs no declaration for p.
        QTest::newRow("one namespace, two prefixes")
            << "<a xmlns='urn:x' xmlns:p='urn:x'><b/><p:b/></a>" << ""
            << elementType("b", false) + " " + elementType("a", true, reference("b")) + " " + reference("a");
    }

    void shapes()
    {
        QFETCH(QString, instance);
        QFETCH(QString, declarations);
        QFETCH(QString, expected);
        dom::DocumentPtr source = loaded(instance);
        dom::DocumentPtr schema;
        QCOMPARE(CXmlDom::GenerateXDRSchema(source, schema, false), 1L);
        // The outline sorts root attributes as whole name=value strings. A colon sorts before an
        // equals sign, so every xmlns:prefix entry comes before the plain xmlns one, and the row's
        // declarations belong between xmlns:dt and xmlns.
        QCOMPARE(outline(schema->documentElement()), "Schema[name=" + source->documentElement()->nodeName()
                                                         + ",xmlns:dt=urn:schemas-microsoft-com:datatypes"
                                                         + declarations + ",xmlns=urn:schemas-microsoft-com:xml-data]("
                                                         + expected + ")");
        // Validating against the reparsed text rather than the tree in memory also covers
        // serialization, such as prefixes that would not resolve once written out.
        QCOMPARE(validationError(source, loaded(schema->xml())), QString());
    }

    // Every XML file of the test data gives a schema that accepts it (one with a DTD would also
    // be checked against that; XDR has no name for an element of no namespace in a namespaced
    // document).
    void testData()
    {
        // A return here, including the one inside QVERIFY2, leaves only the lambda, not
        // testData(). The path in the message names the file that failed.
        const int count = forEachDocumentUnder(LEXARA_TEST_DATA, [](const QString &path, dom::DocumentPtr &source) {
            if (source->doctype()
                || (!source->documentElement()->namespaceURI().isEmpty()
                    && source->selectSingleNode("//*[namespace-uri() = '']")))
                return;
            dom::DocumentPtr schema;
            CXmlDom::GenerateXDRSchema(source, schema, true);
            const QString error = validationError(source, loaded(schema->xml()));
            QVERIFY2(error.isEmpty(), qPrintable(path + ": " + error));
        });
        // Guards against passing on nothing: with a wrong data directory the lambda would never
        // run and no check could fail.
        QVERIFY(count > 10);
    }

    // Puts 3000 differently named children beside a chain of 100 nested d elements. The innermost
    // d has no child, so the one type for d must make its reference to itself optional or the
    // source would not validate.
    void deepAndWide()
    {
        QString text = "<r>";
        for (int i = 0; i < 3000; ++i)
            text += QString("<n%1 a='1'/>").arg(i);
        text += QString("<d>").repeated(100) + QString("</d>").repeated(100) + "</r>";
        dom::DocumentPtr source = loaded(text);
        dom::DocumentPtr schema;
        CXmlDom::GenerateXDRSchema(source, schema, true);
        // 3000 types for the n elements, 2 for r and d, and 1 closing reference to r make 3003.
        // The 100 nested d elements add a single type because they share a name.
        QCOMPARE(schema->documentElement()->childNodes()->length(), 3000L + 2 + 1);
        QCOMPARE(validationError(source, loaded(schema->xml())), QString());
    }
};

LEXARA_TEST(TestXdrInference);
#include "tst_xdrinference.moc"
