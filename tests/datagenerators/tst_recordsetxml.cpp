// Record sets as XML, with their stylesheet and schema: the plain and field-map forms.
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Rows = QList<QVariantList>;

// Row values are matched to the fields by position, so each row lists its values in field order.
// Tests hand the result straight to a generator, without rewinding first; a set that a generator
// has already walked needs moveFirst() before it is used again.
db::RecordSetPtr records(const QList<db::Field> &fields, const Rows &rows)
{
    auto set = std::make_shared<db::RecordSet>(fields);
    for (const QVariantList &row : rows)
        set->appendRow(std::vector<QVariant>(row.begin(), row.end()));
    return set;
}

// CreateDOMDocument() fills the pointer it is given. Tests of a missing target declare an empty
// dom::DocumentPtr instead of calling this.
dom::DocumentPtr newDocument()
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    return doc;
}

// The document element as text (declaration and header comment left out).
QString body(const dom::DocumentPtr &doc)
{
    // Comparing from the root down keeps the expected texts free of the header comment, whose
    // wording headerComment() checks by pattern alone.
    return doc->documentElement()->xml();
}

// "FieldName:XmlName:Element|Attribute:Text|CDATA:Level" entries.
dom::DocumentPtr fieldMap(const QStringList &entries)
{
    // The colon is the separator, so no part may contain one, and an entry needs all five parts
    // because parts[4] is read without a length check. "Name:N:Element:Text:0" becomes a FieldMap
    // element with FieldName "Name", XmlName "N", NodeType "Element", ValueType "Text" and Level
    // "0". Entries keep their order, which decides where attributes land in the output.
    dom::DocumentPtr map = newDocument();
    const dom::ElementPtr root = map->createElement(QStringLiteral("RecordsetToXMLMap"));
    map->appendChild(root);
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u':');
        const dom::ElementPtr element = map->createElement(QStringLiteral("FieldMap"));
        element->setAttribute(QStringLiteral("FieldName"), parts[0]);
        element->setAttribute(QStringLiteral("XmlName"), parts[1]);
        element->setAttribute(QStringLiteral("NodeType"), parts[2]);
        element->setAttribute(QStringLiteral("ValueType"), parts[3]);
        element->setAttribute(QStringLiteral("Level"), parts[4]);
        root->appendChild(element);
    }
    return map;
}

// Turns an HVXException into its message so that a test can compare it as text. The fixed "no
// failure" makes a call that should have thrown show up as a readable mismatch. Exceptions of
// other types pass through.
QString failureOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    return QStringLiteral("no failure");
}

// Rows for these fields run Country, City, Name, as in {"France", "Paris", "Ann"}.
const QList<db::Field> people{{QStringLiteral("Country"), db::adVarWChar},
                              {QStringLiteral("City"), db::adVarWChar},
                              {QStringLiteral("Name"), db::adVarWChar}};

// Returning the path lets the call sit inside a tool's argument list. The folder must outlive the
// process that reads the file, since QTemporaryDir deletes its contents when destroyed.
QString save(const QTemporaryDir &folder, const QString &name, const dom::DocumentPtr &doc)
{
    const QString path = folder.filePath(name);
    doc->save(path);
    return path;
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot ending in _data first to supply the
// rows for its namesake. Each test builds its own documents and record sets, so the tests do not
// depend on their order. Most expectations are literal markup, which means a change in element
// order, escaping or number format shows up as a failure.
class TestRecordSetXml : public QObject
{
    Q_OBJECT

private slots:
    void nameRepair_data();
    void nameRepair();
    void plainForm();
    void plainFormAttributesAndStylesheet();
    void emptyRecordSet();
    void fieldMapGroups_data();
    void fieldMapGroups();
    void fieldMapRefusals();
    void typeMap_data();
    void typeMap();
    void stylesheetAndSchema();
    void generatedSchemaValidatesGeneratedData();
    void headerComment();
    void merge();

private:
    IsolatedSettings m_settings; // no test reads or writes the user's settings
};

// The rows separate three outcomes: characters that are dropped, names that are kept, and names
// replaced as a whole. "2003 Sales Total" loses its leading digits and its blanks and gives
// "SalesTotal".
void TestRecordSetXml::nameRepair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading digits and blanks") << "2003 Sales Total"
                                               << "SalesTotal";
    QTest::newRow("hyphen kept") << "order-date"
                                 << "order-date";
    // Nothing is left once the leading digits are gone, so the fixed fallback name is expected; an
    // empty text ends the same way.
    QTest::newRow("digits only") << "1234"
                                 << "InvalidName";
    QTest::newRow("digits and blanks") << "12 34"
                                       << "InvalidName";
    QTest::newRow("tab dropped") << "a\tb"
                                 << "ab";
    QTest::newRow("underscore start dropped") << "_x"
                                              << "x";
    // A quote inside the text is not dropped as a tab is: the whole name gives way to the
    // fallback.
    QTest::newRow("not a name char") << "a\"b"
                                     << "InvalidName";
    QTest::newRow("empty") << ""
                           << "InvalidName";
}

