/*
 * Feeds DTD text and files to the parser and checks the exception that malformed input gives, or
 * that sound input gives none. Short inputs go through textFailure, which parses a string with the
 * network off; files go through a Parser built on their path. In both cases failureOf turns the
 * outcome into a value, and a parse that succeeds shows up as the message "<no error>". The
 * table-driven tests pair a _data slot that fills rows with a slot of the same name that Qt Test
 * runs once per row.
 */
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "tests/dtdparser/DtdTestSupport.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dtd;

namespace {

// Unless the caller says otherwise, the text counts as an external subset, where parameter entity
// references inside declarations and conditional sections are allowed; many rows depend on that.
DTDParseException textFailure(const QString &text, Subset subset = Subset::External)
{
    return failureOf([&] { Parser::parseText(text, QStringLiteral("test.dtd"), false, true, subset); });
}

} // namespace

// Every kind of bad input gives a DTDParseException naming the file, line and column.
class TestErrors : public QObject
{
    Q_OBJECT

private slots:
    void grammarErrors_data()
    {
        QTest::addColumn<QString>("dtd");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated declaration")
            << "<!ELEMENT a EMPTY>\n<!ELEMENT b (c, d)" << 2
            << "Expected '>' to end the declaration of element \"b\", found the end of the file";
        QTest::newRow("unbalanced parentheses")
            << "\n<!ELEMENT a ((b, c)>" << 2
            << "Expected ',', '|' or ')' in the content model of element \"a\", found \">\"";
        QTest::newRow("closing parenthesis too many") << "<!ELEMENT a (b))>" << 1 << "Expected '>'";
        QTest::newRow("mixed separators") << "<!ELEMENT a (b, c | d)>" << 1 << "mixes ',' and '|'";
        QTest::newRow("mixed content without star") << "<!ELEMENT a (#PCDATA | b)>" << 1 << "must end with \")*\"";
        QTest::newRow("text not first") << "<!ELEMENT a (b | (#PCDATA))*>" << 1 << "#PCDATA may only open";
        // XML puts a blank on both sides of a parameter entity's text inside a declaration, so the
        // model reads as " (b|c) *" and the star no longer touches the group.
        QTest::newRow("cardinality after an entity")
            << "<!ENTITY % g '(b|c)'>\n<!ELEMENT a %g;*>" << 2 << "Expected '>'";
        QTest::newRow("undefined parameter entity")
            << "<!ELEMENT a EMPTY>\n\n<!ELEMENT b (%nowhere;)>" << 3
            << "found \")\" (after the undefined parameter entity %nowhere;, read as nothing)";
        QTest::newRow("entity that includes itself")
            << "<!ENTITY a 'ok'>\n<!ENTITY % loop 'x %loop; y'>" << 2 << "Parameter entity %loop; refers to itself";
        QTest::newRow("entities that include each other")
            << "<!ENTITY % a '&#37;b;'>\n<!ENTITY % b '&#37;a;'>\n%a;" << 3 << "Parameter entity %a; refers to itself";
        QTest::newRow("entity value that includes itself through another")
            << "<!ENTITY % a '&#37;a;'>\n<!ENTITY % b '%a;'>" << 2 << "Parameter entity %a; refers to itself";
        QTest::newRow("general entities in a loop")
            << "<!ENTITY x '&y;'>\n<!ENTITY y '&x;'>\n<!ATTLIST a v CDATA '&x;'>" << 3 << "Entity &x; refers to itself";
        QTest::newRow("unknown declaration") << "<!DOCTYPE a>" << 1 << "Expected <!ELEMENT, <!ATTLIST";
        QTest::newRow("misspelt keyword") << "<!ELEMENTS a EMPTY>" << 1 << "Expected a blank after <!ELEMENT";
        QTest::newRow("bad content keyword") << "<!ELEMENT a NONE>" << 1 << "found \"NONE\"";
        QTest::newRow("unknown attribute type")
            << "<!ATTLIST a x STRING #IMPLIED>" << 1 << "Unknown attribute type \"STRING\"";
        QTest::newRow("unknown default keyword") << "<!ATTLIST a x CDATA #DEFAULT>" << 1 << "found \"#DEFAULT\"";
        QTest::newRow("default without quotes") << "<!ATTLIST a x CDATA yes>" << 1 << "in quotes";
        QTest::newRow("less-than in a default") << "<!ATTLIST a x CDATA 'a<b'>" << 1 << "'<' is not allowed";
        QTest::newRow("external entity in a default")
            << "<!ENTITY e SYSTEM 'e.xml'><!ATTLIST a x CDATA '&e;'>" << 1 << "external entity &e;";
        QTest::newRow("comment not closed") << "<!ELEMENT a EMPTY>\n<!-- open\n\n"
                                            << 4 << "The comment opened at line 2 is not closed";
        QTest::newRow("double hyphen in a comment") << "<!-- a -- b -->" << 1 << "\"--\" is not allowed";
        QTest::newRow("literal not closed") << "<!ENTITY a 'text\n\n" << 3 << "opened at line 1 is not closed";
        QTest::newRow("reserved PI target") << "<!ELEMENT a EMPTY>\n<?xml version='1.0'?>" << 2 << "is reserved";
        QTest::newRow("PI not closed") << "<?pi data" << 1 << "processing instruction opened at line 1";
        QTest::newRow("IGNORE not closed") << "<![IGNORE[\n<![INCLUDE[ ]]>\n" << 3 << "IGNORE section opened at line 1";
        QTest::newRow("INCLUDE not closed") << "<![INCLUDE[\n<!ELEMENT a EMPTY>\n"
                                            << 3 << "INCLUDE section opened at line 1";
        QTest::newRow("section keyword") << "<![MAYBE[ ]]>" << 1 << "Expected INCLUDE or IGNORE, found \"MAYBE\"";
        QTest::newRow("closing no section")
            << "<!ELEMENT a EMPTY>\n]]>" << 2 << "\"]]>\" closes no conditional section";
        QTest::newRow("stray text") << "<!ELEMENT a EMPTY>\nhello" << 2
                                    << "Expected a markup declaration, found \"hello\"";
        QTest::newRow("forbidden character reference")
            << "<!ENTITY a '&#0;'>" << 1 << "names a character XML does not allow";
        QTest::newRow("malformed character reference") << "<!ENTITY a '&#xZ;'>" << 1 << "Malformed character reference";
        QTest::newRow("bad public identifier") << "<!NOTATION n PUBLIC 'a{b}'>" << 1 << "not allowed there";
        QTest::newRow("system identifier missing")
            << "<!ENTITY e PUBLIC '-//x//EN'>" << 1 << "Expected a blank after the public identifier";
        QTest::newRow("binary bytes") << QStringLiteral("<!ELEMENT a EMPTY>\n<!ELEMENT b ") + QChar(0) + "EMPTY>" << 2
                                      << "Character U+0000 is not allowed in a DTD (is this a binary file?)";
        // The 300 parentheses on each side balance, so depth is the only thing wrong.
        QTest::newRow("groups nested too deep")
            << "<!ELEMENT a " + QString(300, u'(') + "b" + QString(300, u')') + ">" << 1 << "nested more than 256 deep";
        QTest::newRow("text declaration with standalone")
            << "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!ELEMENT a EMPTY>" << 1
            << "may not carry standalone";
        QTest::newRow("text declaration without encoding")
            << "<?xml version='1.0'?>\n<!ELEMENT a EMPTY>" << 1 << "must name the encoding";
        // The reference stands between declarations, and its text opens one that only the file
        // closes. An entity referenced inside a declaration that is already open is treated
        // differently, as externalAndInternalSubsets shows.
        QTest::newRow("declaration begun by an entity")
            << "<!ENTITY % e \"<!ELEMENT leopard \">\n%e;ANY>" << 2 << "does not start and end in the same entity";
        QTest::newRow("section opened by an entity")
            << "<!ENTITY % s '<![INCLUDE[ <!ELEMENT a ANY>'>\n%s; ]]>" << 2 << "does not start and end";
        QTest::newRow("IGNORE section opened by an entity")
            << "<!ENTITY % s '<![IGNORE[ <!ELEMENT a ANY>'>\n%s; ]]>" << 2 << "(%s; ends inside it)";
        QTest::newRow("section closed by an entity")
            << "<![INCLUDE[ <!ENTITY % c ']]>'>\n%c;" << 2 << "The conditional section does not start and end";
        QTest::newRow("section start ended by an entity")
            << "<!ENTITY % s '<![INCLUDE'>\n%s;[ ]]>" << 2 << "The start of the conditional section does not";
        QTest::newRow("error inside an entity's text")
            << "<!ENTITY % m '(b,,c)'>\n<!ELEMENT a %m;>" << 2 << "(in the replacement text of %m;)";
    }

