/*
 * Tests that pin down how HVXmlDom attaches schemas, recognises a schema document, reads the
 * root's namespace, lists external entity files and validates through a copy. Documents come from
 * fixture files through loaded() or from literal text through parsed(). Both helpers return the
 * document even when loading fails and only print the parse error, so a missing fixture shows as a
 * warning followed by a failing check. The checks cover return values, arguments changed by the
 * call and the type of exception raised.
 */
#include "tests/support/TestPaths.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/validation/") + name;
}

dom::DocumentPtr loaded(const QString &name)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    // Validation on parse is off so that the deliberately invalid fixtures still load and the
    // verdict is left to the call under test.
    doc->setValidateOnParse(false);
    if (!doc->load(fixture(name)))
        qWarning() << doc->parseError().reason;
    return doc;
}

dom::DocumentPtr parsed(const QString &text)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    if (!doc->loadXML(text))
        qWarning() << doc->parseError().reason;
    return doc;
}

} // namespace

class TestXmlDomValidate : public QObject
{
    Q_OBJECT

private slots:
    void validateUsingSchemaAttachesTheSchema_data()
    {
        QTest::addColumn<QString>("namespaceURI");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("invalid");
        QTest::addColumn<QString>("keyAfterwards");
        // The key is an in-out argument: passed in empty, it must come back as urn:myschema. The
        // other two rows expect the key they passed in to be unchanged.
        QTest::newRow("empty namespace") << "" << "book.xsd" << "book-plain.xml" << "book-plain-invalid.xml"
                                         << "urn:myschema";
        QTest::newRow("target namespace") << "urn:lexara:orders" << "schemas/order.xsd" << "order-hint.xml"
                                          << "order-hint-invalid.xml" << "urn:lexara:orders";
        QTest::newRow("XDR") << "x-schema:library.xdr" << "library.xdr" << "xdr-valid.xml" << "xdr-invalid.xml"
                             << "x-schema:library.xdr";
    }

    // The caller validates afterwards: the schema must be what decides.
    void validateUsingSchemaAttachesTheSchema()
    {
        QFETCH(QString, namespaceURI);
        QFETCH(QString, schema);
        QFETCH(QString, valid);
        QFETCH(QString, invalid);
        dom::DocumentPtr schemaDoc = loaded(schema);
        // Each schema meets a matching and a non-matching document; a schema that was attached but
        // ignored would be caught by the second one.
        for (const QString &name : {valid, invalid}) {
            dom::DocumentPtr doc = loaded(name);
            doc->setResolveExternals(false); // only the attached schema counts
            // A new copy for each pass, because the call may rewrite the key and the second
            // document must start from the row's own value.
            QString key = namespaceURI;
            QCOMPARE(HVXmlDom::validateUsingSchema(doc, key, schemaDoc), 0L);
            QTEST(key, "keyAfterwards");
            // Looked up under the key as the call left it, so in the first row this asks for
            // urn:myschema and not for the empty string.
            QCOMPARE(doc->schemas()->get(key), schemaDoc);
            QCOMPARE(doc->validate().errorCode == 0, name == valid);
        }
    }

    void validateUsingSchemaRaisesForARejectedSchema()
    {
        dom::DocumentPtr doc = loaded(QStringLiteral("book-plain.xml"));
        dom::DocumentPtr broken = loaded(QStringLiteral("broken.xsd"));
        QString key;
        try {
            HVXmlDom::validateUsingSchema(doc, key, broken);
            QFAIL("no exception");
        } catch (const HVXException &e) {
            // The exception text must carry both the error source heading and the name of the type
            // that made the schema fail.
            QVERIFY(e.getMessage().startsWith(QStringLiteral("\n\tError source:")));
            QVERIFY(e.getMessage().contains(QStringLiteral("noSuchType")));
        }
        // A rejected schema must leave the document without any schema collection, as it was
        // before the call.
        QVERIFY(!doc->schemas());
        dom::DocumentPtr none;
        QVERIFY_THROWS_EXCEPTION(HVXException, HVXmlDom::validateUsingSchema(none, key, broken));
    }

