/*
 * Drives the HVXmlDom calls that handle whole documents: creating, loading, validating, saving,
 * and turning one into bytes and back. Fixture files go in by path, and the results are checked
 * through the returned status, the line and position outputs, the message and the document itself.
 * Line and position start at -1 in these tests, so a value still at -1 shows that no error was
 * reported. The calls differ in how they fail: some return a status, some fill the outputs, and
 * others raise HVXException or dom::ComError. Expected messages are built from the document's own
 * parseError, so they must be read before that document loads anything else.
 */
#include "tests/support/TestPaths.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const char *name)
{
    // LEXARA_TEST_DATA has to be a string literal, because it is joined to "/dom/" at compile
    // time.
    return QStringLiteral(LEXARA_TEST_DATA "/dom/") + QLatin1String(name);
}

// Builds the expected text from the same error record that the code under test reads, so a test
// does not depend on the parser's wording of the reason.
QString composed(const dom::ParseError &error)
{
    // The reason is filled in last. Were it inserted earlier, a "%2" inside the parser's text
    // would be taken for a placeholder by the next arg call.
    return QStringLiteral("Error in XML data:\n\nLine No. = %1\nPosition = %2\n%3")
        .arg(error.line)
        .arg(error.linepos)
        .arg(error.reason);
}

// Gives tests a document whose content may break its DTD. Validation has to be off before load,
// since a validating load rejects such a file.
dom::DocumentPtr loadedWithoutValidation(const QString &path)
{
    dom::DocumentPtr doc = dom::Document::create();
    doc->setValidateOnParse(false);
    // A failed load is only logged here; the caller still gets the document and its own checks
    // have to notice.
    if (!doc->load(path))
        qWarning() << doc->parseError().reason;
    return doc;
}

} // namespace

class TestXmlDom : public QObject
{
    Q_OBJECT

private slots:
    void createdDocumentSelectsWithXPath()
    {
        dom::DocumentPtr doc;
        // The pointer goes in null and is filled by the call, which the next check relies on when
        // it reads a property through it.
        QCOMPARE(HVXmlDom::CreateDOMDocument(doc), S_OK);
        QCOMPARE(doc->getProperty(QStringLiteral("SelectionLanguage")).toString(), QStringLiteral("XPath"));
        dom::SchemaCachePtr schemas;
        QCOMPARE(HVXmlDom::CreateDOMSchema(schemas), S_OK);
        QVERIFY(schemas);
        QCOMPARE(HVXmlDom::XMLDummySecurity(doc), S_OK);
    }

