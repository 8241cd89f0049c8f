#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

// Every grammar inferred from a document accepts that document: the XSD (with the schemas it
// imports), the DTD and the XDR schema, each judged by a validator of its own.
class TestInferredGrammars : public QObject
{
    Q_OBJECT

private slots:
    void sourceIsValid_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<bool>("xdr"); // XDR has no name for an element of no namespace under a namespaced root
        // Namespaces.
        QTest::newRow("default namespace") << "<a xmlns='urn:x'><b/></a>" << true;
        QTest::newRow("prefixed root, children of no namespace")
            << "<p:order xmlns:p='urn:a'><p:item/><line/></p:order>" << false;
        QTest::newRow("attributes of the xml namespace")
            << "<r xml:lang='en'><e xml:space='preserve'>t</e></r>" << true;
        QTest::newRow("attributes of other namespaces")
            << "<svg xmlns='urn:svg' xmlns:i='urn:i' i:version='1'><g i:label='x'/></svg>" << true;
        QTest::newRow("schema-instance attributes")
            << "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='r.xsd'>"
               "<e/></r>"
            << true;
        QTest::newRow("two namespaces, each inside the other")
            << "<a xmlns='urn:a' xmlns:b='urn:b'><b:c><d/><b:e/></b:c><d/></a>" << true;
        QTest::newRow("prefix declared below the root") << "<a><x:b xmlns:x='urn:x'><c/></x:b></a>" << true;
        QTest::newRow("default namespace below the root") << "<r><svg xmlns='urn:svg'><g/></svg></r>" << true;
        // Content that varies between occurrences.
        QTest::newRow("children sometimes absent") << "<a><b><c/></b><b/></a>" << true;
        QTest::newRow("order that varies") << "<a><b/><c/><b/></a>" << true;
        QTest::newRow("a child new in a later occurrence") << "<r><s><a/><c/></s><s><a/><b/><c/></s></r>" << true;
        QTest::newRow("mixed content") << "<p>text <em>x</em> more</p>" << true;
        QTest::newRow("text in one occurrence, children in another") << "<a><b>t</b><b><c/></b></a>" << true;
        QTest::newRow("recursion") << "<a><a><a/></a></a>" << true;
        QTest::newRow("attributes in some occurrences") << "<a><b x='1'/><b/><b y='2'>t</b></a>" << true;
        QTest::newRow("content that differs between places") << "<r><a><m>t</m></a><m><x/></m></r>" << true;
        QTest::newRow("plain in one place, attributes in another")
            << "<r><a><n>t</n></a><b><n k='1'>u</n></b></r>" << true;
        QTest::newRow("only a namespace declaration, then text") << "<r><e xmlns:x='urn:x'/><e>t</e></r>" << true;
    }

    void sourceIsValid()
    {
        QFETCH(QString, instance);
        QFETCH(bool, xdr);
        dom::DocumentPtr source = loaded(instance);

        dom::DocumentPtr xsd;
        QList<CXmlDom::ImportedSchema> imported;
        CXmlDom::GenerateXSDSchema(source, xsd, false, imported);
        QCOMPARE(validationError(source, xsd, imported), QString());

        dom::DocumentPtr description;
        QString dtd;
        CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, dtd, QString(), false);
        QCOMPARE(dtdValidationError(source, dtd), QString());

        if (!xdr)
            return;
        dom::DocumentPtr schema;
        CXmlDom::GenerateXDRSchema(source, schema, false);
        QCOMPARE(validationError(source, loaded(schema->xml())), QString());
    }
};

LEXARA_TEST(TestInferredGrammars);
#include "tst_inferredgrammars.moc"
