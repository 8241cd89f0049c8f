#include "platform/dom/Dom.h"
#include "platform/dom/ExternalReads.h"
#include "tests/support/LeakFolder.h"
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
    void cleanup() { setNetworkReadsAllowed(false); }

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

    // A DTD that cannot be read leaves the document's validity unknown: a validating load
    // succeeds and names what it could not read, the same way after a schema was compiled in
    // this process. An entity the missing DTD would declare stays a reference; what is not
    // well formed still fails.
    void unloadableDtdLeavesValidityUnknown()
    {
        const QString path = fixture(QStringLiteral("catalog/missing-dtd.xml"));
        const DocumentPtr doc = Document::create();
        QVERIFY2(doc->load(path), qPrintable(doc->parseError().reason));
        const QStringList unread = doc->unreadGrammar();
        QCOMPARE(unread.size(), 1);
        QVERIFY2(unread.first().contains(QStringLiteral("no-such-note.dtd: No such file")), qPrintable(unread.first()));

        SchemaCache::create()->add(QStringLiteral("urn:lexara:signature"),
                                   loadedFile(fixture(QStringLiteral("catalog/signature.xsd"))));
        QVERIFY(doc->load(path));
        QCOMPARE(doc->unreadGrammar(), unread);

        const QString withEntity = QStringLiteral("<!DOCTYPE note SYSTEM 'no-such-note.dtd'><note>by &who;</note>");
        QVERIFY2(doc->loadXML(withEntity, path), qPrintable(doc->parseError().reason));
        QVERIFY(doc->saveBytes().contains("<note>by &who;</note>"));
        QVERIFY(!doc->loadXML(QStringLiteral("<!DOCTYPE note SYSTEM 'no-such-note.dtd'><note>"), path));
        QVERIFY(doc->unreadGrammar().isEmpty());
    }

    // No text read from a file leaves the machine, however the document reaches the parser.
    // With network reads off nothing is asked over http at all; with them on a DTD may come
    // from a server, never an address made from an entity's text.
    void localFileNeverLeaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("network");
        for (const bool network : {false, true})
            for (const char *how : {"external subset", "internal subset", "DTD over http", "resolveExternals off",
                                    "loadXML", "schema hint", "address made in entity text"})
                QTest::newRow(qPrintable(QStringLiteral("%1, network %2").arg(how, network ? "on" : "off")))
                    << QString::fromLatin1(how) << network;
    }

    void localFileNeverLeaves()
    {
        QFETCH(QString, how);
        QFETCH(bool, network);
        LeakFolder folder;
        setNetworkReadsAllowed(network);
        const DocumentPtr doc = Document::create();
        const auto load = [&](const char *name) { doc->load(folder.path(QString::fromLatin1(name))); };
        if (how == u"external subset")
            load("oob.xml");
        else if (how == u"internal subset")
            load("internal.xml");
        else if (how == u"DTD over http")
            load("http.xml");
        else if (how == u"resolveExternals off") {
            doc->setResolveExternals(false);
            load("internal.xml");
            load("oob.xml");
        } else if (how == u"loadXML")
            doc->loadXML(QStringLiteral("<!DOCTYPE r SYSTEM 'oob.dtd'><r/>"), folder.path(QStringLiteral("oob.xml")));
        else if (how == u"schema hint")
            load("hint.xml");
        else
            load("made.xml");
        setNetworkReadsAllowed(false);
        QCOMPARE(folder.listener().paths(), QList<QByteArray>{});
        const QList<QByteArray> fromServer = folder.server().paths();
        QCOMPARE(fromServer, network && how == u"DTD over http" ? QList<QByteArray>{"/oob.dtd"} : QList<QByteArray>{});
    }

    // A plain external entity or schema include over http is read only once the user allows
    // network reads; until then a validating load says why it could not read the entity.
    void httpReadOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("network off") << false;
        QTest::newRow("network on") << true;
    }

    void httpReadOnlyWhenAllowed()
    {
        QFETCH(bool, network);
        LeakFolder folder;
        setNetworkReadsAllowed(network);
        const DocumentPtr doc = Document::create();
        const bool loaded = doc->load(folder.path(QStringLiteral("entity.xml")));
        const QString schema = QStringLiteral("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                                              "<xs:include schemaLocation='%1'/></xs:schema>")
                                   .arg(QString::fromUtf8(folder.served("/e.ent")));
        const QString compiled = failureOf([&] { SchemaCache::create()->add(QString(), loadedText(schema, false)); });
        setNetworkReadsAllowed(false);
        QCOMPARE(folder.server().requests(), network ? 2 : 0);
        QCOMPARE(loaded, network);
        if (network)
            QCOMPARE(doc->documentElement()->text(), QStringLiteral("served"));
        else
            QVERIFY2(doc->parseError().reason.contains(QStringLiteral("reading over the network is off")),
                     qPrintable(doc->parseError().reason));
        QVERIFY(!compiled.isEmpty()); // "served" is no schema
    }

    // A file that is not XML, pulled in by a schema or an entity: libxml2 quotes the line it
    // failed on, which must never reach standard error.
    void fileContentNeverPrinted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("schema include") << "schema include";
        QTest::newRow("external entity") << "external entity";
    }

    void fileContentNeverPrinted()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SECRET <first> line & more\n");
        file.close();
        const QString printed = QString::fromUtf8(standardErrorOf([&] {
            if (how == u"schema include") {
                QFile schema(dir.filePath(QStringLiteral("s.xsd")));
                QVERIFY(schema.open(QIODevice::WriteOnly));
                schema.write("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                             "<xs:include schemaLocation='notes.txt'/></xs:schema>");
                schema.close();
                const QString failure =
                    failureOf([&] { SchemaCache::create()->add(QString(), loadedFile(schema.fileName())); });
                QVERIFY2(failure.contains(QStringLiteral("notes.txt")), qPrintable(failure));
            } else {
                const DocumentPtr doc = Document::create();
                doc->loadXML(QStringLiteral("<!DOCTYPE r [<!ENTITY e SYSTEM 'notes.txt'>]><r>&e;</r>"),
                             dir.filePath(QStringLiteral("r.xml")));
            }
        }));
        QVERIFY2(!printed.contains(QStringLiteral("SECRET")), qPrintable(printed));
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