void TestRecordSetXml::nameRepair()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CXmlDom::correctIfInvalidName(text), expected);
}

void TestRecordSetXml::plainForm()
{
    // One field for each kind of formatting, plus "2 Note", whose name has to be repaired. The
    // second row holds nulls to show what happens to missing values.
    const auto set = records({{QStringLiteral("ID"), db::adInteger},
                              {QStringLiteral("Paid"), db::adBoolean},
                              {QStringLiteral("Day"), db::adDBDate},
                              {QStringLiteral("Price"), db::adDouble},
                              {QStringLiteral("2 Note"), db::adVarWChar},
                              {QStringLiteral("Blob"), db::adLongVarBinary}},
                             {{1, true, QDate(2024, 3, 1), 0.1, QStringLiteral("a<b"), QByteArray("\x01\xff", 2)},
                              {2, false, QVariant(), 1e21, QVariant(), QVariant()}});
    dom::DocumentPtr doc = newDocument();
    // The 1 asks for child elements and the final 0 for no stylesheet instruction.
    QCOMPARE(CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("Root"), QStringLiteral("Row"), set, 1, 0), 0L);
    // A null leaves its element out altogether, so row 2 has no Day, Note or Blob. Binary is
    // written as upper-case hex, bytes 01 and FF giving "01FF", and 1e21 appears as "1e+21".
    QCOMPARE(body(doc), QStringLiteral("<Root><Row><ID>1</ID><Paid>true</Paid><Day>2024-03-01</Day><Price>0.1</Price>"
                                       "<Note>a&lt;b</Note><Blob>01FF</Blob></Row>"
                                       "<Row><ID>2</ID><Paid>false</Paid><Price>1e+21</Price></Row></Root>"));
    // The generator walks the set to its end and leaves it there, which is why fieldMapRefusals()
    // rewinds between calls.
    QVERIFY(set->isEOF());
    QVERIFY(doc->preserveWhiteSpace());
    // The declaration is a child node of its own at index 0 and the header comment follows at
    // index 1, so the root element comes after both.
    QCOMPARE(doc->childNodes()->item(0)->nodeName(), QStringLiteral("xml"));
    QCOMPARE(doc->childNodes()->item(1)->nodeType(), dom::NODE_COMMENT);
}

void TestRecordSetXml::plainFormAttributesAndStylesheet()
{
    // Any flag but 1 means attributes; two fields repairing to one name keep the first value.
    const auto set = records({{QStringLiteral("A B"), db::adVarWChar}, {QStringLiteral("AB"), db::adVarWChar}},
                             {{QStringLiteral("first"), QStringLiteral("second")}});
    dom::DocumentPtr doc = newDocument();
    CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("1st Report"), QStringLiteral("Row"), set, 2, 1);
    // "1st Report" loses its digit and its blank and becomes "stReport". "A B" repairs to "AB",
    // the name of the second field, so "second" is not written.
    QCOMPARE(body(doc), QStringLiteral("<stReport><Row AB=\"first\"/></stReport>"));
    // The stylesheet instruction sits after the declaration and the header comment, before the
    // root.
    const dom::NodePtr pi = doc->childNodes()->item(2);
    QCOMPARE(pi->nodeName(), QStringLiteral("xml-stylesheet"));
    // The link keeps the root name as it was passed, blank and digit included; only the element
    // name is repaired.
    QVERIFY(pi->nodeValue().contains(QLatin1String("href=\"1st Report.xsl\"")));
}

