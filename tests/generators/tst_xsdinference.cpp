#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

namespace {

QString complexType(const QString &name, const QString &body = {})
{
    return "xsd:complexType[name=" + name + "Type]" + (body.isEmpty() ? QString() : "(" + body + ")");
}

QString element(const QString &name, const QString &type, bool unbounded = false)
{
    return "xsd:element[" + QString(unbounded ? "maxOccurs=unbounded," : "") + "name=" + name + ",type=" + type + "]";
}

QString sequence(const QStringList &declarations)
{
    return "xsd:sequence(" + declarations.join(' ') + ")";
}

QString attributes(const QStringList &names)
{
    QStringList declarations;
    for (const QString &name : names)
        declarations << "xsd:attribute[name=" + name + ",type=xsd:string]";
    return declarations.join(' ');
}

QString simpleContent(const QStringList &names)
{
    return "xsd:simpleContent(xsd:extension[base=xsd:string](" + attributes(names) + "))";
}

const QString text = "xsd:string";

// How far an awkward instance is checked.
constexpr int Structure = 0, Compiles = 1, Valid = 2;

// XML 1.0's name start characters beyond ASCII.
bool isNameStart(char32_t c)
{
    const std::pair<char32_t, char32_t> ranges[] = {
        {'A', 'Z'},       {'a', 'z'},       {0xC0, 0xD6},      {0xD8, 0xF6},     {0xF8, 0x2FF},
        {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x2070, 0x218F},  {0x2C00, 0x2FEF}, {0x3001, 0xD7FF},
        {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto &range) { return c >= range.first && c <= range.second; });
}

dom::DocumentPtr inferred(const dom::DocumentPtr &instance, bool header = false)
{
    dom::DocumentPtr source = instance;
    dom::DocumentPtr schema;
    CXmlDom::GenerateXSDSchema(source, schema, header);
    return schema;
}

} // namespace

