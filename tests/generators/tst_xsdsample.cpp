#include "tests/generators/GeneratorTestSupport.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/SchemaWalk.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace generatortest;

namespace {

const char *const schemaOpen = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'";
const QString xsdNs = QStringLiteral("xmlns:xs=http://www.w3.org/2001/XMLSchema");

// The order schema of the sample's description: a sequence of item and qty, an id attribute.
const char *const orderBody = "<xs:element name='order'><xs:complexType><xs:sequence>"
                              "<xs:element name='item' type='xs:string' maxOccurs='unbounded'/>"
                              "<xs:element name='qty' type='xs:int'/>"
                              "</xs:sequence><xs:attribute name='id' type='xs:string'/></xs:complexType></xs:element>";

} // namespace

class TestXsdSample : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    IsolatedSettings m_settings;
    int m_count = 0;

    QString schemaFile(const QByteArray &body, const QByteArray &rootAttributes = {})
    {
        return writeFile(m_folder.filePath(QStringLiteral("s%1.xsd").arg(++m_count)),
                         QByteArray(schemaOpen) + ' ' + rootAttributes + '>' + body + "</xs:schema>");
    }

    dom::DocumentPtr sample(const QString &path, bool header = false)
    {
        dom::DocumentPtr out;
        try {
            CXmlDom::GenerateXMLFromXsdUsingSOM(path, out, header);
        } catch (const HVXException &e) {
            qFatal("no sample: %s", qPrintable(e.getMessage()));
        }
        return out;
    }

    QString sampleOutline(const QByteArray &body, const QByteArray &rootAttributes = {})
    {
        return outline(sample(schemaFile(body, rootAttributes))->documentElement());
    }

    // The sample must be an instance of its schema.
    void checkValid(const QString &schemaPath, const dom::DocumentPtr &out)
    {
        if (!haveXmllint())
            return;
        const QString samplePath = writeFile(schemaPath + QStringLiteral(".xml"), out->saveBytes());
        const QString errors = xmllintErrors({QStringLiteral("--schema"), schemaPath, samplePath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors + QString::fromUtf8(out->saveBytes())));
    }