void TestRecordSetXml::emptyRecordSet()
{
    dom::DocumentPtr doc = newDocument();
    CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("R"), QStringLiteral("Row"), records(people, {}), 1, 0);
    QCOMPARE(body(doc), QStringLiteral("<R/>"));
    // Declaration, header comment and root: with a final argument of 0 there is no stylesheet
    // instruction among them.
    QCOMPARE(doc->childNodes()->length(), 3L);
    // This generator needs an existing document and refuses an empty pointer, unlike
    // CreateXSDFromRecordSet(), which fills one in.
    dom::DocumentPtr none;
    QCOMPARE(failureOf([&] { CXmlDom::CreateXMLFromRecordSet(none, "R", "Row", records(people, {}), 1, 0); }),
             QStringLiteral("Halvery Util Component Error..."));
}

void TestRecordSetXml::fieldMapGroups_data()
{
    QTest::addColumn<QStringList>("map");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("expected");

    // Paris comes back after Lyon within France, and appears again under Germany, so the rows tell
    // a repeat inside a group from the same value in a new group.
    const Rows grouped{{"France", "Paris", "Ann"},
                       {"France", "Lyon", "Bob"},
                       {"France", "Paris", "Cid"},
                       {"Germany", "Paris", "Dan"},
                       {"Germany", "Bonn", "Eve"}};
    // Row 1 opens France with Paris and Ann, and row 2 adds Lyon and Bob. In row 3 Paris has
    // already been written under France, so only Cid is added, after Bob. Row 4 starts Germany,
    // where Paris is written afresh. With levels 1 and 2 the record element "Rec" does not appear.
    QTest::newRow("country and city groups")
        << QStringList{"Country:Country:Element:Text:1", "City:City:Element:Text:2", "Name:Name:Element:Text:2"}
        << grouped
        << "<People><Country>France<City>Paris</City><Name>Ann</Name><City>Lyon</City><Name>Bob</Name>"
           "<Name>Cid</Name></Country><Country>Germany<City>Paris</City><Name>Dan</Name><City>Bonn</City>"
           "<Name>Eve</Name></Country></People>";
    // At level 0 each row gets its own Rec. An attribute entry attaches to the element entry
    // before it, so "c" lands on Name rather than on Rec.
    QTest::newRow("one level, element first")
        << QStringList{"Name:Name:Element:Text:0", "Country:c:Attribute:Text:0", "City:Town:Element:CDATA:0"}
        << Rows{{"F", "P", "Ann"}, {"G", "B", "Bob"}}
        << "<People><Rec><Name c=\"F\">Ann</Name><Town><![CDATA[P]]></Town></Rec>"
           "<Rec><Name c=\"G\">Bob</Name><Town><![CDATA[B]]></Town></Rec></People>";
    // With no element before it, "c" goes on the record itself, while "t" follows Name and goes
    // there. A null country still gives c="", where the plain form leaves a null element out. City
    // is mapped twice, as an attribute and as an element.
    QTest::newRow("one level, attribute first stays in the record")
        << QStringList{"Country:c:Attribute:Text:0", "Name:Name:Element:Text:0", "City:t:Attribute:Text:0",
                       "City:Town:Element:Text:0"}
        << Rows{{"F", "P", "Ann"}, {QVariant(), "B", "Bob"}}
        << "<People><Rec c=\"F\"><Name t=\"P\">Ann</Name><Town>P</Town></Rec>"
           "<Rec c=\"\"><Name t=\"B\">Bob</Name><Town>B</Town></Rec></People>";
    QTest::newRow("unmapped field left out")
        << QStringList{"Name:N:Element:Text:0"} << Rows{{"F", "P", "Ann"}} << "<People><Rec><N>Ann</N></Rec></People>";
    // Without entries not even empty records are written, although the set has five rows.
    QTest::newRow("no entries") << QStringList{} << grouped << "<People/>";
}

void TestRecordSetXml::fieldMapGroups()
{
    QFETCH(QStringList, map);
    QFETCH(Rows, rows);
    QFETCH(QString, expected);
    dom::DocumentPtr doc = newDocument();
    // Going through failureOf() makes an unexpected exception fail the row with its message,
    // before the markup is compared.
    QCOMPARE(failureOf([&] {
                 CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("People"), QStringLiteral("Rec"),
                                                 records(people, rows), fieldMap(map), 0);
             }),
             QStringLiteral("no failure"));
    QCOMPARE(body(doc), expected);
}