    void grammarErrors()
    {
        QFETCH(QString, dtd);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const DTDParseException error = textFailure(dtd);
        QVERIFY2(error.getMessage().contains(reason), qPrintable(error.getMessage()));
        QCOMPARE(error.getLineNumber(), line);
        QVERIFY(error.getColumn() > 0);
        QCOMPARE(error.getFile(), QStringLiteral("test.dtd"));
        // The column is taken from the exception itself, so this checks that the message and the
        // getters agree, not that the column is right; columnPointsAtTheFault does that for one
        // input.
        QVERIFY2(error.getMessage().startsWith(
                     QStringLiteral("test.dtd, line %1, column %2: ").arg(line).arg(error.getColumn())),
                 qPrintable(error.getMessage()));
    }

    // Entities that hold whole declarations or sections, and sound text declarations, parse.
    void soundNeighbours_data()
    {
        QTest::addColumn<QString>("dtd");
        QTest::newRow("encoding only") << "<?xml encoding='UTF-8'?><!ELEMENT a EMPTY>";
        QTest::newRow("version and encoding") << "<?xml version='1.0' encoding='UTF-8' ?><!ELEMENT a EMPTY>";
        QTest::newRow("declarations in an entity") << "<!ENTITY % d '<!ELEMENT a ANY><!ELEMENT b EMPTY>'>%d;";
        QTest::newRow("content from an entity") << "<!ENTITY % c '(b)*'><!ELEMENT a %c;><!ELEMENT b EMPTY>";
        QTest::newRow("section keyword from an entity") << "<!ENTITY % on 'INCLUDE'><![%on;[<!ELEMENT a EMPTY>]]>";
    }
    void soundNeighbours()
    {
        QFETCH(QString, dtd);
        QCOMPARE(textFailure(dtd).getMessage(), QStringLiteral("<no error>"));
    }

