#include "platform/dom/Dom.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace dom;

// Where external DTDs, entities and schemas are read: the XML catalogs first (here a test
// catalog that maps unanswered network addresses to local copies), then local files, then the
// network. Nothing here may reach beyond 127.0.0.1, and port 1 there answers no one.
namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/dom/") + name;
}

DocumentPtr loadedFile(const QString &path, bool validate = false)
{
    DocumentPtr doc = Document::create();
    doc->setValidateOnParse(validate);
    if (!doc->load(path))
        qWarning() << path << doc->parseError().reason;
    return doc;
}

DocumentPtr loadedText(const QString &text, bool validate)
{
    DocumentPtr doc = Document::create();
    doc->setValidateOnParse(validate);
    if (!doc->loadXML(text))
        qWarning() << doc->parseError().reason;
    return doc;
}

QString failureOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const ComError &error) {
        return error.description();
    }
    return QString();
}

} // namespace

class TestResolution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Read once, when the catalogs are first needed; the system catalog is read after it.
        qputenv("XML_CATALOG_FILES", fixture(QStringLiteral("catalog/catalog.xml")).toUtf8());
    }

    // The standard form: a public identifier and an http system identifier.
    void dtdComesFromTheCatalog_data()
    {
        QTest::addColumn<QString>("doctype");
        QTest::addColumn<bool>("validate");
        const QString byPublic = QStringLiteral(
            "PUBLIC \"-//Lexara//DTD Catalogued Note//EN\" \"http://127.0.0.1:1/lexara/uncatalogued.dtd\"");
        const QString bySystem = QStringLiteral("SYSTEM \"http://127.0.0.1:1/lexara/system-note.dtd\"");
        QTest::newRow("by public id, validating") << byPublic << true;
        QTest::newRow("by public id, entity only") << byPublic << false;
        QTest::newRow("by system id, validating") << bySystem << true;
    }

    void dtdComesFromTheCatalog()
    {
        QFETCH(QString, doctype);
        QFETCH(bool, validate);
        const QString text = QStringLiteral("<!DOCTYPE note %1>\n<note>by &who;</note>").arg(doctype);
        const DocumentPtr doc = loadedText(text, validate);
        QVERIFY(doc->documentElement());
        QCOMPARE(doc->documentElement()->text(), QStringLiteral("by the catalogued copy"));
    }

    // A DTD beside its document, in a folder whose name needs escaping in a URL.
    void localDtdInAnAwkwardFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("a folder %20 \u00e9 #1"));
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : {QStringLiteral("local-dtd.xml"), QStringLiteral("local-dtd.dtd")})
            QVERIFY(QFile::copy(fixture(name), folder + u'/' + name));
        const DocumentPtr doc = loadedFile(folder + QStringLiteral("/local-dtd.xml"), true);
        QVERIFY(doc->documentElement());
        QCOMPARE(doc->documentElement()->text(), QStringLiteral("hello"));
    }

    // An unloadable DTD fails the validating load at the DOCTYPE's line, and the same way
    // after a schema was compiled in this process.
    void unloadableDtdIsReportedAtTheDoctype()
    {
        const QString path = fixture(QStringLiteral("catalog/missing-dtd.xml"));
        const DocumentPtr doc = Document::create();
        QVERIFY(!doc->load(path));
        const ParseError before = doc->parseError();
        QCOMPARE(before.line, 3L);
        QVERIFY2(before.reason.startsWith(QStringLiteral("failed to load external entity")), qPrintable(before.reason));
        QVERIFY(before.reason.contains(QStringLiteral("no-such-note.dtd")));

        SchemaCache::create()->add(QStringLiteral("urn:lexara:signature"),
                                   loadedFile(fixture(QStringLiteral("catalog/signature.xsd"))));
        QVERIFY(!doc->load(path));
        QCOMPARE(doc->parseError().reason, before.reason);
        QCOMPARE(doc->parseError().line, before.line);

        doc->setValidateOnParse(false);
        QVERIFY(doc->load(path));
    }

    // A schema importing a namespace finds it in the cache, or through the catalog.
    void schemaImportsResolve()
    {
        const SchemaCachePtr cache = SchemaCache::create();
        const DocumentPtr assertion = loadedFile(fixture(QStringLiteral("catalog/assertion.xsd")));
        QVERIFY(!failureOf([&] { cache->add(QStringLiteral("urn:lexara:assertion"), assertion); }).isEmpty());
        QCOMPARE(cache->length(), 0);

        cache->add(QStringLiteral("urn:lexara:signature"),
                   loadedFile(fixture(QStringLiteral("catalog/signature.xsd"))));
        cache->add(QStringLiteral("urn:lexara:assertion"), assertion);
        cache->validate();

        const DocumentPtr doc = Document::create();
        doc->setSchemas(cache);
        const QString signed_ = QStringLiteral(
            "<Assertion xmlns='urn:lexara:assertion'><Signature xmlns='urn:lexara:signature' %1/></Assertion>");
        QVERIFY2(doc->loadXML(signed_.arg(QStringLiteral("by='me'"))), qPrintable(doc->parseError().reason));
        QVERIFY(!doc->loadXML(signed_.arg(QString())));

        const SchemaCachePtr alone = SchemaCache::create();
        alone->add(QStringLiteral("urn:lexara:envelope"),
                   loadedFile(fixture(QStringLiteral("catalog/catalogued-import.xsd"))));
        QCOMPARE(alone->length(), 1);
    }

    // A compile error names the schema file and the line there.
    void compileErrorNamesTheSchema()
    {
        const SchemaCachePtr cache = SchemaCache::create();
        cache->add(QStringLiteral("urn:lexara:signature"),
                   loadedFile(fixture(QStringLiteral("catalog/signature.xsd"))));
        const QString failure = failureOf([&] {
            cache->add(QStringLiteral("urn:lexara:broken"),
                       loadedFile(fixture(QStringLiteral("catalog/broken-import.xsd"))));
        });
        QVERIFY2(failure.contains(QStringLiteral("NoSuchType")), qPrintable(failure));
        QVERIFY2(failure.contains(
                     QStringLiteral("schema \"%1\", line 5").arg(fixture(QStringLiteral("catalog/broken-import.xsd")))),
                 qPrintable(failure));
        QCOMPARE(cache->length(), 1);
    }

    // Public DTDs installed from Debian, read offline through the system catalog, validated as
    // xmllint --valid --nonet does; each valid one saves, and what it saves loads again.
    void realDocumentsOffline_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<long>("errorLine"); // 0: valid
        QTest::newRow("DocBook 4.5") << "docbook45.xml" << 0L;
        QTest::newRow("DocBook 4.5, invalid") << "docbook45-invalid.xml" << 6L;
        QTest::newRow("XHTML 1.0 Strict, namespace from the DTD") << "xhtml10.xml" << 0L;
        QTest::newRow("XHTML 1.0 Strict, invalid") << "xhtml10-invalid.xml" << 5L;
    }

    void realDocumentsOffline()
    {
        QFETCH(QString, file);
        QFETCH(long, errorLine);
        if (!QFile::exists(QStringLiteral("/etc/xml/catalog")))
            QSKIP("no system XML catalog (docbook-xml, w3c-sgml-lib)");
        const QString path = fixture(QStringLiteral("real/") + file);
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (!xmllint.isEmpty()) {
            QProcess oracle;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("XML_CATALOG_FILES"));
            oracle.setProcessEnvironment(environment);
            oracle.start(xmllint, {"--valid", "--nonet", "--noout", path});
            QVERIFY(oracle.waitForFinished());
            QCOMPARE(oracle.exitCode() == 0, errorLine == 0);
        }

        const DocumentPtr doc = Document::create();
        const bool loaded = doc->load(path);
        QCOMPARE(doc->parseError().line, errorLine);
        if (!loaded)
            return;
        const QByteArray saved = doc->saveBytes();
        const DocumentPtr again = Document::create();
        QVERIFY2(again->loadBytes(saved, path), qPrintable(again->parseError().reason));
        QCOMPARE(again->saveBytes(), saved);
        QCOMPARE(again->documentElement()->namespaceURI(), doc->documentElement()->namespaceURI());
    }
};

LEXARA_TEST(TestResolution);

#include "tst_resolution.moc"
