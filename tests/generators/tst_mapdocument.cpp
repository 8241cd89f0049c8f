/*
 * Follows the chain from an XSD schema to a map document, from the map to an XSLT stylesheet and
 * from there to a transformed document, and also covers the calls that query and edit a map.
 * Schemas are written to a temporary folder because the map generator takes a path, while maps for
 * the other tests are built as strings by mapElement() and mapDocument(). In the chain tests each
 * result is the input of the next call, so their order is fixed. Results are compared as outlines,
 * and failures arrive as HVXException.
 */
#include "tests/generators/GeneratorTestSupport.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace generatortest;

namespace {

// Source and target names alternate in pairs. mapFromSchema compares this list by position, so the
// order counts as much as the names.
const QStringList mapAttributeNames = {"sourceName",   "targetName",   "sourceType",     "targetType",
                                       "sourceSize",   "targetSize",   "sourceMinOcc",   "targetMinOcc",
                                       "sourceMaxOcc", "targetMaxOcc", "sourceNodeType", "targetNodeType"};

// The values go into single-quoted attributes without escaping, so a caller may pass a double
// quote but not an apostrophe, an ampersand or a less-than sign. The children are finished markup,
// usually from nested calls. One arg() call fills all places in a single pass, so a percent sign
// in a value is not taken for a place marker.
QString mapElement(const QString &source, const QString &sourceKind, const QString &target, const QString &targetKind,
                   const QString &children = QString())
{
    return QStringLiteral("<Map sourceName='%1' sourceNodeType='%2' targetName='%3' targetNodeType='%4'>%5</Map>")
        .arg(source, sourceKind, target, targetKind, children);
}

// The lead is placed before the maps, which lets a test put white space ahead of the first Map.
QString mapDocument(const QString &maps, const QString &lead = QString())
{
    return QStringLiteral("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>%1%2"
                          "</xsl:stylesheet>")
        .arg(lead, maps);
}

// The stylesheet below its root, as an outline of its children.
QStringList stylesheetOutline(const dom::DocumentPtr &stylesheet)
{
    // One entry for each child of the root keeps the order of the templates, and a failed
    // comparison points to the entry that differs. The stylesheet must have a root element.
    QStringList parts;
    for (dom::NodePtr child = stylesheet->documentElement()->firstChild(); child; child = child->nextSibling())
        parts << outline(child);
    return parts;
}

} // namespace

class TestMapDocument : public QObject
{
    Q_OBJECT

private:
    // Shared by the slots of this object and removed with it. The rows of mapChainCopies write the
    // same file names again.
    QTemporaryDir m_folder;
    IsolatedSettings m_settings;