class TestXsdInference : public QObject
{
    Q_OBJECT

private slots:
    // The schema's top level, and whether the source validates against it (the heuristics leave
    // out optional children, mixed content and namespaces other than the root's).
    void shapes_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("valid");
        QTest::newRow("types of descendants first")
            << "<a><b/><c x='1'>t</c></a>"
            << QStringList{complexType("c", simpleContent({"x"})),
                           complexType("a", sequence({element("b", text), element("c", "cType")})),
                           element("a", "aType")}
                   .join(' ')
            << true;
        QTest::newRow("repeated child") << "<a><b/><b/></a>"
                                        << complexType("a", sequence({element("b", text, true)})) + " "
                                               + element("a", "aType")
                                        << true;
        QTest::newRow("repeat across parent occurrences")
            << "<r><a><b/></a><a><b/></a></r>"
            << QStringList{complexType("a", sequence({element("b", text, true)})),
                           complexType("r", sequence({element("a", "aType", true)})), element("r", "rType")}
                   .join(' ')
            << true;
        QTest::newRow("attributes without text")
            << "<r><e a='1'/></r>"
            << QStringList{complexType("e", simpleContent({"a"})), complexType("r", sequence({element("e", "eType")})),
                           element("r", "rType")}
                   .join(' ')
            << true;
        QTest::newRow("children then attributes")
            << "<r><e k='1'><f/></e></r>"
            << QStringList{complexType("e", sequence({element("f", text)}) + " " + attributes({"k"})),
                           complexType("r", sequence({element("e", "eType")})), element("r", "rType")}
                   .join(' ')
            << true;
        // Attributes of every occurrence stay declared, also when simple content gives way.
        QTest::newRow("attributes of all occurrences")
            << "<r><e a='1'/><e b='2'/></r>"
            << QStringList{complexType("e", simpleContent({"a", "b"})),
                           complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")}
                   .join(' ')
            << true;
        QTest::newRow("children after attributes only")
            << "<r><e a='1'/><e b='2'><f/></e></r>"
            << QStringList{complexType("e", sequence({element("f", text)}) + " " + attributes({"a", "b"})),
                           complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")}
                   .join(' ')
            << false;
        QTest::newRow("plain text first, attributes later")
            << "<r><e>t</e><e a='1'>u</e></r>"
            << QStringList{complexType("e", simpleContent({"a"})),
                           complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")}
                   .join(' ')
            << true;
        QTest::newRow("only a namespace declaration")
            << "<r><e xmlns:x='urn:x'/></r>"
            << QStringList{complexType("e"), complexType("r", sequence({element("e", "eType")})), element("r", "rType")}
                   .join(' ')
            << true;
        QTest::newRow("text beside children is not modelled")
            << "<r>t<e/>u</r>" << complexType("r", sequence({element("e", text)})) + " " + element("r", "rType")
            << false;
        QTest::newRow("prefixed root") << "<p:order xmlns:p='urn:a'><p:item/><line/></p:order>"
                                       << complexType("order", sequence({element("item", text), element("line", text)}))
                                              + " " + element("order", "p:orderType")
                                       << false;
        QTest::newRow("prefix declared below the root")
            << "<a><x:b xmlns:x='urn:x'><c/></x:b></a>"
            << QStringList{complexType("b", sequence({element("c", text)})),
                           complexType("a", sequence({element("b", "bType")})), element("a", "aType")}
                   .join(' ')
            << false;
        // The schema keeps no target namespace for a root whose prefix is its own, so it does
        // not declare {urn:other}r and refuses the instance, as xmllint does.
        QTest::newRow("root taking the schema's prefix")
            << "<xsd:r xmlns:xsd='urn:other'><xsd:e/></xsd:r>"
            << complexType("r", sequence({element("e", text)})) + " " + element("r", "rType") << false;
    }

    void shapes()
    {
        QFETCH(QString, instance);
        QFETCH(QString, expected);
        QFETCH(bool, valid);
        const dom::DocumentPtr source = loaded(instance);
        const dom::DocumentPtr schema = inferred(source);
        QCOMPARE(childOutlines(schema), expected);
        const QString mismatch = oracleMismatch(source, schema, valid);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void prefixedRootSchema()
    {
        const dom::DocumentPtr source = loaded("<p:order xmlns:p='urn:a'><p:item/><p:item/></p:order>");
        const dom::DocumentPtr schema = inferred(source);
        QCOMPARE(schema->documentElement()->getAttribute("targetNamespace"), QString("urn:a"));
        QCOMPARE(schema->documentElement()->getAttribute("xmlns:p"), QString("urn:a"));
        QCOMPARE(validationError(source, schema), QString());
    }

    // Awkward but well-formed instances give a schema that compiles and, where they stay inside
    // the heuristics, accepts them.
    void awkwardInstances_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<int>("check");
        QString wide = "<r>";
        for (int i = 0; i < 100000; ++i)
            wide += QString("<n%1/>").arg(i);
        // libxml2 runs out of memory compiling a 100000-particle sequence, so only the shape
        // is checked there; a wide one it can compile stands in for the oracle.
        QTest::newRow("100000 distinct children") << wide + "</r>" << Structure;
        QTest::newRow("2000 distinct children") << wide.left(wide.indexOf("<n2000/>")) + "</r>" << Valid;
        // libxml2's schema compiler still checks names by the older XML rules, so letters the
        // parser takes from the newer ones give a schema only the shape of which is checked.
        QString letters;
        for (char32_t c = 0x41; c < 0x30000; ++c)
            if (QChar::isLetter(c) && isNameStart(c))
                letters += QString::fromUcs4(&c, 1);
        QString lettered = "<r>";
        for (qsizetype at = 0; at < letters.size(); at += 400)
            lettered += "<" + letters.mid(at, 400) + "/>";
        QTest::newRow("names from every letter") << lettered + "</r>" << Structure;
        QTest::newRow("names from many scripts")
            << QString::fromUtf8("<r><\u03A9\u03BC\u03AD\u03B3\u03B1/><\u041F\u0440\u0438/><\u05E9\u05DC\u05D5\u05DD/>"
                                 "<\u0645\u0631\u062D\u0628\u0627/><\u0928\u092E\u0938\u094D\u0924\u0947/>"
                                 "<\uD55C\uAD6D\uC5B4/><\u6F22\u5B57 \u540D='x'/></r>")
            << Valid;
        QTest::newRow("quotes and CDATA ends in values")
            << "<r a='&quot;]]&gt;&apos;'><e b=\"'&quot;\">\"]]&gt;'</e></r>" << Valid;
        QString deep, deepEnd;
        for (int i = 0; i < 100; ++i) {
            deep += QString("<d%1 k='%1'>").arg(i);
            deepEnd.prepend(QString("</d%1>").arg(i));
        }
        QTest::newRow("100 levels") << deep + "t" + deepEnd << Valid;
        QTest::newRow("100 levels of one name")
            << QString("<d>").repeated(100) + QString("</d>").repeated(100) << Compiles;
        QTest::newRow("mixed content") << "<p>a <b>b</b> c <i>d</i></p>" << Compiles;
        QTest::newRow("one prefix, two namespaces")
            << "<p:r xmlns:p='urn:a'><p:e xmlns:p='urn:b'/><p:e/></p:r>" << Compiles;
    }

    void awkwardInstances()
    {
        QFETCH(QString, instance);
        QFETCH(int, check);
        const dom::DocumentPtr source = loaded(instance);
        const dom::DocumentPtr schema = inferred(source, true);
        // What was written reads back the same.
        QCOMPARE(childOutlines(loaded(schema->xml())), childOutlines(schema));
        if (check == Structure)
            return;
        const QString error = validationError(source, schema);
        QVERIFY2(!error.startsWith("does not compile"), qPrintable(error));
        if (check == Valid)
            QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Every XML file of the test data gives a schema that compiles.
    void testData()
    {
        const int count = forEachDocumentUnder(LEXARA_TEST_DATA, [](const QString &path, dom::DocumentPtr &source) {
            const QString error = validationError(source, inferred(source));
            QVERIFY2(!error.startsWith("does not compile"), qPrintable(path + ": " + error));
        });
        QVERIFY(count > 10);
    }

    // An element described into a schema built so far finds the types already there.
    void elementIntoExistingSchema()
    {
        const dom::DocumentPtr source = loaded("<r><e a='1'/></r>");
        dom::DocumentPtr schema = inferred(source);
        const dom::DocumentPtr more = loaded("<r><e b='2'/></r>");
        const dom::ElementPtr rType(schema->documentElement()->firstChild()->nextSibling());
        QCOMPARE(CXmlDom::GenerateXSDSchemaForElement(more->documentElement()->firstChild(), rType, schema), 0L);
        QCOMPARE(childOutlines(schema),
                 QStringList({complexType("e", simpleContent({"a", "b"})),
                              complexType("r", sequence({element("e", "eType", true)})), element("r", "rType")})
                     .join(' '));
    }
};

LEXARA_TEST(TestXsdInference);
#include "tst_xsdinference.moc"