private slots:
    void plainSchema()
    {
        const QString path = schemaFile(orderBody);
        const dom::DocumentPtr out = sample(path, true);
        QCOMPARE(out->firstChild()->nodeName(), QStringLiteral("xml"));
        QCOMPARE(out->firstChild()->nextSibling()->nodeType(), dom::NODE_COMMENT);
        QCOMPARE(
            outline(out->documentElement()),
            QStringLiteral("order[xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance,xsi:noNamespaceSchemaLocation=%1,"
                           "%2,id=enter text here](item('enter text here') qty('0'))")
                .arg(path, xsdNs));
        checkValid(path, out);
    }

    void targetNamespace()
    {
        const QString path = schemaFile(orderBody, "targetNamespace='urn:myschema' xmlns:tns='urn:myschema' "
                                                   "elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        QCOMPARE(outline(out->documentElement()),
                 QStringLiteral("x:order[xmlns:x=urn:myschema,%1,xmlns:tns=urn:myschema,id=enter text here]"
                                "(x:item('enter text here') x:qty('0'))")
                     .arg(xsdNs));
        checkValid(path, out);
    }

    // The schema binds the sample root's own prefix to another namespace: the root keeps its own.
    void rootPrefixKeepsItsNamespace()
    {
        const QString path = schemaFile(orderBody, "targetNamespace='urn:myschema' xmlns:x='urn:other' "
                                                   "elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        QCOMPARE(out->documentElement()->getAttribute(QStringLiteral("xmlns:x")), QStringLiteral("urn:myschema"));
        checkValid(path, out);
    }

    void values_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed") << QByteArray("<xs:attribute name='v' fixed='A'/>") << "A";
        QTest::newRow("default") << QByteArray("<xs:attribute name='v' default='B'/>") << "B";
        QTest::newRow("type placeholder") << QByteArray("<xs:attribute name='v' type='xs:int'/>") << "0";
        QTest::newRow("boolean") << QByteArray("<xs:element name='v' type='xs:boolean'/>") << "True";
        QTest::newRow("decimal") << QByteArray("<xs:element name='v' type='xs:decimal'/>") << "0.0";
        QTest::newRow("positiveInteger") << QByteArray("<xs:element name='v' type='xs:positiveInteger'/>")
                                         << "enter positive number here";
        QTest::newRow("nonPositiveInteger")
            << QByteArray("<xs:element name='v' type='xs:nonPositiveInteger'/>") << "enter negative number here";
        QTest::newRow("IDREFS") << QByteArray("<xs:element name='v' type='xs:IDREFS'/>") << "enter ID here";
        QTest::newRow("token") << QByteArray("<xs:element name='v' type='xs:token'/>") << "enter data here";
        QTest::newRow("byte") << QByteArray("<xs:element name='v' type='xs:byte'/>") << "enter text here";
        QTest::newRow("no type") << QByteArray("<xs:element name='v'/>") << "enter text here";
        QTest::newRow("simple content") << QByteArray(
            "<xs:element name='v'><xs:complexType><xs:simpleContent>"
            "<xs:extension base='xs:int'/></xs:simpleContent></xs:complexType>"
            "</xs:element>") << "enter text here";
        QTest::newRow("named simple type") << QByteArray("<xs:element name='v' type='small'/>") << "0";
        QTest::newRow("restriction of a restriction") << QByteArray("<xs:element name='v' type='smaller'/>") << "0";
        QTest::newRow("anonymous simple type") << QByteArray(
            "<xs:element name='v'><xs:simpleType><xs:restriction base='xs:float'/></xs:simpleType></xs:element>")
                                               << "0.0";
        QTest::newRow("union joins its members") << QByteArray("<xs:element name='v' type='both'/>") << "0True";
    }
    void values()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QString, expected);
        const bool isAttribute = declaration.startsWith("<xs:attribute");
        const QByteArray body = "<xs:simpleType name='small'><xs:restriction base='xs:int'/></xs:simpleType>"
                                "<xs:simpleType name='smaller'><xs:restriction base='small'/></xs:simpleType>"
                                "<xs:simpleType name='both'><xs:union memberTypes='xs:int xs:boolean'/></xs:simpleType>"
                                "<xs:element name='r'><xs:complexType>"
                                + (isAttribute ? "<xs:sequence><xs:element name='x'/></xs:sequence>" + declaration
                                               : "<xs:sequence>" + declaration + "</xs:sequence>")
                                + "</xs:complexType></xs:element>";
        const dom::ElementPtr root = sample(schemaFile(body))->documentElement();
        const QString value =
            isAttribute ? root->getAttribute(QStringLiteral("v")) : dom::ElementPtr(root->firstChild())->text();
        QCOMPARE(value, expected);
    }

    void dateAndTimePlaceholders()
    {
        const dom::ElementPtr root =
            sample(schemaFile("<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='d' type='xs:date'/>"
                              "<xs:element name='dt' type='xs:dateTime'/><xs:element name='t' type='xs:time'/>"
                              "</xs:sequence></xs:complexType></xs:element>"))
                ->documentElement();
        const QStringList texts = {root->childNodes()->item(0)->text(), root->childNodes()->item(1)->text(),
                                   root->childNodes()->item(2)->text()};
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(texts[0]).hasMatch(),
                 qPrintable(texts[0]));
        QVERIFY(texts[1].contains(QLatin1Char(' ')));
        QVERIFY(!texts[2].isEmpty());
    }

    // Recursion through one or more levels is cut where a name comes back; the repeated element
    // is written empty.
    void recursiveSchemasEnd_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("node in node") << QByteArray(
            "<xs:complexType name='N'><xs:sequence><xs:element name='node' type='N' minOccurs='0'/>"
            "</xs:sequence></xs:complexType><xs:element name='node' type='N'/>")
                                      << "node[%1](node)";
        QTest::newRow("a in b in a") << QByteArray(
            "<xs:complexType name='A'><xs:sequence><xs:element name='b' type='B'/></xs:sequence>"
            "</xs:complexType><xs:complexType name='B'><xs:sequence><xs:element name='a' type='A' "
            "minOccurs='0'/></xs:sequence></xs:complexType><xs:element name='a' type='A'/>")
                                     << "a[%1](b(a))";
    }
    void recursiveSchemasEnd()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const QString path = schemaFile(body);
        const dom::DocumentPtr out = sample(path);
        out->documentElement()->removeAttribute(QStringLiteral("xmlns:xsi"));
        out->documentElement()->removeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"));
        QCOMPARE(outline(out->documentElement()), expected.arg(xsdNs));
    }

    // Choices: inside the document element the first alternative only; inside another element
    // each alternative in its own copy of that element.
    void choices()
    {
        const dom::ElementPtr root =
            sample(schemaFile("<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='shape'>"
                              "<xs:complexType><xs:choice><xs:element name='a'/><xs:element name='b'/></xs:choice>"
                              "<xs:attribute name='k' fixed='1'/></xs:complexType></xs:element>"
                              "</xs:sequence></xs:complexType></xs:element>"
                              "<xs:element name='top'><xs:complexType><xs:choice><xs:element name='a'/>"
                              "<xs:element name='b'/></xs:choice></xs:complexType></xs:element>"))
                ->documentElement();
        QCOMPARE(childNames(root), QStringList({"shape", "shape", "shape", "top", "top", "top"}));
        QCOMPARE(outline(root->childNodes()->item(0)), QStringLiteral("shape[k=1]"));
        QCOMPARE(outline(root->childNodes()->item(1)), QStringLiteral("shape(a('enter text here'))"));
        QCOMPARE(outline(root->childNodes()->item(2)), QStringLiteral("shape(b('enter text here'))"));

        const dom::ElementPtr top =
            sample(schemaFile("<xs:element name='top'><xs:complexType><xs:choice><xs:element name='a'/>"
                              "<xs:element name='b'/></xs:choice></xs:complexType></xs:element>"))
                ->documentElement();
        QCOMPARE(childNames(top), QStringList{"a"});
    }

    // Root candidates: complex element-only types no content model refers to, also when the
    // reference is prefixed; every further candidate goes last into the document element.
    void rootCandidates()
    {
        const QString path =
            schemaFile("<xs:element name='A'><xs:complexType><xs:sequence><xs:element ref='t:item'/>"
                       "</xs:sequence></xs:complexType></xs:element>"
                       "<xs:element name='item'><xs:complexType><xs:sequence>"
                       "<xs:element name='x' type='xs:int'/></xs:sequence></xs:complexType></xs:element>"
                       "<xs:element name='mixed'><xs:complexType mixed='true'><xs:sequence>"
                       "<xs:element name='m'/></xs:sequence></xs:complexType></xs:element>"
                       "<xs:element name='B'><xs:complexType><xs:sequence><xs:element name='y' "
                       "type='xs:int'/></xs:sequence></xs:complexType></xs:element>",
                       "targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        QCOMPARE(childNames(out->documentElement()), QStringList({"x:item", "x:B"}));
        QCOMPARE(outline(out->documentElement()->lastChild()), QStringLiteral("x:B[xmlns:xs=http://www.w3.org/2001/"
                                                                              "XMLSchema,xmlns:t=urn:t](x:y('0'))"));
    }

    // A document passed in keeps its root and receives the candidates, with no prologue.
    void outputPassedIn()
    {
        dom::DocumentPtr out = loaded(QStringLiteral("<held/>"));
        QCOMPARE(CXmlDom::GenerateXMLFromXsdUsingSOM(schemaFile(orderBody), out, true), 0L);
        QCOMPARE(out->childNodes()->length(), 1L);
        QCOMPARE(childNames(out->documentElement()), QStringList{"order"});
        QCOMPARE(childNames(out->documentElement()->firstChild()), QStringList({"item", "qty"}));
    }

    // Includes, extension with the base's attributes first, attribute groups, references with
    // their own occurrences, wildcards left out: the sample fits its schema.
    void modelFeaturesValidate()
    {
        writeFile(m_folder.filePath(QStringLiteral("part.xsd")),
                  QByteArray(schemaOpen)
                      + " targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'>"
                        "<xs:complexType name='base'><xs:sequence><xs:element name='b' type='xs:int'/></xs:sequence>"
                        "<xs:attribute name='ba' type='xs:string'/></xs:complexType>"
                        "<xs:attributeGroup name='g'><xs:attribute name='g1' type='xs:int'/></xs:attributeGroup>"
                        "</xs:schema>");
        const QString path = schemaFile(
            "<xs:include schemaLocation='part.xsd'/>"
            "<xs:element name='leaf' type='xs:string'/>"
            "<xs:element name='doc'><xs:complexType><xs:complexContent><xs:extension base='t:base'><xs:sequence>"
            "<xs:element ref='t:leaf' minOccurs='0' maxOccurs='3'/><xs:any namespace='##other' minOccurs='0'/>"
            "<xs:group ref='t:more'/></xs:sequence><xs:attribute name='own' type='xs:string'/>"
            "<xs:attributeGroup ref='t:g'/></xs:extension></xs:complexContent></xs:complexType></xs:element>"
            "<xs:group name='more'><xs:sequence><xs:element name='m' type='xs:decimal'/></xs:sequence></xs:group>",
            "targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        const dom::ElementPtr root = out->documentElement();
        QCOMPARE(childNames(root), QStringList({"x:b", "x:leaf", "x:m"}));
        QStringList own = attributesOf(root).filter(QRegularExpression(QStringLiteral("^(ba|own|g1)=")));
        QCOMPARE(own, QStringList({"ba=enter text here", "own=enter text here", "g1=0"}));
        checkValid(path, out);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "s.xml" << QByteArray(orderBody)
                                   << "Invalid extension for Schema file (expecting filename.XSD)";
        QTest::newRow("only simple elements") << "simple.xsd" << QByteArray("<xs:element name='a' type='xs:int'/>")
                                              << "Error: Schema has no valid Root element";
        QTest::newRow("only mixed content")
            << "mixed.xsd"
            << QByteArray("<xs:element name='a'><xs:complexType mixed='true'><xs:sequence><xs:element name='b'/>"
                          "</xs:sequence></xs:complexType></xs:element>")
            << "Error: Schema has no valid Root element";
        QTest::newRow("does not compile")
            << "bad.xsd" << QByteArray("<xs:element name='a' type='missing'/>") << "missing";
        QTest::newRow("remote import") << "remote.xsd"
                                       << QByteArray(
                                              "<xs:import namespace='urn:r' schemaLocation='http://127.0.0.1:9/r.xsd'/>"
                                              "<xs:element name='a'/>")
                                       << "refused to fetch http://127.0.0.1:9/r.xsd";
        QTest::newRow("explodes") << "wide.xsd" << [] {
            // Twenty levels of two children of the next type: a million elements.
            QByteArray body = "<xs:element name='r' type='T0'/>";
            for (int i = 0; i < 20; ++i)
                body += QStringLiteral("<xs:complexType name='T%1'><xs:sequence><xs:element name='a%1' type='T%2'/>"
                                       "<xs:element name='b%1' type='T%2'/></xs:sequence></xs:complexType>")
                            .arg(i)
                            .arg(i + 1)
                            .toUtf8();
            return body
                   + "<xs:complexType name='T20'><xs:sequence><xs:element name='z'/></xs:sequence></xs:complexType>";
        }() << QStringLiteral("more than %1 elements").arg(SchemaWalk::ElementLimit);
    }
    void failures()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const QString path =
            writeFile(m_folder.filePath(fileName), QByteArray(schemaOpen) + '>' + text + "</xs:schema>");
        dom::DocumentPtr out;
        try {
            CXmlDom::GenerateXMLFromXsdUsingSOM(path, out, true);
            QFAIL("generated");
        } catch (const HVXException &e) {
            QVERIFY2(e.getMessage().contains(expected), qPrintable(e.getMessage()));
        }
        if (fileName.endsWith(QLatin1String(".xml")))
            QVERIFY(!out);
    }

    // Public schemas: the sample's structure fits (placeholder values, such as an ID with blanks,
    // may be refused); a schema whose every element is referenced has no root candidate.
    void publicSchemas()
    {
        const QString personal = QStringLiteral("/usr/share/doc/libxerces-c-dev/examples/data/personal.xsd");
        if (QFile::exists(personal)) {
            const dom::DocumentPtr out = sample(personal);
            QCOMPARE(outline(out->documentElement()->firstChild()).section(QLatin1Char('('), 0, 0),
                     QStringLiteral("person[id=enter ID here,note=enter text here,contr=false,salary=0]"));
            if (haveXmllint()) {
                const QString samplePath =
                    writeFile(m_folder.filePath(QStringLiteral("personal.xml")), out->saveBytes());
                const QStringList complaints = xmllintErrors({QStringLiteral("--schema"), personal, samplePath})
                                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                                   .filter(QStringLiteral("validity error"));
                for (const QString &complaint : complaints) {
                    for (const char *structural : {"not expected", "Missing child", "is not allowed"})
                        QVERIFY2(!complaint.contains(QLatin1String(structural)), qPrintable(complaint));
                }
            }
        }
        const QString docbook = QStringLiteral("/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd");
        if (!QFile::exists(docbook))
            QSKIP("docbook5-xml is not installed");
        dom::DocumentPtr out;
        try {
            CXmlDom::GenerateXMLFromXsdUsingSOM(docbook, out, false);
            QFAIL("every DocBook element is referenced by another");
        } catch (const HVXException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Error: Schema has no valid Root element"));
        }
    }
};

LEXARA_TEST(TestXsdSample);
#include "tst_xsdsample.moc"