void TestRecordSetXml::fieldMapRefusals()
{
    // The quotes in the field name check that the lookup from map to record set copes with them.
    const auto set = records({{QStringLiteral("Say \"hi\""), db::adVarWChar}}, {{QStringLiteral("x")}});
    dom::DocumentPtr doc = newDocument();
    CXmlDom::CreateXMLFromRecordSet(doc, "R", "Row", set, fieldMap({"Say \"hi\":Hi:Element:Text:0"}), 0);
    QCOMPARE(body(doc), QStringLiteral("<R><Row><Hi>x</Hi></Row></R>"));
    // The call above left the set at its end; without the rewind the next one would have no row to
    // work on.
    set->moveFirst();
    doc = newDocument();
    QVERIFY(failureOf([&] {
                CXmlDom::CreateXMLFromRecordSet(doc, "R", "Row", set, fieldMap({"Other:O:Element:Text:0"}), 0);
            }).contains(QLatin1String("no field named 'Other'")));
    set->moveFirst();
    doc = newDocument();
    // An XmlName from a map is not repaired as a plain field name is: "1x" is refused with an
    // error.
    QVERIFY(failureOf([&] {
                CXmlDom::CreateXMLFromRecordSet(doc, "R", "Row", set, fieldMap({"Say \"hi\":1x:Element:Text:0"}), 0);
            }).contains(QLatin1String("Error description")));

    // A value XML cannot hold stops the import by name, in both forms, rather than reaching the
    // document cut at a NUL or unreadable.
    const auto controls = records({{QStringLiteral("Note"), db::adVarWChar}},
                                  {{QStringLiteral("fine")}, {QStringLiteral("a") + QChar(0) + QStringLiteral("b")}});
    // Records are counted from 1, so the second row is "record 2". The message names both field
    // and character, and both forms must give the same text.
    const QString refused =
        QStringLiteral("The value of the field 'Note' in record 2 holds the character U+0000, which XML cannot hold");
    doc = newDocument();
    QCOMPARE(failureOf([&] { CXmlDom::CreateXMLFromRecordSet(doc, "R", "Row", controls, 1, 0); }), refused);
    // Back to the first row, so that the field-map form also meets the bad value as record 2.
    controls->moveFirst();
    doc = newDocument();
    QCOMPARE(failureOf([&] {
                 CXmlDom::CreateXMLFromRecordSet(doc, "R", "Row", controls, fieldMap({"Note:Note:Element:Text:0"}), 0);
             }),
             refused);
}

// The types travel as int because MapDataTypeFromADOToXSD() is called with a plain number.
void TestRecordSetXml::typeMap_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << int(db::adInteger) << "int";
    QTest::newRow("tiny") << int(db::adTinyInt) << "int";
    QTest::newRow("big") << int(db::adBigInt) << "long";
    // The unsigned tiny type maps to a wider schema type, while the signed one above maps to
    // "int".
    QTest::newRow("unsigned tiny") << int(db::adUnsignedTinyInt) << "unsignedShort";
    QTest::newRow("boolean") << int(db::adBoolean) << "boolean";
    QTest::newRow("timestamp") << int(db::adDBTimeStamp) << "dateTime";
    QTest::newRow("time") << int(db::adDBTime) << "time";
    QTest::newRow("long binary") << int(db::adLongVarBinary) << "hexBinary";
    QTest::newRow("currency") << int(db::adCurrency) << "decimal";
    QTest::newRow("numeric") << int(db::adNumeric) << "decimal";
    QTest::newRow("guid") << int(db::adGUID) << "string";
    // An empty result means there is no schema type to declare. stylesheetAndSchema() shows the
    // effect: its variant field "Odd" gets an element without a type attribute.
    QTest::newRow("variant") << int(db::adVariant) << "";
    QTest::newRow("empty") << int(db::adEmpty) << "";
}

void TestRecordSetXml::typeMap()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(CXmlDom::MapDataTypeFromADOToXSD(type), expected);
}