    // A declaration or section that an entity referenced inside markup ends or begins, and a
    // parameter entity nothing declares, break a validity constraint only in a DTD file, which a
    // non-validating reader accepts; a document's internal subset allows no reference inside a
    // declaration and no conditional section.
    void externalAndInternalSubsets_data()
    {
        QTest::addColumn<QString>("dtd");
        // A fragment of the message expected when the same text is parsed as an internal subset;
        // when it is empty, that parse must succeed as well.
        QTest::addColumn<QString>("internalError");
        QTest::newRow("declaration ended by an entity")
            << "<!ENTITY % e '>'>\n<!ELEMENT doc (#PCDATA) %e;" << "%e; stands inside a declaration";
        QTest::newRow("declaration begun by an entity inside another")
            << "<!ENTITY % e 'EMPTY><!ELEMENT b'>\n<!ELEMENT a %e; ANY>" << "%e; stands inside a declaration";
        QTest::newRow("reference in an entity value")
            << "<!ENTITY % a 'b'>\n<!ENTITY % c '(%a;)'><!ELEMENT x %c;>" << "%a; stands inside a declaration";
        QTest::newRow("section start from an entity")
            << "<!ENTITY % e 'INCLUDE['><!ELEMENT doc (#PCDATA)>\n<![ %e; <!ATTLIST doc a1 CDATA 'v1'> ]]>"
            << "Conditional sections may not stand";
        QTest::newRow("IGNORE section start from an entity")
            << "<!ENTITY % e 'IGNORE['>\n<![ %e; <!ELEMENT x ANY> ]]><!ELEMENT doc ANY>"
            << "Conditional sections may not stand";
        QTest::newRow("undeclared entity in an entity value")
            << "<!ELEMENT a EMPTY>\n<!ENTITY % v 'x %nowhere; y'>" << "%nowhere; stands inside a declaration";
        QTest::newRow("undeclared entity inside a declaration")
            << "<!ELEMENT a EMPTY>\n<!ATTLIST a %nowhere; b CDATA #IMPLIED>" << "%nowhere; stands inside a declaration";
        // A reference between declarations is permitted in an internal subset, so here the
        // complaint is that the entity is undefined and not where it stands.
        QTest::newRow("undeclared entity between declarations")
            << "<!ELEMENT a EMPTY>\n%nowhere;<!ELEMENT b EMPTY>" << "Undefined parameter entity %nowhere;";
        // After &#37; is decoded, the text of d is a declaration with %c; inside it. The reference
        // thus comes from an entity's text and is not written in the subset itself.
        QTest::newRow("references inside an entity's declarations")
            << "<!ENTITY % c '(b)*'><!ENTITY % d '<!ELEMENT a &#37;c;>'>%d;<!ELEMENT b EMPTY>" << "";
    }
    void externalAndInternalSubsets()
    {
        QFETCH(QString, dtd);
        QFETCH(QString, internalError);
        QCOMPARE(textFailure(dtd).getMessage(), QStringLiteral("<no error>"));
        const QString internal = textFailure(dtd, Subset::Internal).getMessage();
        if (internalError.isEmpty())
            QCOMPARE(internal, QStringLiteral("<no error>"));
        else
            QVERIFY2(internal.contains(internalError) && internal.contains(QStringLiteral("line 2,")),
                     qPrintable(internal));
    }

