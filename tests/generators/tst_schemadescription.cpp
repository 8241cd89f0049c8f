/*
 * Checks the DTD-style description that CXmlDom's schema walk writes for an XSD, and the DTD text
 * generated from that description. A schema body is wrapped in a root, parsed, and walked into a
 * new document under a DTDDOM element; the tree is compared in outline form, and its entries are
 * then turned into ELEMENT and ATTLIST lines. The rows fix both results, so a failure shows
 * whether the walk or the text changed. A last test gives a walked tree to the child and attribute
 * queries and validates an instance against the generated DTD.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

namespace {

// The wrapper binds only xs and sets no target namespace, so a body writes built-in types as
// xs:string and refers to its own types and elements by bare name, as type='P' and ref='a' do.
QString schemaOf(const QString &body)
{
    return "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>" + body + "</xs:schema>";
}

// The DTD description the schema walk writes for the schema into a fresh DTDDOM root.
dom::DocumentPtr describe(const QString &body)
{
    dom::DocumentPtr schema = loaded(schemaOf(body));
    dom::DocumentPtr description = dom::Document::create();
    // The root has to exist before the walk, because output is taken from documentElement() and
    // the entries land below it.
    description->appendChild(description->createElement("DTDDOM"));
    dom::NodePtr output = description->documentElement();
    CXmlDom::ProcessXsdUsingSOM(schema, output, CXmlDom::XSDToDTD, QString());
    return description;
}

// Only the root's direct children are collected; groups and contents stay inside their Element
// entries. The cast to ElementPtr relies on the root having no text or comment children.
QString dtdOf(const dom::DocumentPtr &description)
{
    QList<dom::ElementPtr> entries;
    for (dom::NodePtr child = description->documentElement()->firstChild(); child; child = child->nextSibling())
        entries << dom::ElementPtr(child);
    QString dtd;
    // Both calls add to the same string, so their order puts every ELEMENT line before the first
    // ATTLIST line, as the expected texts have it.
    CXmlDom::GenerateDTDElementTag(entries, dtd);
    CXmlDom::GenerateDTDAttributeTag(entries, dtd);
    return dtd;
}

} // namespace

// Qt Test runs each private slot as a test and feeds description() from the slot of the same name
// with _data added, so the two must be renamed together.
class TestSchemaDescription : public QObject
{
    Q_OBJECT

private slots:
    // Entries in walk order, each name described once; the DTD text read off the description.
    void description_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("dtd");
        // Occurrence bounds become DTD markers: 1 to unbounded gives +, 0 to 1 gives ?, and 0 to
        // 9, which a DTD can't express, widens to *. The default 1 to 1 leaves the cardinality
        // attribute out, as the next row shows.
        QTest::newRow("markers, cardinalities and attributes")
            << "<xs:element name='order'><xs:complexType><xs:sequence>"
               "<xs:element name='item' type='xs:string' maxOccurs='unbounded'/>"
               "<xs:element name='note' type='xs:int' minOccurs='0'/>"
               "<xs:element name='tag' type='xs:string' minOccurs='0' maxOccurs='9'/></xs:sequence>"
               "<xs:attribute name='id' type='xs:ID'/></xs:complexType></xs:element>"
            << "Element[name=order](StartGroup[name=(] Content[cardinality=+,name=item] Condition[name=,] "
               "Content[cardinality=?,name=note] Condition[name=,] Content[cardinality=*,name=tag] EndGroup[name=)] "
               "ContentAttribute[name=id]) Element[name=item](Content[name=(#PCDATA)]) "
               "Element[name=note](Content[name=(#PCDATA)]) Element[name=tag](Content[name=(#PCDATA)])"
            << "<!ELEMENT order (item+,note?,tag*)>\r\n<!ELEMENT item (#PCDATA)>\r\n<!ELEMENT note (#PCDATA)>\r\n"
               "<!ELEMENT tag (#PCDATA)>\r\n<!ATTLIST order id CDATA #REQUIRED>\r\n";
        // The walk meets a three times: at each of the two references and at the global
        // declaration. Only the first meeting fills its entry. The two childless entries add no
        // text, which matters because a DTD may declare an element only once.
        QTest::newRow("global elements met again get empty entries")
            << "<xs:element name='r'><xs:complexType><xs:sequence><xs:element ref='a'/><xs:element ref='a'/>"
               "</xs:sequence></xs:complexType></xs:element><xs:element name='a' type='xs:string'/>"
            << "Element[name=r](StartGroup[name=(] Content[name=a] Condition[name=,] Content[name=a] "
               "EndGroup[name=)]) Element[name=a](Content[name=(#PCDATA)]) Element[name=a] Element[name=a]"
            << "<!ELEMENT r (a,a)>\r\n<!ELEMENT a (#PCDATA)>\r\n";
        // P contains part, which is again of type P, so a walk that described every meeting would
        // not end. The inner part gets a childless entry and the walk stops there.
        QTest::newRow("recursion ends at a described name")
            << "<xs:element name='part' type='P'/><xs:complexType name='P'><xs:sequence>"
               "<xs:element name='part' type='P' minOccurs='0' maxOccurs='unbounded'/></xs:sequence></xs:complexType>"
            << "Element[name=part](StartGroup[name=(] Content[cardinality=*,name=part] EndGroup[name=)]) "
               "Element[name=part]"
            << "<!ELEMENT part (part*)>\r\n";
        // The choice's 0 to unbounded sits on its EndGroup, since DTD syntax puts the marker after
        // the closing parenthesis: (b|c)*. The wildcard leaves neither a Content nor a second
        // separator, so one comma stands between a and the group.
        QTest::newRow("choice and nested group keep their shape, wildcard left out")
            << "<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='a' type='xs:string'/>"
               "<xs:any processContents='skip'/><xs:choice minOccurs='0' maxOccurs='unbounded'>"
               "<xs:element name='b' type='xs:string'/><xs:element name='c' type='xs:string'/></xs:choice>"
               "</xs:sequence></xs:complexType></xs:element>"
            << "Element[name=r](StartGroup[name=(] Content[name=a] Condition[name=,] StartGroup[name=(] "
               "Content[name=b] Condition[name=|] Content[name=c] EndGroup[cardinality=*,name=)] EndGroup[name=)]) "
               "Element[name=a](Content[name=(#PCDATA)]) Element[name=b](Content[name=(#PCDATA)]) "
               "Element[name=c](Content[name=(#PCDATA)])"
            << "<!ELEMENT r (a,(b|c)*)>\r\n<!ELEMENT a (#PCDATA)>\r\n<!ELEMENT b (#PCDATA)>\r\n"
               "<!ELEMENT c (#PCDATA)>\r\n";
        // Entry e has an attribute but no Content and is written as EMPTY, unlike the childless
        // repeat entries above, which are not written at all. Simple content and the named simple
        // type Code both come down to #PCDATA.
        QTest::newRow("text, simple type and empty content")
            << "<xs:element name='r'><xs:complexType><xs:sequence>"
               "<xs:element name='t'><xs:complexType><xs:simpleContent><xs:extension base='xs:string'>"
               "<xs:attribute name='k' type='xs:string'/></xs:extension></xs:simpleContent></xs:complexType>"
               "</xs:element><xs:element name='s' type='Code'/>"
               "<xs:element name='e'><xs:complexType><xs:attribute name='x' type='xs:string'/></xs:complexType>"
               "</xs:element></xs:sequence></xs:complexType></xs:element>"
               "<xs:simpleType name='Code'><xs:restriction base='xs:token'/></xs:simpleType>"
            << "Element[name=r](StartGroup[name=(] Content[name=t] Condition[name=,] Content[name=s] "
               "Condition[name=,] Content[name=e] EndGroup[name=)]) "
               "Element[name=t](Content[name=(#PCDATA)] ContentAttribute[name=k]) "
               "Element[name=s](Content[name=(#PCDATA)]) Element[name=e](ContentAttribute[name=x])"
            << "<!ELEMENT r (t,s,e)>\r\n<!ELEMENT t (#PCDATA)>\r\n<!ELEMENT s (#PCDATA)>\r\n"
               "<!ELEMENT e EMPTY>\r\n<!ATTLIST t k CDATA #REQUIRED>\r\n"
               "<!ATTLIST e x CDATA #REQUIRED>\r\n";
    }

    void description()
    {
        QFETCH(QString, schema);
        QFETCH(QString, entries);
        QFETCH(QString, dtd);
        const dom::DocumentPtr description = describe(schema);
        // The tree is compared first; QCOMPARE leaves the test on failure, so a mismatch in the
        // text is reported only for a tree that was right.
        QCOMPARE(outline(description->documentElement()), "DTDDOM(" + entries + ")");
        QCOMPARE(dtdOf(description), dtd);
    }

    // The queries read the walked description as they read any other.
    void queries()
    {
        const dom::DocumentPtr description = describe(
            "<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='a' type='xs:string'/>"
            "<xs:choice><xs:element name='b' type='xs:string'/><xs:element name='c' type='xs:string'/></xs:choice>"
            "</xs:sequence><xs:attribute name='id' type='xs:string'/></xs:complexType></xs:element>");
        QStringList children;
        CXmlDom::getPossibleChildrenFromDTDDom(description, "r", false, children);
        // The query flattens the nested choice: b and c are listed beside a, in document order and
        // without the group.
        QCOMPARE(children, QStringList({"a", "b", "c"}));
        QStringList attributes;
        CXmlDom::getAllAttributesFromDTDElement(description, "r", attributes);
        QCOMPARE(attributes, QStringList{"id"});
        // The instance takes c from the choice and supplies id, because the generated ATTLIST
        // lines declare attributes #REQUIRED. An empty result means the instance is valid.
        QCOMPARE(dtdValidationError(loaded("<r id='1'><a/><c/></r>"), dtdOf(description)), QString());
    }
};

LEXARA_TEST(TestSchemaDescription);
#include "tst_schemadescription.moc"
