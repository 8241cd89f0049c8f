/*
 * Checks conventions shared by the XSD, XDR and DTD generators of CXmlDom: which nodes open a new
 * output, which namespace declarations of a source root reach the schema root, and how failures
 * are reported. Slots ending in _data fill a table, and Qt Test runs the slot of the matching name
 * once for each row. The error test picks a generator by number and compares the message of the
 * exception it raises.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"

#include <QtTest>

using namespace inference;

class TestGeneratorConventions : public QObject
{
    Q_OBJECT

private slots:
    // A new output starts with the declaration, then the comment only when asked, then the root.
    void outputPrologue_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("xdr");
        QTest::newRow("schema root, header") << true << false;
        QTest::newRow("schema root, no header") << false << false;
        QTest::newRow("XDR, header") << true << true;
        QTest::newRow("XDR, no header") << false << true;
    }

    void outputPrologue()
    {
        QFETCH(bool, header);
        QFETCH(bool, xdr);
        dom::DocumentPtr out;
        if (xdr) {
            dom::DocumentPtr source = loaded("<a/>");
            // The output goes in null, and the generator is expected to answer 1 after creating
            // it.
            QCOMPARE(CXmlDom::GenerateXDRSchema(source, out, header), 1L);
        } else {
            dom::ElementPtr root;
            CXmlDom::CreateXSDDocumentRoot(out, "a", root, header);
            QCOMPARE(root, out->documentElement());
        }
        QStringList kinds;
        // The walk covers the document's own children, because the declaration and the comment
        // stand beside the root, not below it.
        for (dom::NodePtr child = out->firstChild(); child; child = child->nextSibling())
            kinds << child->nodeName();
        const QString root = xdr ? "Schema" : "xsd:schema";
        QCOMPARE(kinds, header ? QStringList({"xml", "#comment", root}) : QStringList({"xml", root}));
        // A mismatch above has already left the slot, so with a header the second node exists and
        // is the comment.
        if (header)
            QVERIFY(QRegularExpression("^ Generated \\S.* by Halvery XML Tools.* $")
                        .match(out->firstChild()->nextSibling()->nodeValue())
                        .hasMatch());
    }

    void schemaRoot()
    {
        dom::DocumentPtr out;
        dom::ElementPtr root;
        CXmlDom::CreateXSDDocumentRoot(out, "a", root, false);
        QCOMPARE(outline(root), QString("xsd:schema[elementFormDefault=qualified,"
                                        "xmlns:xsd=http://www.w3.org/2001/XMLSchema]"));
    }

    void namespaceCopy_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        const QString schema = "xsd:schema[elementFormDefault=qualified,";
        const QString xsd = "xmlns:xsd=http://www.w3.org/2001/XMLSchema";
        // The root's prefix p stands for urn:a, so that URI becomes targetNamespace, while p and q
        // are both copied.
        QTest::newRow("own prefix becomes the target namespace")
            << "<p:order xmlns:p='urn:a' xmlns:q='urn:b'/>"
            << schema + "targetNamespace=urn:a,xmlns:p=urn:a,xmlns:q=urn:b," + xsd + "]";
        // Without a prefix on the root there is no targetNamespace, and the default declaration
        // itself is not copied either.
        QTest::newRow("default namespace adds nothing") << "<order xmlns='urn:a'/>" << schema + xsd + "]";
        // The schema's own element names depend on xsd, so the source's binding to urn:other must
        // not replace it; q is still copied.
        QTest::newRow("the schema keeps its xsd")
            << "<xsd:order xmlns:xsd='urn:other' xmlns:q='urn:b'/>" << schema + "xmlns:q=urn:b," + xsd + "]";
        QTest::newRow("the schema namespace under another prefix is left")
            << "<order xmlns:xs='http://www.w3.org/2001/XMLSchema'/>" << schema + xsd + "]";
        QTest::newRow("unprefixed root takes no target namespace")
            << "<order xmlns:q='urn:b'/>" << schema + "xmlns:q=urn:b," + xsd + "]";
    }

    void namespaceCopy()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        dom::DocumentPtr out;
        dom::ElementPtr root;
        CXmlDom::CreateXSDDocumentRoot(out, "order", root, false);
        QCOMPARE(CXmlDom::AddNamespacesFromSourceToTarget(loaded(source)->documentElement(), root), 0L);
        QCOMPARE(outline(root), expected);
    }

    void existingTargetNamespaceStays()
    {
        // The prefixed root p:o would set targetNamespace to urn:a, as in the first row of
        // namespaceCopy, but a value already present wins.
        const dom::ElementPtr target = loaded("<t targetNamespace='urn:mine'/>")->documentElement();
        CXmlDom::AddNamespacesFromSourceToTarget(loaded("<p:o xmlns:p='urn:a'/>")->documentElement(), target);
        QCOMPARE(target->getAttribute("targetNamespace"), QString("urn:mine"));
        // A null source is accepted and answered with 0.
        QCOMPARE(CXmlDom::AddNamespacesFromSourceToTarget(nullptr, target), 0L);
    }

    // Every failure leaves as HVXException; a message raised deep inside arrives word for word.
    void errors_data()
    {
        // 0 is XSD with a null output, 1 is XSD with an output passed in, 2 is XDR, 3 is DTD with
        // a null description and 4 is DTD with a description that has a root.
        QTest::addColumn<int>("generator");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        const QString generic = "Halvery Util Component Error...";
        const QString noRoot = "Error: XML document does not have a root element.";
        QTest::newRow("XSD, no source") << 0 << "" << generic;
        QTest::newRow("XSD, no root") << 0 << "-" << noRoot;
        QTest::newRow("XSD, output passed in") << 1 << "<a/>" << generic;
        QTest::newRow("XDR, no source") << 2 << "" << generic;
        QTest::newRow("XDR, no root") << 2 << "-" << generic;
        QTest::newRow("DTD, no source") << 3 << "" << "Invalid XML Document";
        QTest::newRow("DTD, no root, from the nested inference") << 3 << "-" << noRoot;
        QTest::newRow("DTD, description with a root already") << 4 << "<a/>" << "";
    }

    void errors()
    {
        QFETCH(int, generator);
        QFETCH(QString, source);
        QFETCH(QString, message);
        // An empty source leaves doc null, a dash gives a document without a root, and other text
        // is parsed.
        dom::DocumentPtr doc;
        if (source == "-")
            doc = dom::Document::create();
        else if (!source.isEmpty())
            doc = loaded(source);
        dom::DocumentPtr out;
        // Marks the string, so that a DTD run which fails after writing to it is caught by the
        // last check.
        QString dtd = "kept";
        if (generator == 1 || generator == 4)
            out = loaded("<DTDDOM/>");
        const QString raised = failureOf([&] {
            if (generator <= 1)
                CXmlDom::GenerateXSDSchema(doc, out, true);
            else if (generator == 2)
                CXmlDom::GenerateXDRSchema(doc, out, true);
            else
                CXmlDom::GenerateDTDFromXMLUsingSOM(doc, out, dtd, QString(), true);
        });
        // A null string stands for no failure, which differs from a failure whose text is empty.
        QVERIFY(!raised.isNull());
        // A row without a message asks only that something was raised.
        if (!message.isEmpty())
            QCOMPARE(raised, message);
        QCOMPARE(dtd, QString("kept"));
    }
};

// The class is declared in a source file, so its moc output has to be included after it.
LEXARA_TEST(TestGeneratorConventions);
#include "tst_generatorconventions.moc"