    // Column 16 is the 'c': counting from 1, '(' is at 13, 'b' at 14 and the blank at 15. The
    // fault is the item without a separator before it, not the blank.
    void columnPointsAtTheFault() { QCOMPARE(textFailure(QStringLiteral("<!ELEMENT a (b c)>")).getColumn(), 16); }

    void entityExpansionIsBounded()
    {
        // Ten levels of ten references would be 10^10 characters.
        QString dtd = QStringLiteral("<!ENTITY % l0 '0123456789'>\n");
        // References in a value are expanded as it is read, so l1 holds 100 characters, l2 1,000,
        // and so on by tens. No reference to l10 is needed: one of these declarations must itself
        // exceed the length limit.
        for (int level = 1; level <= 10; ++level)
            dtd += QStringLiteral("<!ENTITY % l%1 '%2'>\n")
                       .arg(level)
                       .arg(QStringLiteral("%l%1;").arg(level - 1).repeated(10));
        const DTDParseException error = textFailure(dtd);
        QVERIFY2(error.getMessage().contains(QStringLiteral("longer than")), qPrintable(error.getMessage()));
        QVERIFY(error.getLineNumber() > 1);

        // Entities may add only so much text in all, however small each of them stays.
        QString many = QStringLiteral("<!ENTITY % a '0123456789'>\n<!ENTITY % b '%1'>\n<!ENTITY % c '%2'>\n")
                           .arg(QStringLiteral("%a;").repeated(1000), QStringLiteral("%b;").repeated(900));
        // b holds 1,000 times 10 characters, c 900 times 10,000, which is 9,000,000. Each copy
        // adds that much again without being longer than c, so ten of them add 90,000,000 and only
        // a limit on the total can stop them.
        for (int copy = 1; copy <= 10; ++copy)
            many += QStringLiteral("<!ENTITY % d%1 '%c;'>\n").arg(copy);
        const QString limit = textFailure(many).getMessage();
        QVERIFY2(limit.contains(QStringLiteral("expansion limit")), qPrintable(limit));
    }

    void fileErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        // The line numbers in these rows are positions inside the fixture files, so adding or
        // removing a line there can break the tests.
        QTest::newRow("missing external subset")
            << fixture("missing-external.dtd") << 3 << "Cannot read parameter entity %gone;";
        QTest::newRow("file that includes itself")
            << fixture("self-include.dtd") << 4 << "Parameter entity %again; refers to itself";
    }

    void fileErrors()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const DTDParseException error = failureOf([&] { Parser(file, false).parse(true); });
        QVERIFY2(error.getMessage().contains(reason), qPrintable(error.getMessage()));
        QCOMPARE(error.getLineNumber(), line);
        QCOMPARE(error.getFile(), file);
    }

    void binaryFile()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("image.dtd")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the data has zero bytes, at which a plain C string would
        // end.
        file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x80\x81", 20));
        file.close();
        const DTDParseException error = failureOf([&] { Parser(file.fileName(), false).parse(true); });
        QVERIFY2(error.getMessage().contains(QStringLiteral("binary file")), qPrintable(error.getMessage()));
        QCOMPARE(error.getLineNumber(), 1);
    }

    // A file far larger than any real DTD is read in pieces: it ends with a model, not a crash.
    void hundredMegabytesOfRepeatedDeclarations()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("big.dtd")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray block("<!ELEMENT e (a,(b|c)*,d?)>\n<!ATTLIST e id ID #IMPLIED kind (x|y) 'x'>\n"
                               "<!-- the same again -->\n<!ENTITY % p '(a|b)'>\n<!ELEMENT f %p;>\n");
        // One block is 133 bytes and five lines, and whole blocks are repeated to just under 1
        // MiB: 7,884 of them, or 39,420 lines. Cutting at a block boundary keeps the joins between
        // chunks valid.
        const QByteArray chunk = block.repeated(1024 * 1024 / block.size());
        for (int i = 0; i < 100; ++i)
            file.write(chunk);
        // The unfinished declaration stands at the very end, so the expected message can come only
        // after the parser has got through everything before it.
        file.write("<!ELEMENT last (e");
        file.close();
        const DTDParseException error = failureOf([&] { Parser(file.fileName(), false).parse(true); });
        QVERIFY2(error.getMessage().contains(QStringLiteral("found the end of the file")),
                 qPrintable(error.getMessage()));
        QVERIFY(error.getLineNumber() > 2'000'000);
    }
};

LEXARA_TEST(TestErrors);
#include "tst_errors.moc"