void TestRecordSetXml::stylesheetAndSchema()
{
    // The set has no rows on purpose: the stylesheet and the schema are built from the fields and
    // the map. "Gone" is absent from the map and must not appear in either.
    const auto set = records({{QStringLiteral("ID"), db::adInteger},
                              {QStringLiteral("Name"), db::adVarWChar},
                              {QStringLiteral("Odd"), db::adVariant},
                              {QStringLiteral("Gone"), db::adVarWChar}},
                             {});
    const dom::DocumentPtr map =
        fieldMap({"ID:id:Attribute:Text:0", "Name:Name:Element:Text:0", "Odd:Odd:Element:Text:0"});
    dom::DocumentPtr xsl = newDocument();
    // Success is 1 here, whereas the XML and schema generators return 0.
    QCOMPARE(CXmlDom::CreateXSLFromRecordSet(xsl, QStringLiteral("1st Report"), QStringLiteral("Row"), set, map), 1L);
    const QString stylesheet = body(xsl);
    QVERIFY(stylesheet.startsWith(QLatin1String("<xsl:stylesheet version=\"1.0\" "
                                                "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">")));
    // The heading shows the field name "ID", but the cell below selects "@id", the XmlName, with
    // the @ because the map makes it an attribute.
    QVERIFY(stylesheet.contains(QLatin1String("<TD STYLE=\"background-color:purple\">ID</TD>")));
    // The path uses the repaired root name, which has to match the root element of the data or the
    // loop would select nothing.
    QVERIFY(stylesheet.contains(QLatin1String("<xsl:for-each select=\"stReport/Row\">")));
    QVERIFY(stylesheet.contains(QLatin1String("<TD><xsl:value-of select=\"@id\"/></TD>"
                                              "<TD><xsl:value-of select=\"Name\"/></TD>")));
    QVERIFY(!stylesheet.contains(QLatin1String("Gone")));

    // Left empty on purpose, as the schema generator creates the document itself.
    dom::DocumentPtr xsd;
    QCOMPARE(CXmlDom::CreateXSDFromRecordSet(xsd, QStringLiteral("1st Report"), QStringLiteral("Row"), set, map), 0L);
    // ID comes first in the map, yet its declaration comes last, because XML Schema requires
    // attributes after the sequence. Elements carry minOccurs="0" since a null value may leave one
    // out of the data.
    QCOMPARE(
        body(xsd),
        QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" elementFormDefault=\"qualified\">"
                       "<xsd:element name=\"stReport\" type=\"stReportType\"/>"
                       "<xsd:complexType name=\"stReportType\"><xsd:sequence>"
                       "<xsd:element name=\"Row\" type=\"RowType\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
                       "</xsd:sequence></xsd:complexType>"
                       "<xsd:complexType name=\"RowType\"><xsd:sequence>"
                       "<xsd:element name=\"Name\" type=\"xsd:string\" minOccurs=\"0\"/>"
                       "<xsd:element name=\"Odd\" minOccurs=\"0\"/>"
                       "</xsd:sequence><xsd:attribute name=\"id\" type=\"xsd:int\"/></xsd:complexType>"
                       "</xsd:schema>"));

    // The plain forms: every non-zero flag writes elements; an empty record set gives empty rows.
    dom::DocumentPtr plain = newDocument();
    // The stylesheet reads 7 as elements, but the data generator takes any flag other than 1 as
    // attributes. Only 1 and 0 mean the same to both, so use those when the outputs must fit
    // together.
    CXmlDom::CreateXSLFromRecordSet(plain, "R", "Row", records({}, {}), 7);
    QVERIFY(body(plain).contains(QLatin1String("<xsl:for-each select=\"R/Row\"><TR STYLE=\"font-family:Verdana; "
                                               "font-size:8pt; color:black; padding:0px 6px\"/>")));
    dom::DocumentPtr none;
    QCOMPARE(failureOf([&] { CXmlDom::CreateXSLFromRecordSet(none, "R", "Row", set, 1); }),
             QStringLiteral("Halvery Util Component Error..."));
}

void TestRecordSetXml::generatedSchemaValidatesGeneratedData()
{
    const QList<db::Field> fields{{QStringLiteral("ID"), db::adInteger},     {QStringLiteral("Paid"), db::adBoolean},
                                  {QStringLiteral("Day"), db::adDBDate},     {QStringLiteral("At"), db::adDBTimeStamp},
                                  {QStringLiteral("Price"), db::adDouble},   {QStringLiteral("Sum"), db::adNumeric},
                                  {QStringLiteral("Data"), db::adVarBinary}, {QStringLiteral("Text"), db::adVarWChar}};
    // The second row leaves out every value that may be null, to prove the schema accepts missing
    // ones. The byte array is given its length because its first byte is zero, and a plain C
    // string would end there.
    const Rows rows{{7, true, QDate(2024, 2, 29), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)), 2.5,
                     QStringLiteral("12.50"), QByteArray("\x00\x10", 2), QStringLiteral("x & y")},
                    {8, false, QVariant(), QVariant(), -1e-7, QVariant(), QVariant(), QVariant()}};
    QTemporaryDir folder;
    // Elements first, then attributes. Both passes write to the same file names, so each pass must
    // finish its checks before the next begins.
    for (const int asElements : {1, 0}) {
        dom::DocumentPtr xml = newDocument();
        dom::DocumentPtr xsd;
        dom::DocumentPtr xsl = newDocument();
        // Built anew for each pass, as writing the XML leaves the set at its end. The schema and
        // stylesheet calls that follow can still use it, since they need only the fields.
        const auto set = records(fields, rows);
        CXmlDom::CreateXMLFromRecordSet(xml, QStringLiteral("Data"), QStringLiteral("Row"), set, asElements, 0);
        CXmlDom::CreateXSDFromRecordSet(xsd, QStringLiteral("Data"), QStringLiteral("Row"), set, asElements);
        CXmlDom::CreateXSLFromRecordSet(xsl, QStringLiteral("Data"), QStringLiteral("Row"), set, asElements);
        const QString xmlPath = save(folder, QStringLiteral("data.xml"), xml);
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                               save(folder, QStringLiteral("data.xsd"), xsd), xmlPath});
        // This is false if xmllint cannot be started, so the test needs that tool, and xsltproc
        // below, on the path.
        QVERIFY(lint.waitForFinished());
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
        QProcess transform;
        transform.start(QStringLiteral("xsltproc"), {save(folder, QStringLiteral("data.xsl"), xsl), xmlPath});
        QVERIFY(transform.waitForFinished());
        // Line breaks are removed here and case is ignored below, so the check does not hang on
        // how xsltproc lays out its HTML.
        const QString html = QString::fromUtf8(transform.readAllStandardOutput()).remove(u'\n');
        QVERIFY2(html.contains(QLatin1String("<td>7</td><td>true</td><td>2024-02-29</td>"), Qt::CaseInsensitive),
                 qPrintable(html));
    }
}