    void isDocXSDSchema_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        // The rows fix that only the root's full name decides, with case and prefix counted and
        // the namespace ignored: Schema gives 1 with or without a namespace, while schema,
        // xsd:schema and x:Schema give 0.
        QTest::newRow("Schema") << "<Schema/>" << 1;
        QTest::newRow("XDR Schema") << "<Schema xmlns='urn:schemas-microsoft-com:xml-data'/>" << 1;
        QTest::newRow("schema") << "<schema/>" << 0;
        QTest::newRow("xsd:schema") << "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema'/>" << 0;
        QTest::newRow("x:Schema") << "<x:Schema xmlns:x='urn:x'/>" << 0;
    }

    void isDocXSDSchema()
    {
        QFETCH(QString, text);
        QTEST(HVXmlDom::IsDocXSDSchema(parsed(text)), "answer");
    }

    void isDocXSDSchemaLetsTheComErrorPass()
    {
        // A document without a root element raises dom::ComError here, where the null documents in
        // other tests raise HVXException.
        dom::DocumentPtr empty;
        HVXmlDom::CreateDOMDocument(empty);
        QVERIFY_THROWS_EXCEPTION(dom::ComError, HVXmlDom::IsDocXSDSchema(empty));
    }

    void getSchemaName()
    {
        // The starting text tells an untouched name from a cleared one: a document without a root
        // leaves it alone, a root without a namespace empties it.
        QString name = QStringLiteral("before");
        dom::DocumentPtr empty;
        HVXmlDom::CreateDOMDocument(empty);
        QCOMPARE(HVXmlDom::getSchemaName(empty, name), 0L);
        QCOMPARE(name, QStringLiteral("before"));
        HVXmlDom::getSchemaName(parsed(QStringLiteral("<p:r xmlns:p='urn:p'/>")), name);
        QCOMPARE(name, QStringLiteral("urn:p"));
        HVXmlDom::getSchemaName(parsed(QStringLiteral("<r/>")), name);
        QCOMPARE(name, QString());
    }

    // Internal subset first, then the external one; internal and parameter entities skipped.
    void getEntityFiles()
    {
        // The list starts with an entry to show that found files are appended and earlier ones
        // kept.
        QStringList files{QStringLiteral("earlier.xml")};
        QCOMPARE(HVXmlDom::GetEntityFiles(loaded(QStringLiteral("entities.xml")), files), 0L);
        QCOMPARE(files, QStringList({"earlier.xml", "chapter1.xml", "sub/chapter2.xml", "chapter3.xml"}));
        // A document without entities adds nothing, so the count stays at the one earlier entry
        // plus three found files.
        HVXmlDom::GetEntityFiles(parsed(QStringLiteral("<r/>")), files);
        QCOMPARE(files.size(), 4);
        dom::DocumentPtr none;
        QVERIFY_THROWS_EXCEPTION(HVXException, HVXmlDom::GetEntityFiles(none, files));
    }

    void validateByCopy()
    {
        // Success returns -1. Both positions must still be -1 after the failing call too, since
        // the line number is reported only in the exception's message.
        int line = -1;
        int linePos = -1;
        dom::DocumentPtr copy;
        QCOMPARE(HVXmlDom::ValidateByCopy(loaded(QStringLiteral("dtd-valid.xml")), line, linePos, copy), -1);
        QCOMPARE(copy->documentElement()->nodeName(), QStringLiteral("note"));
        try {
            HVXmlDom::ValidateByCopy(loaded(QStringLiteral("dtd-invalid.xml")), line, linePos, copy);
            QFAIL("no exception");
        } catch (const HVXException &e) {
            QVERIFY(e.getMessage().startsWith(QStringLiteral("Error in XML data:\n\nLine No. = ")));
        }
        QCOMPARE(line, -1);
        QCOMPARE(linePos, -1);
    }

    void addDocTypeRaises()
    {
        QVERIFY_THROWS_EXCEPTION(HVXException,
                                 HVXmlDom::AddDOCType(parsed(QStringLiteral("<r/>")), QStringLiteral("r")));
    }
};

LEXARA_TEST(TestXmlDomValidate);
#include "tst_xmldomvalidate.moc"
