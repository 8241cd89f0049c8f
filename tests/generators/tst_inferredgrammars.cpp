/*
 * Infers an XSD, a DTD and an XDR schema from sample documents and validates the same documents
 * against them. Each sample is parsed by opened(), goes through inferredFrom() and is then judged
 * by the validators, where an empty error string means valid. The second test writes a document
 * with a DTD to a temporary folder, infers from the loaded file, and validates what xmllint makes
 * of that file once the DTD has been applied and dropped.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

namespace {

// The three grammars inferred from one source.
struct Grammars
{
    // An XSD schema has one target namespace, so a source with several needs the imported schemas
    // beside this one when it is validated.
    dom::DocumentPtr xsd;
    QList<CXmlDom::ImportedSchema> imported;
    // The DTD is kept as text, because it is not an XML document like the other two.
    QString dtd;
    dom::DocumentPtr xdr;
};

// The generators run one after the other on the same document object, so each must leave the
// source fit for the next.
Grammars inferredFrom(dom::DocumentPtr source)
{
    Grammars grammars;
    CXmlDom::GenerateXSDSchema(source, grammars.xsd, false, grammars.imported);
    // Starts null for each call, since a description that already has a root makes the generator
    // fail; only the DTD text is kept.
    dom::DocumentPtr description;
    CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, grammars.dtd, QString(), false);
    CXmlDom::GenerateXDRSchema(source, grammars.xdr, false);
    return grammars;
}

// As the editor opens a document: blanks kept, validation left to the user.
dom::DocumentPtr opened()
{
    // Both settings act while parsing, so they are set before the caller loads anything into the
    // document.
    dom::DocumentPtr source = dom::Document::create();
    source->setValidateOnParse(false);
    source->setPreserveWhiteSpace(true);
    return source;
}

} // namespace

// Every grammar inferred from a document accepts that document: the XSD (with the schemas it
// imports), the DTD and the XDR schema, each judged by a validator of its own.
class TestInferredGrammars : public QObject
{
    Q_OBJECT

private slots:
    void sourceIsValid_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<bool>("xdr"); // XDR has no nillable elements
        // Namespaces.
        QTest::newRow("default namespace") << "<a xmlns='urn:x'><b/></a>" << true;
        QTest::newRow("prefixed root, children of no namespace")
            << "<p:order xmlns:p='urn:a'><p:item/><line/></p:order>" << true;
        // To a schema b and p:b are the same element, but a DTD compares names as written and
        // needs both.
        QTest::newRow("one namespace, two prefixes") << "<a xmlns='urn:x' xmlns:p='urn:x'><b/><p:b/></a>" << true;
        QTest::newRow("attributes of the xml namespace")
            << "<r xml:lang='en'><e xml:space='preserve'>t</e></r>" << true;
        QTest::newRow("attributes of other namespaces")
            << "<svg xmlns='urn:svg' xmlns:i='urn:i' i:version='1'><g i:label='x'/></svg>" << true;
        QTest::newRow("schema-instance attributes")
            << "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='r.xsd'>"
               "<e/></r>"
            << true;
        // The d inside b:c takes the default namespace urn:a, so each namespace has elements
        // holding children of the other.
        QTest::newRow("two namespaces, each inside the other")
            << "<a xmlns='urn:a' xmlns:b='urn:b'><b:c><d/><b:e/></b:c><d/></a>" << true;
        QTest::newRow("prefix declared below the root") << "<a><x:b xmlns:x='urn:x'><c/></x:b></a>" << true;
        QTest::newRow("default namespace below the root") << "<r><svg xmlns='urn:svg'><g/></svg></r>" << true;
        QTest::newRow("namespace names that are no URI")
            << "<x:a xmlns:x='http:// x.org/a' xmlns:u='http:// unused'><x:b/><c/></x:a>" << true;
        // Content that varies between occurrences.
        QTest::newRow("children sometimes absent") << "<a><b><c/></b><b/></a>" << true;
        // With b, c, b a plain sequence of repeated b and then repeated c would reject the source.
        QTest::newRow("order that varies") << "<a><b/><c/><b/></a>" << true;
        // The second s puts b between a and c, and the first s lacks it, so b must be both placed
        // in order and optional.
        QTest::newRow("a child new in a later occurrence") << "<r><s><a/><c/></s><s><a/><b/><c/></s></r>" << true;
        QTest::newRow("mixed content") << "<p>text <em>x</em> more</p>" << true;
        QTest::newRow("text in one occurrence, children in another") << "<a><b>t</b><b><c/></b></a>" << true;
        QTest::newRow("recursion") << "<a><a><a/></a></a>" << true;
        // The second b holds w twice, but an inner b with a single w is met between the two, so
        // the outer count must survive the nested visit.
        QTest::newRow("a child met again after the element nested in itself")
            << "<r><b/><b><w><b><w/></b></w><w/></b></r>" << true;
        QTest::newRow("attributes in some occurrences") << "<a><b x='1'/><b/><b y='2'>t</b></a>" << true;
        // A DTD has one declaration for each element name, so the one for m must allow the text
        // under a and the x under r.
        QTest::newRow("content that differs between places") << "<r><a><m>t</m></a><m><x/></m></r>" << true;
        QTest::newRow("plain in one place, attributes in another")
            << "<r><a><n>t</n></a><b><n k='1'>u</n></b></r>" << true;
        // A DTD treats xmlns:x as an ordinary attribute that must be declared, while XSD
        // validation does not count it as one.
        QTest::newRow("only a namespace declaration, then text") << "<r><e xmlns:x='urn:x'/><e>t</e></r>" << true;
        // The blank is kept by opened(), and a DTD's EMPTY content allows neither white space nor,
        // as in the next row, a comment.
        QTest::newRow("blanks beside a namespace declaration") << "<r><a xmlns=''> </a></r>" << true;
        QTest::newRow("a comment beside a namespace declaration") << "<r><a xmlns:x='urn:x'><!--c--></a></r>" << true;
        QTest::newRow("a declaration in one occurrence, blanks in another")
            << "<r><a xmlns:x='urn:x'/><a> </a></r>" << true;
        // The inner r is nil while the outer r has children, so one name occurs in both states.
        QTest::newRow("nil elements")
            << "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><e xsi:nil='true'/><e>t</e>"
               "<f xsi:nil='1'></f><r xsi:nil='true'/></r>"
            << false;
    }

    void sourceIsValid()
    {
        QFETCH(QString, instance);
        QFETCH(bool, xdr);
        dom::DocumentPtr source = opened();
        QVERIFY(source->loadXML(instance));
        const Grammars grammars = inferredFrom(source);
        // QCOMPARE against an empty string prints the validator's message when a source is
        // rejected.
        QCOMPARE(validationError(source, grammars.xsd, grammars.imported), QString());
        QCOMPARE(dtdValidationError(source, grammars.dtd), QString());
        // The XDR schema is parsed again from its text, so its written form is what gets judged.
        if (xdr)
            QCOMPARE(validationError(source, loaded(grammars.xdr->xml())), QString());
    }

    // A document whose DTD brings content (external parsed entities) or attributes (defaults)
    // is valid against what is inferred from it, read as a processor reads it, with or without
    // the DTD's defaults applied.
    void sourceWithItsDtdIsValid_data()
    {
        QTest::addColumn<QStringList>("files"); // name, text, ...: the document first
        QTest::newRow("chapter in an external entity")
            << QStringList{"book.xml", "<!DOCTYPE book [<!ENTITY ch1 SYSTEM 'ch1.xml'>]><book><title>B</title>&ch1;</book>",
                           "ch1.xml", "<chapter><title>C</title><para>p</para></chapter>"};
        // The attribute v is absent from the plain reading and present once defaults are applied,
        // so the grammars must make it optional.
        QTest::newRow("attribute the DTD defaults") << QStringList{"a.xml", "<!DOCTYPE a [<!ATTLIST a v CDATA '1'>]><a/>"};
        QTest::newRow("fixed attribute written in one occurrence")
            << QStringList{"r.xml", "<!DOCTYPE r [<!ATTLIST e v CDATA #FIXED '1'>]><r><e/><e v='1'>t</e></r>"};
        // The prefix l is itself bound by a DTD default, so neither it nor l:type is written in
        // the document.
        QTest::newRow("defaulted attribute of a namespace")
            << QStringList{"r.xml", "<!DOCTYPE r [<!ATTLIST r xmlns:l CDATA #FIXED 'urn:l' l:type CDATA 'simple'>]>"
                                    "<r><e/></r>"};
    }

    void sourceWithItsDtdIsValid()
    {
        QFETCH(QStringList, files);
        QTemporaryDir folder;
        // Names and texts come in pairs, so four entries give two files at i = 0 and 2. They share
        // one folder, which lets the relative name ch1.xml resolve.
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            QFile file(folder.filePath(files[i]));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file closes at the end of each pass, so its text is on disk before load() reads
            // it.
            file.write(files[i + 1].toUtf8());
        }
        const QString path = folder.filePath(files.first());
        dom::DocumentPtr source = opened();
        QVERIFY(source->load(path));
        const Grammars grammars = inferredFrom(source);

        // --noent replaces entity references by their content and --dtdattr adds the defaulted
        // attributes. --dropdtd removes the DOCTYPE, so the result carries no grammar of its own.
        for (const QStringList &reading : {QStringList{"--noent"}, QStringList{"--noent", "--dtdattr"}}) {
            QProcess xmllint;
            xmllint.start(QStringLiteral("xmllint"), reading + QStringList{"--dropdtd", path});
            // Waits without a time limit; it gives false if xmllint could not be started, which
            // fails the test.
            QVERIFY(xmllint.waitForFinished(-1));
            QCOMPARE(xmllint.exitCode(), 0);
            const dom::DocumentPtr read = loaded(QString::fromUtf8(xmllint.readAllStandardOutput()));
            const QString how = reading.join(u' ');
            // The message names the reading and shows the grammar, since the loop runs the same
            // checks for both readings.
            QVERIFY2(validationError(read, grammars.xsd, grammars.imported).isEmpty(),
                     qPrintable(how + ": " + grammars.xsd->xml()));
            QVERIFY2(dtdValidationError(read, grammars.dtd).isEmpty(), qPrintable(how + ": " + grammars.dtd));
            QVERIFY2(validationError(read, loaded(grammars.xdr->xml())).isEmpty(),
                     qPrintable(how + ": " + grammars.xdr->xml()));
        }
    }
};

LEXARA_TEST(TestInferredGrammars);
#include "tst_inferredgrammars.moc"