    // Starts from a null output, so the converter creates the stylesheet. An exception passes
    // through to the caller, which mapCases relies on.
    dom::DocumentPtr stylesheetOf(const QString &map)
    {
        dom::DocumentPtr out;
        CXmlDom::ConvertMapDomToXSLT(loaded(map), out);
        return out;
    }

private slots:
    // One Map per complex global element, nested per content model, attributes last; all twelve
    // attributes in their order.
    void mapFromSchema()
    {
        // The schema has one complex global element, order, one simple one, note, and a type N
        // whose own element node is again of type N.
        const QString path = writeFile(
            m_folder.filePath(QStringLiteral("order.xsd")),
            "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:o' xmlns:o='urn:o' "
            "elementFormDefault='qualified'><xs:element name='order'><xs:complexType><xs:sequence>"
            "<xs:element name='item' type='xs:string' maxOccurs='unbounded'/>"
            "<xs:element name='node' type='o:N'/></xs:sequence>"
            "<xs:attribute name='id' type='xs:string'/></xs:complexType></xs:element>"
            "<xs:complexType name='N'><xs:sequence><xs:element name='node' type='o:N' minOccurs='0'/></xs:sequence>"
            "</xs:complexType><xs:element name='note' type='xs:string'/></xs:schema>");
        dom::DocumentPtr out;
        // Returns 1 when it creates the document; the call with a document passed in, at the end
        // of this slot, returns 0.
        QCOMPARE(CXmlDom::GenerateMapDOMFromXsdUsingSOM(path, out), 1L);
        // Node 0 is the XML declaration, so the comment is node 1.
        QCOMPARE(out->childNodes()->item(1)->nodeType(), dom::NODE_COMMENT);
        const dom::ElementPtr root = out->documentElement();
        QCOMPARE(root->nodeName(), QStringLiteral("xsl:stylesheet"));
        // There is a single Map although the schema has two global elements, because note has a
        // simple type.
        QCOMPARE(childNames(root), QStringList{"Map"});
        const dom::NodePtr order = root->firstChild();
        QStringList names;
        // Each entry has the form name=value, and the section before the first equals sign is the
        // name.
        for (const QString &attribute : attributesOf(order))
            names << attribute.section(QLatin1Char('='), 0, 0);
        QCOMPARE(names, mapAttributeNames);
        // The name carries the prefix o that the schema binds to its target namespace, and both
        // occurrence limits default to 1.
        QCOMPARE(
            attributesOf(order).join(QLatin1Char(',')),
            QStringLiteral("sourceName=o:order,targetName=o:order,sourceType=,targetType=,sourceSize=0,targetSize=,"
                           "sourceMinOcc=1,targetMinOcc=1,sourceMaxOcc=1,targetMaxOcc=1,sourceNodeType=Element,"
                           "targetNodeType=Element"));
        // Child maps follow the sequence, so item comes first, node second and the attribute id
        // last.
        const dom::ElementPtr item(order->firstChild());
        QCOMPARE(item->getAttribute(QStringLiteral("sourceMaxOcc")), QStringLiteral("unbounded"));
        // The recursive declaration inside N is mapped again inside itself and not expanded further.
        const dom::ElementPtr node(item->nextSibling());
        QCOMPARE(node->getAttribute(QStringLiteral("sourceName")), QStringLiteral("o:node"));
        // There are three levels: the node inside order, the node declared in N, and that
        // declaration once more as a Map without children.
        const dom::NodePtr inner = node->firstChild();
        QCOMPARE(childNames(inner), QStringList{"Map"});
        QVERIFY(!inner->firstChild()->hasChildNodes());
        const dom::ElementPtr id(order->lastChild());
        // An attribute has no occurrence limits in XSD, so those four values are empty. The type
        // appears without its prefix, as string, on the target side only.
        QCOMPARE(attributesOf(id).join(QLatin1Char(',')),
                 QStringLiteral("sourceName=id,targetName=id,sourceType=,targetType=string,sourceSize=0,targetSize=,"
                                "sourceMinOcc=,targetMinOcc=,sourceMaxOcc=,targetMaxOcc=,sourceNodeType=Attribute,"
                                "targetNodeType=Attribute"));

        // A document passed in keeps its root, which receives the maps.
        dom::DocumentPtr held = loaded(QStringLiteral("<held/>"));
        QCOMPARE(CXmlDom::GenerateMapDOMFromXsdUsingSOM(path, held), 0L);
        // Only the root is there, so neither a declaration nor a comment was added to a document
        // passed in.
        QCOMPARE(held->childNodes()->length(), 1L);
        QCOMPARE(childNames(held->documentElement()), QStringList{"Map"});
    }

