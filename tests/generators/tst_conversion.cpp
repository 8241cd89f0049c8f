/*
 * Checks the conversions that take XML, a DTD, a schema or comma-separated text, as a string or a
 * file name, and answer text. Inputs go to a temporary folder of the test, and the answers are
 * mostly loaded again, so that outline() compares their structure and not their layout. For XSD
 * and XDR the expected outline comes from CXmlDom run on the same loaded document; elsewhere it is
 * written out. Failures pass through failureOf(), which turns an HVXException into its message.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/generators/CHVXMLConversion.h"

#include <QtTest>

using namespace inference;

namespace {

const QString instance = "<a x='1'><b>t</b><c/></a>";

// The file is closed when the QFile goes out of scope on return, so a conversion that opens the
// path afterwards finds the whole content.
QString written(const QTemporaryDir &folder, const QString &name, const QByteArray &content)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(name));
    file.write(content);
    return file.fileName();
}

} // namespace

class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    // Text and file forms give what the generators give for the loaded document.
    void sameAsTheGenerators_data()
    {
        QTest::addColumn<bool>("header");
        QTest::newRow("header") << true;
        QTest::newRow("no header") << false;
    }

    void sameAsTheGenerators()
    {
        QFETCH(bool, header);
        QTemporaryDir folder;
        const QString path = written(folder, "a.xml", instance.toUtf8());
        dom::DocumentPtr source = loaded(instance);

        dom::DocumentPtr xsd;
        CXmlDom::GenerateXSDSchema(source, xsd, header);
        const QString fromText = CHVXMLConversion::GenerateXSDSchemaFromXML(instance, header);
        QVERIFY(fromText.startsWith("<?xml version=\"1.0\"?>"));
        QCOMPARE(fromText.contains("<!--"), header);
        // outline() takes elements and attributes only, so the header comment and the white space
        // of the text do not count in the comparison.
        QCOMPARE(outline(loaded(fromText)), outline(xsd));
        QCOMPARE(outline(loaded(CHVXMLConversion::GenerateXSDSchemaFromXMLFile(path, header))), outline(xsd));

        dom::DocumentPtr xdr;
        CXmlDom::GenerateXDRSchema(source, xdr, header);
        QCOMPARE(outline(loaded(CHVXMLConversion::GenerateXDRSchemaFromXMLFile(path, header))), outline(xdr));

        const QString dtd = CHVXMLConversion::GenerateDTDFromXML(instance, header);
        QCOMPARE(dtd.startsWith("<!--"), header);
        QVERIFY(dtd.endsWith("<!ATTLIST a x CDATA #REQUIRED>\r\n"));
        // The two DTD texts are compared character by character only when there is no header.
        if (!header)
            QCOMPARE(CHVXMLConversion::GenerateDTDFromXMLFile(path, header), dtd);
        // The conversions must leave nothing behind beside their input.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"a.xml"}));
    }

    void inputThatDoesNotParse_data()
    {
        QTest::addColumn<int>("member");
        // One row for each branch of the switch in the test; row 4 is its default branch.
        for (int member = 0; member < 5; ++member)
            QTest::newRow(qPrintable(QString::number(member))) << member;
    }

    void inputThatDoesNotParse()
    {
        QFETCH(int, member);
        QTemporaryDir folder;
        const QString broken = "<a><b></a>";
        const QString path = written(folder, "broken.xml", broken.toUtf8());
        // Only an HVXException becomes a message here; an exception of another type would leave
        // the lambda and fail the test. A conversion that raises nothing gives a null string,
        // which fails the check below.
        const QString message = failureOf([&] {
            switch (member) {
            case 0: CHVXMLConversion::GenerateDTDFromXML(broken, true); break;
            case 1: CHVXMLConversion::GenerateDTDFromXMLFile(path, true); break;
            case 2: CHVXMLConversion::GenerateXSDSchemaFromXML(broken, true); break;
            // This member gets a file that does not exist, so an unreadable path must be reported
            // the same way as text that is not well formed.
            case 3: CHVXMLConversion::GenerateXSDSchemaFromXMLFile(folder.filePath("missing.xml"), true); break;
            default: CHVXMLConversion::GenerateXDRSchemaFromXMLFile(path, true);
            }
        });
        QVERIFY(!message.isEmpty());
    }

    // The members that start from a DTD or a schema file give the sample or schema as text.
    void dtdAndSchemaFiles()
    {
        QTemporaryDir folder;
        const QString dtd = written(folder, "a.dtd",
                                    "<!ELEMENT a (b+)><!ELEMENT b (#PCDATA)>"
                                    "<!ATTLIST b kind CDATA 'plain'>");
        const QString sample = CHVXMLConversion::GenerateXMLFromDTDFile(dtd, false);
        QVERIFY(!sample.contains("<!--"));
        // One b is enough for b+, and it carries the default of its attribute. Its text does not
        // show, since the outline holds elements only.
        QCOMPARE(outline(loaded(sample)->documentElement()), QString("a(b[kind=plain])"));
        QVERIFY(CHVXMLConversion::GenerateXMLFromDTDFile(dtd, true).contains("<!--"));

        const QString schema = CHVXMLConversion::GenerateXSDSchemaFromDTDFile(dtd, true);
        QVERIFY(schema.contains("<!--"));
        QVERIFY(schema.contains("name=\"kind\""));
        // The generated schema becomes the input of the next conversion, so it also has to be
        // readable as a schema file.
        const QString xsd = written(folder, "a.xsd", schema.toUtf8());
        const dom::DocumentPtr fromSchema = loaded(CHVXMLConversion::GenerateXMLFromXSDFile(xsd, false));
        QCOMPARE(fromSchema->documentElement()->nodeName(), QString("a"));
        // The sample made from the schema has "enter text here" for kind, where the one made from
        // the DTD had the default, plain.
        QCOMPARE(outline(fromSchema->documentElement()->firstChild()), QString("b[kind=enter text here]"));

        // The content is a correct DTD; the extension alone makes the conversion refuse it.
        const QString wrong = written(folder, "a.txt", "<!ELEMENT a EMPTY>");
        QCOMPARE(failureOf([&] { CHVXMLConversion::GenerateXSDSchemaFromDTDFile(wrong, true); }),
                 QString("Invalid extension for DTD file (expecting filename.DTD)"));
    }

    void textFile()
    {
        QTemporaryDir folder;
        const QString path = written(folder, "people.csv", "name,age\nAda,36\nAlan,41\n");
        const dom::DocumentPtr doc = loaded(CHVXMLConversion::CreateXMLFromTextFile(path, false));
        // The first line names the fields and each later line becomes a Record: two lines of data,
        // two records with the children name and age.
        QCOMPARE(outline(doc->documentElement()), QString("RecordSet(Record(name age) Record(name age))"));
        // text() joins the text of both fields without a separator, so Alan and 41 read Alan41.
        QCOMPARE(doc->documentElement()->lastChild()->text(), QString("Alan41"));
    }
};

LEXARA_TEST(TestConversion);
#include "tst_conversion.moc"