void TestRecordSetXml::headerComment()
{
    const QString text = CXmlDom::headerComment();
    // The text must begin and end with a blank and hold at least two blank-separated parts between
    // "Generated" and "by", then something in brackets.
    static const QRegularExpression shape(QStringLiteral("^ Generated \\S.* \\S.* by Halvery XML Tools \\(.+\\) $"));
    QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
    // The pattern alone would let a final line break through, because $ also matches just before
    // one.
    QVERIFY(!text.contains(u'\n'));
}

void TestRecordSetXml::merge()
{
    dom::DocumentPtr first = newDocument();
    first->loadXML(QStringLiteral("<a><x/></a>"));
    dom::DocumentPtr second = newDocument();
    second->loadXML(QStringLiteral("<b/>"));
    dom::DocumentPtr out;
    QCOMPARE(CXmlDom::MergeRecordSetXMLDocs(first, second, QStringLiteral("both"), out), 0L);
    // The root elements go under the new root in argument order, with their contents intact.
    QCOMPARE(body(out), QStringLiteral("<both><a><x/></a><b/></both>"));
    // Only blanks are removed: the tab stays, although correctIfInvalidName() drops tabs.
    QCOMPARE(CXmlDom::removeSpace(QStringLiteral(" a b\t")), QStringLiteral("ab\t"));
    // Just the outer pair of quotes goes; the one inside is kept.
    QCOMPARE(CXmlDom::removeQuotes(QStringLiteral("'a'b'")), QStringLiteral("a'b"));
    QCOMPARE(CXmlDom::removeQuotes(QString()), QString());
}

LEXARA_TEST(TestRecordSetXml);
#include "tst_recordsetxml.moc"