    void loadDocumentSync_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("expectedLine");
        // Success leaves the line output alone, so the expected value is the -1 the test put
        // there.
        QTest::newRow("well-formed") << fixture("namespaces.xml") << true << -1;
        // A file that cannot be opened has no text position, yet its line is 0 and not -1. Callers
        // can therefore tell failure from success by the line alone.
        QTest::newRow("missing file") << fixture("no-such-file.xml") << false << 0;
        QTest::newRow("malformed") << fixture("truncated.xml") << false << 4;
        // This file is well-formed, so its failure shows that a document from CreateDOMDocument
        // validates while loading.
        QTest::newRow("breaks its DTD") << fixture("invalid-dtd.xml") << false << 7;
    }

    void loadDocumentSync()
    {
        QFETCH(QString, file);
        QFETCH(bool, loads);
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        // Gives the document old content, so the hasChildNodes check below also proves that a
        // failed load empties it.
        doc->appendChild(doc->createElement(QStringLiteral("previous")));
        int line = -1;
        int linePos = -1;
        QString message = QStringLiteral("untouched");
        // The status counts as success even in the failing rows. The parse failure is carried by
        // the outputs and by HasParseErrors.
        QVERIFY(SUCCEEDED(HVXmlDom::LoadDocumentSync(doc, file, line, linePos, message)));
        QTEST(line, "expectedLine");
        QCOMPARE(doc->hasChildNodes(), loads);
        QCOMPARE(HVXmlDom::HasParseErrors(doc), !loads);
        if (loads) {
            QCOMPARE(linePos, -1);
            QCOMPARE(message, QStringLiteral("untouched"));
        } else {
            QVERIFY(linePos >= 0);
            QCOMPARE(message, composed(doc->parseError()));
        }
    }

    void missingFileIsTheObjectNotFoundCode()
    {
        dom::DocumentPtr doc = dom::Document::create();
        doc->load(fixture("no-such-file.xml"));
        QVERIFY(HVXmlDom::IsExternalFileRefMissingError(doc->parseError().errorCode));
        QVERIFY(!HVXmlDom::IsExternalFileRefMissingError(E_FAIL));
    }

    void loadRaisesTheComposedMessage()
    {
        dom::DocumentPtr doc;
        // Load accepts a null pointer and supplies the document itself; the next line already uses
        // it.
        QCOMPARE(HVXmlDom::Load(doc, fixture("mixed.xml")), S_OK);
        QCOMPARE(doc->documentElement()->nodeName(), QStringLiteral("doc"));
        try {
            HVXmlDom::Load(doc, fixture("truncated.xml"));
            QFAIL("no exception");
        } catch (const HVXException &e) {
            // The exception leaves doc usable, with parseError still describing the failed load.
            QCOMPARE(e.getMessage(), composed(doc->parseError()));
            QVERIFY(e.getMessage().startsWith(QStringLiteral("Error in XML data:\n\nLine No. = 4\nPosition = ")));
        }
        // The content of mixed.xml, loaded successfully before, is gone after the failed second
        // load.
        QVERIFY(!doc->hasChildNodes());
    }

    void loadXMLString()
    {
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        int line = -1;
        int linePos = -1;
        // Success is the number 1 here, not S_OK, so this result must not be tested like a status
        // code.
        QCOMPARE(HVXmlDom::LoadXMLString(doc, QStringLiteral("<r/>"), line, linePos), 1);
        QCOMPARE(line, -1);
        try {
            HVXmlDom::LoadXMLString(doc, QStringLiteral("<r>\n<a></r>"), line, linePos);
            QFAIL("no exception");
        } catch (const HVXException &e) {
            QCOMPARE(line, 2);
            QVERIFY(linePos > 0);
            QCOMPARE(e.getMessage(), composed(doc->parseError()));
        }
        dom::DocumentPtr none;
        // A null document is a different kind of failure: it surfaces as ComError, which a handler
        // for HVXException alone would not be written for.
        QVERIFY_THROWS_EXCEPTION(dom::ComError, HVXmlDom::LoadXMLString(none, QStringLiteral("<r/>"), line, linePos));
    }

    void reportErrorComposesFromLineZero()
    {
        dom::ParseError error;
        error.errorCode = E_FAIL;
        error.reason = QStringLiteral("reason");
        int line = -1;
        int linePos = -1;
        QString message;
        QCOMPARE(HVXmlDom::ReportError(error, line, linePos, message), E_FAIL);
        QCOMPARE(message, QStringLiteral("Error in XML data:\n\nLine No. = 0\nPosition = 0\nreason"));
        error.line = -1;
        message.clear();
        HVXmlDom::ReportError(error, line, linePos, message);
        QVERIFY(message.isEmpty());
    }

    void releaseDOM()
    {
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        // The result tells whether there was anything to release: 0 for an empty document, 1 when
        // children were removed.
        QCOMPARE(HVXmlDom::releaseDOM(doc), 0);
        QVERIFY(doc->loadXML(QStringLiteral("<?xml version=\"1.0\"?><!-- c --><r/>")));
        // The XML declaration counts as a child node, so declaration, comment and root element
        // make 3.
        QCOMPARE(doc->childNodes()->length(), 3L);
        QCOMPARE(HVXmlDom::releaseDOM(doc), 1);
        QVERIFY(!doc->hasChildNodes());
    }

    void validateByPersistAndLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("expectedLine");
        // Here the violation comes back through the line output, with no exception for the test to
        // catch.
        QTest::newRow("breaks its DTD") << fixture("invalid-dtd.xml") << 7;
        // The image resolves its relative DTD against the document's own place.
        QTest::newRow("relative external DTD") << fixture("local-dtd.xml") << -1;
        QTest::newRow("no grammar") << fixture("mixed.xml") << -1;
    }

    void validateByPersistAndLoad()
    {
        QFETCH(QString, file);
        dom::DocumentPtr doc = loadedWithoutValidation(file);
        const QString before = doc->xml();
        int line = -1;
        int linePos = -1;
        HVXmlDom::ValidateByPersistAndLoad(doc, line, linePos);
        QTEST(line, "expectedLine");
        // Validation must not alter the document it checks, whether or not the check succeeds.
        QCOMPARE(doc->xml(), before);
    }

    void memoryImageRoundTrip()
    {
        dom::DocumentPtr doc = loadedWithoutValidation(fixture("latin1.xml"));
        unsigned char *block = nullptr;
        unsigned long length = 0;
        // The call allocates the block and hands it to the caller, who frees it with delete[] at
        // the end of this test.
        QCOMPARE(HVXmlDom::PersistInMemory(doc, &block, &length), S_OK);
        const QByteArray image(reinterpret_cast<const char *>(block), qsizetype(length));
        QCOMPARE(image, doc->saveBytes());
        dom::DocumentPtr copy = dom::Document::create();
        int line = -1;
        int linePos = -1;
        QCOMPARE(HVXmlDom::LoadInMemory(copy, block, length, line, linePos), S_OK);
        QCOMPARE(copy->xml(), doc->xml());
        // Half of the image ends inside the markup, so it cannot parse. This failure is a returned
        // status plus a line, not an exception.
        QVERIFY(FAILED(HVXmlDom::LoadInMemory(copy, block, length / 2, line, linePos)));
        QVERIFY(line >= 0);
        delete[] block;
    }

    void saveFailuresAreReported()
    {
        QTemporaryDir dir;
        dom::DocumentPtr doc = loadedWithoutValidation(fixture("invalid-dtd.xml"));
        // The parent folder does not exist, which makes the save fail without touching
        // permissions.
        const QString unwritable = dir.filePath(QStringLiteral("missing-folder/out.xml"));
        try {
            HVXmlDom::SaveDocument(doc, unwritable);
            QFAIL("no exception");
        } catch (const HVXException &e) {
            QVERIFY(e.getMessage().contains(QStringLiteral("Error description:")));
            QVERIFY(e.getMessage().contains(unwritable));
        }
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        // The reload succeeds although the content breaks its DTD, because validation is still off
        // on this document.
        QCOMPARE(HVXmlDom::SaveAndLoadXML(doc, path), S_OK);
        QVERIFY(doc->hasChildNodes());
        // A reload that fails (here: validation) is reported, not passed as a success.
        doc->setValidateOnParse(true);
        try {
            HVXmlDom::SaveAndLoadXML(doc, path);
            QFAIL("no exception");
        } catch (const HVXException &e) {
            QVERIFY(e.getMessage().startsWith(QStringLiteral("Error in XML data:\n\nLine No. = 7\n")));
        }
    }
};

LEXARA_TEST(TestXmlDom);
#include "tst_xmldom.moc"
