#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

namespace {

QString elementType(const QString &name, bool elementsOnly, const QString &body = {})
{
    return "ElementType[content=" + QString(elementsOnly ? "eltOnly" : "textOnly") + ",model=closed,name=" + name + "]"
           + (body.isEmpty() ? QString() : "(" + body + ")");
}

QString reference(const QString &type)
{
    return "element[maxOccurs=*,minOccurs=1,type=" + type + "]";
}

QString attribute(const QString &name)
{
    return "AttributeType[name=" + name + "] attribute[type=" + name + "]";
}

} // namespace

class TestXdrInference : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("valid");
        QTest::newRow("children's types first")
            << "<a><b/><c><d/></c></a>"
            << QStringList{elementType("b", false), elementType("d", false), elementType("c", true, reference("d")),
                           elementType("a", true, reference("b") + " " + reference("c")), reference("a")}
                   .join(' ')
            << true;
        QTest::newRow("one reference for a repeated child")
            << "<a><b>1</b><b>2</b></a>"
            << elementType("b", false) + " " + elementType("a", true, reference("b")) + " " + reference("a") << true;
        QTest::newRow("referenced only under the first parent")
            << "<r><p><n/></p><q><n/></q></r>"
            << QStringList{elementType("n", false), elementType("p", true, reference("n")), elementType("q", true),
                           elementType("r", true, reference("p") + " " + reference("q")), reference("r")}
                   .join(' ')
            << false;
        // Each attribute name is declared once per element type; declarations are not attributes.
        QTest::newRow("attributes once per type")
            << "<r xmlns:x='urn:x'><item id='1' lang='en'/><item id='2'/></r>"
            << QStringList{elementType("item", false, attribute("id") + " " + attribute("lang")),
                           elementType("r", true, reference("item")), reference("r")}
                   .join(' ')
            << true;
        QTest::newRow("text only until a child shows")
            << "<r><e/><e><f/></e></r>"
            << QStringList{elementType("f", false), elementType("e", true, reference("f")),
                           elementType("r", true, reference("e")), reference("r")}
                   .join(' ')
            << false;
        QTest::newRow("attributes after the children")
            << "<r k='1'><e/></r>"
            << elementType("e", false) + " " + elementType("r", true, reference("e") + " " + attribute("k")) + " "
                   + reference("r")
            << true;
    }

    void shapes()
    {
        QFETCH(QString, instance);
        QFETCH(QString, expected);
        QFETCH(bool, valid);
        dom::DocumentPtr source = loaded(instance);
        dom::DocumentPtr schema;
        QCOMPARE(CXmlDom::GenerateXDRSchema(source, schema, false), 1L);
        QCOMPARE(outline(schema->documentElement()),
                 "Schema[name=" + source->documentElement()->nodeName()
                     + ",xmlns:dt=urn:schemas-microsoft-com:datatypes,xmlns=urn:schemas-microsoft-com:xml-data]("
                     + expected + ")");
        const QString mismatch = oracleMismatch(source, loaded(schema->xml()), valid);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Every XML file of the test data with unprefixed names gives a schema that the XDR
    // translation compiles (it reads a prefixed name as a reference into another schema).
    void testData()
    {
        const int count = forEachDocumentUnder(LEXARA_TEST_DATA, [](const QString &path, dom::DocumentPtr &source) {
            if (source->selectSingleNode("//*[contains(name(), ':')] | //@*[contains(name(), ':')]"))
                return;
            dom::DocumentPtr schema;
            CXmlDom::GenerateXDRSchema(source, schema, true);
            const QString error = validationError(source, loaded(schema->xml()));
            QVERIFY2(!error.startsWith("does not compile"), qPrintable(path + ": " + error));
        });
        QVERIFY(count > 10);
    }

    void deepAndWide()
    {
        QString text = "<r>";
        for (int i = 0; i < 3000; ++i)
            text += QString("<n%1 a='1'/>").arg(i);
        text += QString("<d>").repeated(100) + QString("</d>").repeated(100) + "</r>";
        dom::DocumentPtr source = loaded(text);
        dom::DocumentPtr schema;
        CXmlDom::GenerateXDRSchema(source, schema, true);
        QCOMPARE(schema->documentElement()->childNodes()->length(), 3000L + 2 + 1);
        QVERIFY(!validationError(source, loaded(schema->xml())).startsWith("does not compile"));
    }
};

LEXARA_TEST(TestXdrInference);
#include "tst_xdrinference.moc"
