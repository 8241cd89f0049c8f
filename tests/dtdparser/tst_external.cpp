/*
 * Checks where the parser gets the text of external entities, using a loaded XML catalog and a
 * local HTTP server. Parsed documents are compared as lists of element declarations, which shows
 * that the entity's text arrived. Request counts and failure messages show whether the network was
 * used. The third argument of parseText switches the network on.
 */
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "tests/dtdparser/DtdTestSupport.h"
#include "tests/dtdparser/DtdText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestMain.h"

#include <QtTest>
#include <libxml/catalog.h>

using namespace dtd;

// Texts a DTD names by identifier: through an XML catalog, and over http only through the
// project's fetcher and only when the network is allowed.
class TestExternal : public QObject
{
    Q_OBJECT

private slots:
    void catalogNamesTheModule()
    {
        // The catalog goes into libxml2's process-wide default list, so it stays in force for the
        // tests that run after this one.
        xmlInitializeCatalog();
        QCOMPARE(xmlLoadCatalog(fixture("catalog.xml").toUtf8().constData()), 0);
        const auto document = Parser(fixture("catalogued.dtd"), false).parse(true);
        QCOMPARE(describeElements(*document), QStringList{"catalogued EMPTY"});

        // The catalogs the system identifier is delegated to name nothing; the public one counts.
        const auto delegated = Parser::parseText("<!ENTITY % m PUBLIC '-//Lexara//ENTITIES Delegated Test//EN' "
                                                 "'http://example.invalid/delegated/m.ent'>%m;",
                                                 fixture("inline.dtd"), false);
        QCOMPARE(describeElements(*delegated), QStringList{"catalogued EMPTY"});
    }

    void httpEntitiesAreFetchedAndResolveRelativeReferences()
    {
        LocalHttpServer server(
            {{"/dtd/remote.mod", "<!ENTITY % sub SYSTEM 'parts/sub.mod'>%sub;<!ELEMENT remote (sub)>"},
             {"/dtd/parts/sub.mod", "<?xml version='1.0' encoding='UTF-8'?><!ELEMENT sub EMPTY>"}});
        const QString dtd =
            QStringLiteral("<!ENTITY % r SYSTEM '%1'>%r;").arg(server.url(QStringLiteral("/dtd/remote.mod")));
        const auto document = Parser::parseText(dtd, fixture("inline.dtd"), true);
        // sub comes first because %sub; precedes the declaration of remote. Its relative name is
        // resolved against the address of remote.mod, giving /dtd/parts/sub.mod, and not against
        // inline.dtd.
        QCOMPARE(describeElements(*document), QStringList({"sub EMPTY", "remote (sub)"}));
        QCOMPARE(server.requests(), 2);
    }

    void httpFailuresAndRefusals()
    {
        LocalHttpServer server({});
        const QString missing =
            QStringLiteral("<!ENTITY % r SYSTEM '%1'>\n%r;").arg(server.url(QStringLiteral("/gone.mod")));
        const QString failure = failureOf([&] { Parser::parseText(missing, QString(), true); }).getMessage();
        // Without a file name the message starts at the line. Column 4 is just past the three
        // characters of %r;.
        QVERIFY2(failure.startsWith(QStringLiteral("Line 2, column 4: Cannot read parameter entity %r;")),
                 qPrintable(failure));

        const QString refused = failureOf([&] { Parser::parseText(missing, QString(), false); }).getMessage();
        QVERIFY2(refused.contains(QStringLiteral("needs the network")), qPrintable(refused));
        // The one request belongs to the first parse, so the refusal came before the server was
        // contacted.
        QCOMPARE(server.requests(), 1);

        const QString other = failureOf([] {
                                  Parser::parseText("<!ENTITY % r SYSTEM 'ftp://127.0.0.1/x.mod'>%r;", QString(), true);
                              }).getMessage();
        QVERIFY2(other.contains(QStringLiteral("only files and http(s) addresses")), qPrintable(other));
    }
};

LEXARA_TEST(TestExternal);
#include "tst_external.moc"
