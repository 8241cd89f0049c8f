/*
 * Checks BuildSchemaElement, which takes a menu command id and a parsed document and gives back a
 * new element, or null for an id it does not know. The fixtures are three documents of a root
 * element alone, whose namespace and prefix decide how the built element is written. One table
 * compares the exact XML for chosen ids, a second test tries ids that must give nothing, and the
 * last walks the installed menu model so that its entries and the builder cannot drift apart.
 */
#include "platform/dom/Document.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "views/tree/SchemaElementInserts.h"

#include <QtTest>

namespace {

const QString Xsd = QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>");
const QString Xsl = QStringLiteral("<xsl:stylesheet version=\"1.0\" "
                                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
// The namespace is the default one here, so elements built for this root carry no prefix.
const QString Xdr = QStringLiteral("<Schema xmlns=\"urn:schemas-microsoft-com:xml-data\"/>");

// Ends the program on a bad fixture, since QVERIFY returns without a value and cannot be used in a
// function that returns one.
dom::DocumentPtr parsed(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->loadXML(xml))
        qFatal("fixture does not load: %s", qPrintable(document->parseError().reason));
    return document;
}

} // namespace

class TestSchemaInserts : public QObject
{
    Q_OBJECT

private slots:
    void builds_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("xml");
        QTest::newRow("xsd element: built-in type takes the root prefix")
            << Xsd << 2011 << "<xsd:element name=\"xxxx\" type=\"xsd:string\"/>";
        QTest::newRow("xsd complexType") << Xsd << 2009 << "<xsd:complexType name=\"xxxxType\"/>";
        QTest::newRow("xsd any: empty occurrences left out")
            << Xsd << 2002 << "<xsd:any namespace=\"http://www.w3.org/1999/xhtml\" processContents=\"lax\"/>";
        QTest::newRow("xsd schema") << Xsd << 2023
                                    << "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                       "elementFormDefault=\"qualified\"/>";
        QTest::newRow("xsl if") << Xsl << 2113 << "<xsl:if test=\"enter Boolean expression here\"/>";
        QTest::newRow("xsl variable") << Xsl << 2132
                                      << "<xsl:variable name=\"xxxx\" select=\"enter XPATH query here\"/>";
        QTest::newRow("xsl apply-templates without select") << Xsl << 2101 << "<xsl:apply-templates/>";
        QTest::newRow("xdr element, no prefix")
            << Xdr << 2054 << "<element type=\"xxxx\" minOccurs=\"1\" maxOccurs=\"*\"/>";
        QTest::newRow("xdr group") << Xdr << 2056 << "<group minOccurs=\"1\" maxOccurs=\"*\" order=\"seq\"/>";
    }

    void builds()
    {
        QFETCH(QString, document);
        QFETCH(int, id);
        QFETCH(QString, xml);
        // The parsed document is a temporary released at the end of this statement, yet the
        // element is still read below.
        const dom::ElementPtr element = BuildSchemaElement(id, parsed(document));
        QVERIFY(element);
        QCOMPARE(element->xml(), xml);
    }

    void idsBetweenTheFamiliesBuildNothing()
    {
        // 2030 and 2049, for example, fall between the XSD row 2023 and the XDR row 2054 of the
        // table above.
        for (int id : {1999, 2030, 2049, 2058, 2099, 2135, 3000})
            QVERIFY2(!BuildSchemaElement(id, parsed(Xsd)), qPrintable(QString::number(id)));
    }

    // Every insert the installed menu model offers builds the element its entry names.
    void everyModelInsertBuilds()
    {
        dom::DocumentPtr model = dom::Document::create();
        QVERIFY(model->load(QStringLiteral(LEXARA_DATA_SOURCE "/XmlMenuModel.mnu")));
        // Each name is both the group's element under the model's root and the key to the document
        // its inserts are built for.
        const std::pair<const char *, QString> families[] = {{"XSD", Xsd}, {"XDR", Xdr}, {"XSLT", Xsl}};
        int checked = 0;
        for (const auto &[family, document] : families) {
            const dom::NodePtr group = model->documentElement()->selectSingleNode(QString::fromLatin1(family));
            QVERIFY(group);
            for (dom::NodePtr entry = group->firstChild(); entry; entry = entry->nextSibling()) {
                const dom::ElementPtr element(entry);
                // Nodes that are no elements and entries without an id are passed over; an empty
                // menuID would otherwise convert to 0.
                if (!element || element->getAttribute(QStringLiteral("menuID")).isEmpty())
                    continue;
                const int id = element->getAttribute(QStringLiteral("menuID")).toInt();
                const dom::ElementPtr built = BuildSchemaElement(id, parsed(document));
                QVERIFY2(built, qPrintable(QString::number(id)));
                // The base name has no prefix, so one comparison serves the prefixed XSD and XSLT
                // elements and the unprefixed XDR ones.
                QCOMPARE(built->baseName(), element->getAttribute(QStringLiteral("name")));
                ++checked;
            }
        }
        // Without the total of 73, a model whose entries were all skipped would pass. An insert
        // added to or removed from the model changes its family's number here.
        QCOMPARE(checked, 30 + 8 + 35);
    }
};

LEXARA_TEST(TestSchemaInserts);
#include "tst_schemainserts.moc"