    // The map of the example: attributes before elements, one template per source pattern.
    void stylesheetFromMap_data()
    {
        QTest::addColumn<QString>("children");
        // The three rows differ only in order and white space, and stylesheetFromMap expects the
        // same stylesheet from each.
        const QString id = mapElement("id", "Attribute", "id", "Attribute");
        const QString item = mapElement("item", "Element", "item", "Element");
        QTest::newRow("attribute first") << id + item;
        QTest::newRow("attribute moved first") << item + id;
        QTest::newRow("white space between") << "\n  " + item + "\n  " + id + "\n";
    }
    void stylesheetFromMap()
    {
        QFETCH(QString, children);
        const QString map = mapDocument(mapElement("order", "Element", "order", "Element", children), "\n ");
        // The document is set up by hand because white space must be switched on before parsing;
        // the text nodes between the maps then reach the converter, which has to pass over them.
        const dom::DocumentPtr mapDoc = dom::Document::create();
        mapDoc->setPreserveWhiteSpace(true);
        QVERIFY(mapDoc->loadXML(map));
        dom::DocumentPtr out;
        CXmlDom::ConvertMapDomToXSLT(mapDoc, out);
        QCOMPARE(out->firstChild()->nodeName(), QStringLiteral("xml"));
        QCOMPARE(out->firstChild()->nextSibling()->nodeType(), dom::NODE_COMMENT);
        // Since order has child maps, its template selects them by name, @id before item. The map
        // for item has no children, so its template applies templates to everything, and the
        // built-in rule of XSLT copies the text.
        QCOMPARE(stylesheetOutline(out),
                 QStringList({"xsl:output[method=xml,version=1.0,indent=yes]", "xsl:strip-space[elements=*]",
                              "xsl:template[match=/](xsl:apply-templates[select=order])",
                              "xsl:template[match=order](xsl:element[name=order](xsl:apply-templates[select=@id] "
                              "xsl:apply-templates[select=item]))",
                              "xsl:template[match=@id](xsl:attribute[name=id](xsl:value-of[select=.]))",
                              "xsl:template[match=item](xsl:element[name=item](xsl:apply-templates))"}));
        // The map itself is reordered.
        const dom::NodeListPtr maps = mapDoc->getElementsByTagName(QStringLiteral("Map"));
        // Elements are listed in document order, so order is number 0 and number 1 is its first
        // child. That must be id even in the rows that began with item.
        QCOMPARE(dom::ElementPtr(maps->item(1))->getAttribute(QStringLiteral("sourceName")), QStringLiteral("id"));

        // The stylesheet runs: it copies what it maps.
        dom::DocumentPtr result = dom::Document::create();
        // The attribute other and the element skip have no map, so no select reaches them and they
        // are missing from the copy, while both items come through.
        CXmlDom::TransformXmlDOM(
            loaded(QStringLiteral("<order id='7' other='x'><item>a</item><skip/><item>b</item></order>")), out, result);
        QCOMPARE(outline(result->documentElement()), QStringLiteral("order[id=7](item('a') item('b'))"));
    }

    // A map made from a schema turns into a stylesheet that copies a document of that schema:
    // text beside attributes, names of the target namespace, every alternative of a choice and
    // attributes of the xml namespace come through.
    void mapChainCopies_data()
    {
        QTest::addColumn<QString>("schema"); // inside xs:schema
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("copy");
        // An element with simple content and an attribute, appended to the schema of the first
        // row, which refers to it.
        const QString text = "<xs:element name='e'><xs:complexType><xs:simpleContent><xs:extension base='xs:string'>"
                             "<xs:attribute name='k'/></xs:extension></xs:simpleContent></xs:complexType></xs:element>";
        // The template for e must carry over both the attribute k and the text beside it.
        QTest::newRow("text beside attributes")
            << "<xs:element name='r'><xs:complexType><xs:sequence><xs:element ref='e'/></xs:sequence>"
               "</xs:complexType></xs:element>"
                   + text
            << "<r><e k='1'>t</e></r>" << "r(e[k=1]('t'))";
        // In XPath 1.0 a name without a prefix means no namespace, so the stylesheet needs a
        // prefix for urn:o even though neither schema nor document has one; the copy shows it as
        // ns1.
        QTest::newRow("target namespace as the default namespace")
            << "<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='e' type='xs:string'/>"
               "</xs:sequence></xs:complexType></xs:element>"
            << "<r xmlns='urn:o'><e>t</e></r>" << "ns1:r[xmlns:ns1=urn:o](ns1:e('t'))";
        // The document uses the second alternative, so a map that took only the first would lose
        // b.
        QTest::newRow("choice at the root")
            << "<xs:element name='r'><xs:complexType><xs:choice><xs:element name='a' type='xs:string'/>"
               "<xs:element name='b' type='xs:string'/></xs:choice></xs:complexType></xs:element>"
            << "<r><b>t</b></r>" << "r(b('t'))";
        // The schema location is relative and resolves to the xml.xsd that the test writes beside
        // chain.xsd.
        QTest::newRow("attribute of the xml namespace")
            << "<xs:import namespace='http://www.w3.org/XML/1998/namespace' schemaLocation='xml.xsd'/>"
               "<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='e' type='xs:string'/>"
               "</xs:sequence><xs:attribute ref='xml:lang'/></xs:complexType></xs:element>"
            << "<r xml:lang='en'><e>t</e></r>" << "r[xml:lang=en](e('t'))";
    }
    void mapChainCopies()
    {
        QFETCH(QString, schema);
        QFETCH(QString, document);
        QFETCH(QString, copy);
        // The namespace setting is read from the document, so a row gets a target namespace only
        // by using urn:o there.
        const bool namespaced = document.contains(QLatin1String("urn:o"));
        writeFile(m_folder.filePath(QStringLiteral("xml.xsd")),
                  "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' "
                  "targetNamespace='http://www.w3.org/XML/1998/namespace'>"
                  "<xs:attribute name='lang' type='xs:language'/></xs:schema>");
        const QString path = writeFile(
            m_folder.filePath(QStringLiteral("chain.xsd")),
            ("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'"
             + QString(namespaced ? " targetNamespace='urn:o' xmlns='urn:o' elementFormDefault='qualified'" : "")
             + ">" + schema + "</xs:schema>")
                .toUtf8());
        dom::DocumentPtr map;
        dom::DocumentPtr stylesheet;
        // The result is created here, whereas the map and the stylesheet start null and are
        // created by their generators.
        dom::DocumentPtr result = dom::Document::create();
        // Catching the exception puts its own message into the test report.
        try {
            CXmlDom::GenerateMapDOMFromXsdUsingSOM(path, map);
            CXmlDom::ConvertMapDomToXSLT(map, stylesheet);
            CXmlDom::TransformXmlDOM(loaded(document), stylesheet, result);
        } catch (const HVXException &e) {
            QFAIL(qPrintable(e.getMessage()));
        }
        // A stylesheet that matches nothing leaves the result without a root, so this is checked
        // before the outline, and the stylesheet is shown on failure.
        QVERIFY2(result->documentElement(), qPrintable(stylesheet->xml()));
        QCOMPARE(outline(result->documentElement()), copy);
    }

    void mapCases_data()
    {
        QTest::addColumn<QString>("maps");
        // Holds either the outline of the last template or the message of the exception, depending
        // on the row.
        QTest::addColumn<QString>("expected");
        // An attribute has no children to apply templates to, so the new element takes its value
        // directly.
        QTest::newRow("attribute to element")
            << mapElement("code", "Attribute", "Code", "Element")
            << "xsl:template[match=@code](xsl:element[name=Code](xsl:value-of[select=.]))";
        // The patterns are a and @a, so an element and an attribute of one name do not count as
        // the same source.
        QTest::newRow("same name, other kinds")
            << mapElement("a", "Element", "x", "Element", mapElement("a", "Attribute", "y", "Attribute"))
            << "xsl:template[match=@a](xsl:attribute[name=y](xsl:value-of[select=.]))";
        // The source b is mapped under r and under a, but both times to b, so it is no conflict.
        // Only the last template, the one for c, is compared.
        QTest::newRow("one name under two parents, the same target")
            << mapElement("r", "Element", "r", "Element",
                          mapElement("a", "Element", "a", "Element", mapElement("b", "Element", "b", "Element"))
                              + mapElement("b", "Element", "b", "Element", mapElement("c", "Element", "c", "Element")))
            << "xsl:template[match=c](xsl:element[name=c](xsl:apply-templates))";
        // Here a leads to x and also to y, and one pattern cannot produce both.
        QTest::newRow("source mapped twice")
            << mapElement("a", "Element", "x", "Element", mapElement("a", "Element", "y", "Element"))
            << "Error: Single source node maps to multiple target nodes";
        QTest::newRow("no target with child maps")
            << mapElement("a", "Element", "", "Element", mapElement("b", "Element", "b", "Element"))
            << "Error: A map without a target name holds other maps";
    }
    void mapCases()
    {
        QFETCH(QString, maps);
        QFETCH(QString, expected);
        try {
            // If a row that expects an error raises none, the outline is compared with the message
            // and the row still fails, and the reverse holds too.
            QCOMPARE(stylesheetOutline(stylesheetOf(mapDocument(maps))).last(), expected);
        } catch (const HVXException &e) {
            QCOMPARE(e.getMessage(), expected);
        }
    }

    // A map made from xmldsig, where Reference stands in SignedInfo and in Manifest, turns into a
    // stylesheet that copies a signature.
    void publicSchemaMapConverts()
    {
        // The schema comes from an installed package, so the test is skipped on a machine without
        // it.
        const QString xmldsig = QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd");
        if (!QFile::exists(xmldsig))
            QSKIP("xmltooling-schemas is not installed");
        dom::DocumentPtr map;
        CXmlDom::GenerateMapDOMFromXsdUsingSOM(xmldsig, map);
        dom::DocumentPtr stylesheet;
        CXmlDom::ConvertMapDomToXSLT(map, stylesheet);
        const QString signature = QStringLiteral(
            "<ds:Signature xmlns:ds='http://www.w3.org/2000/09/xmldsig#'><ds:SignedInfo>"
            "<ds:CanonicalizationMethod Algorithm='c'/><ds:SignatureMethod Algorithm='s'/>"
            "<ds:Reference URI='#a'><ds:DigestMethod Algorithm='d'/><ds:DigestValue>AAAA</ds:DigestValue>"
            "</ds:Reference></ds:SignedInfo><ds:SignatureValue>AAAA</ds:SignatureValue></ds:Signature>");
        dom::DocumentPtr result = dom::Document::create();
        CXmlDom::TransformXmlDOM(loaded(signature), stylesheet, result);
        // Searching the text holds whatever prefix the copied elements are given.
        QVERIFY2(result->xml().contains(QLatin1String("Reference")), qPrintable(result->xml()));
        QVERIFY2(result->xml().contains(QLatin1String("URI=\"#a\"")), qPrintable(result->xml()));
    }

    void queries()
    {
        const dom::DocumentPtr map = loaded(mapDocument(mapElement(
            "order", "Element", "Order", "Element",
            mapElement("id", "Attribute", "Id", "Attribute") + mapElement("a\"b", "Element", "Q", "Element"))));
        // The old entry must be gone afterwards, which shows that the list is replaced and not
        // extended.
        QStringList names{"stale"};
        // The count is 3 and the names are those of the targets, in document order.
        QCOMPARE(CXmlDom::GetAllElementsAndAttributesFromMapDom(map, names), 3);
        QCOMPARE(names, QStringList({"Order", "Id", "Q"}));
        dom::AttributePtr kind, type;
        // The name contains a double quote and must still be found. The type is null because
        // mapElement() writes no sourceType.
        CXmlDom::GetMapDomSourceAttributes(map, QStringLiteral("a\"b"), kind, type);
        QCOMPARE(kind->nodeValue(), QStringLiteral("Element"));
        QVERIFY(!type);
        dom::AttributePtr none;
        // Pasted into a quoted XPath string, this text would close it and add a second path that
        // finds id. It must be taken as one plain name, which matches nothing.
        CXmlDom::GetMapDomSourceAttributes(map, QStringLiteral("\"] | //Map[@sourceName=\"id"), none, type);
        QVERIFY(!none);
        CXmlDom::DeleteSourceNamesFromMapDOM(map);
        QVERIFY(!map->xml().contains(QLatin1String("sourceName=\"id\"")));
        // Target names are untouched by the deletion, so the count is still 3.
        QCOMPARE(CXmlDom::GetAllElementsAndAttributesFromMapDom(map, names), 3);
    }

    // The fixed fragments: a skeleton in the old XSL dialect saved nowhere, and a value-of.
    void fixedFragments()
    {
        dom::DocumentPtr out = dom::Document::create();
        // The listing is taken before and after the call, so a file left in the current directory
        // would show up.
        const QStringList before = QDir::current().entryList();
        CXmlDom::CreateTemplateXSL(dom::DocumentPtr(), out);
        QCOMPARE(outline(out->documentElement()),
                 QStringLiteral("xsl:stylesheet[xmlns:xsl=http://www.w3.org/TR/WD-xsl](xsl:template[match=/]"
                                "(HTML(BODY(TABLE[BORDER=2]))))"));
        QCOMPARE(QDir::current().entryList(), before);
        // The output document must exist; a null one raises an exception and is not created.
        dom::DocumentPtr missing;
        QVERIFY_THROWS_EXCEPTION(HVXException, CXmlDom::CreateTemplateXSL(dom::DocumentPtr(), missing));

        const dom::DocumentPtr sheet =
            loaded(QStringLiteral("<xsl:stylesheet xmlns:xsl='x'><xsl:template/></xsl:stylesheet>"));
        // The source node is null, yet the select is written in full, so it does not depend on the
        // source.
        CXmlDom::MapTextToText(dom::NodePtr(), dom::ElementPtr(sheet->documentElement()->firstChild()));
        QCOMPARE(outline(sheet->documentElement()->firstChild()),
                 QStringLiteral("xsl:template(xsl:value-of[select=ROWSET/ROW/ENAME])"));
    }

    // A stylesheet may not write files or reach the network.
    void transformIsLockedDown()
    {
        const QString target = m_folder.filePath(QStringLiteral("written.xml"));
        // The extension element exsl:document writes a file while the stylesheet runs.
        const dom::DocumentPtr sheet = loaded(
            QStringLiteral("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
                           "xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>"
                           "<xsl:template match='/'><exsl:document href='%1'><x/></exsl:document><r/></xsl:template>"
                           "</xsl:stylesheet>")
                .arg(target));
        dom::DocumentPtr result = dom::Document::create();
        QVERIFY_THROWS_EXCEPTION(HVXException, CXmlDom::TransformXmlDOM(loaded(QStringLiteral("<a/>")), sheet, result));
        // Checked besides the exception, since a run could write the file first and fail
        // afterwards.
        QVERIFY(!QFile::exists(target));
        // The function document() loads another document during the run. It has to raise an
        // exception here, not just yield nothing; the address is the local machine, so no other
        // host is contacted.
        const dom::DocumentPtr remote = loaded(QStringLiteral(
            "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template match='/'>"
            "<r><xsl:copy-of select=\"document('http://127.0.0.1:9/x.xml')\"/></r></xsl:template></xsl:stylesheet>"));
        QVERIFY_THROWS_EXCEPTION(HVXException,
                                 CXmlDom::TransformXmlDOM(loaded(QStringLiteral("<a/>")), remote, result));
    }
};

LEXARA_TEST(TestMapDocument);
#include "tst_mapdocument.moc"
