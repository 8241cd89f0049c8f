/*
 * Feeds DTD text and fixture files to the parser and checks the model that comes out. Most tests
 * render the document with describeElements, which writes one line per element, and compare that
 * with the expected text; entities, notations, content items and the root are read through the
 * getters. Inline text goes through parsed(), files through a Parser built on a path. The data
 * rows concentrate on how references are replaced, how blanks are normalised and what happens to a
 * repeated declaration.
 */
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "tests/dtdparser/DtdTestSupport.h"
#include "tests/dtdparser/DtdText.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace dtd;

namespace {

// The caller owns the document. Tests keep it in a local variable for as long as they use the raw
// pointers its getters return.
std::unique_ptr<DTDDocument> parsed(const QString &text)
{
    return Parser::parseText(text, QString(), false);
}

} // namespace

// Declarations read into the model: content models, attribute types and defaults, entities,
// and the parameter entities and conditional sections that shape them.
class TestDeclarations : public QObject
{
    Q_OBJECT

private slots:
    // The expected column uses the notation of describeElement: the name, a space, then the
    // content model without blanks and with its occurrence marks.
    void elements_data()
    {
        QTest::addColumn<QString>("dtd");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sequence") << "<!ELEMENT a (b, c?, d*)>"
                                  << "a (b,c?,d*)";
        QTest::newRow("choice one or more") << "<!ELEMENT a (b | c)+>"
                                            << "a (b|c)+";
        // The inner group must survive as a group of its own. Flattening it would give (b,c,d),
        // the result of the next row, and lose the written structure.
        QTest::newRow("nested groups kept") << "<!ELEMENT a (b,(c,d))>"
                                            << "a (b,(c,d))";
        QTest::newRow("flat group") << "<!ELEMENT a (b,c,d)>"
                                    << "a (b,c,d)";
        QTest::newRow("one name") << "<!ELEMENT a (b)>"
                                  << "a (b)";
        QTest::newRow("deep nesting") << "<!ELEMENT a ((b|(c,d+)?)*,e)>"
                                      << "a ((b|(c,d+)?)*,e)";
        QTest::newRow("text only") << "<!ELEMENT a (#PCDATA)>"
                                   << "a (#PCDATA)";
        // The star is kept, so this model stays distinct from the plain (#PCDATA) of the row
        // before.
        QTest::newRow("text only starred") << "<!ELEMENT a ( #PCDATA )*>"
                                           << "a (#PCDATA)*";
        QTest::newRow("mixed") << "<!ELEMENT a ( #PCDATA | b |c )*>"
                               << "a (#PCDATA|b|c)*";
        QTest::newRow("empty") << "<!ELEMENT a EMPTY>"
                               << "a EMPTY";
        QTest::newRow("any") << "<!ELEMENT a ANY>"
                             << "a ANY";
        QTest::newRow("blanks and line ends") << "<!ELEMENT\n a\t(\n b ,\r\n c )\n>"
                                              << "a (b,c)";
        // The entity supplies part of the group, while the parentheses and the star come from the
        // declaration around it: b|c becomes (b|c)*.
        QTest::newRow("entity for part of a group") << "<!ENTITY % inl \"b|c\"><!ELEMENT a (%inl;)*>"
                                                    << "a (b|c)*";
        QTest::newRow("entity for a whole model") << "<!ENTITY % m '(b,c)'><!ELEMENT a %m;>"
                                                  << "a (b,c)";
        QTest::newRow("entity for the name") << "<!ENTITY % n 'a'><!ELEMENT %n; EMPTY>"
                                             << "a EMPTY";
        // The reference to x sits inside the value of y, so y stands for "b | c" by the time the
        // group is read.
        QTest::newRow("entities inside entities") << "<!ENTITY % x 'b'><!ENTITY % y '%x; | c'><!ELEMENT a (%y;)>"
                                                  << "a (b|c)";
        // The references stand for an opening parenthesis, a bar and a closing parenthesis. Once
        // replaced they must count as markup, so %g; reads as (b|c).
        QTest::newRow("character references in an entity") << "<!ENTITY % g '&#40;b&#x7C;c&#41;'><!ELEMENT a %g;>"
                                                           << "a (b|c)";
        // The entity d is referenced between declarations and brings in a comment, a processing
        // instruction and the element declaration itself.
        QTest::newRow("comments and PIs anywhere")
            << "<?style x?><!-- c --><!ENTITY % d '<!-- in --><?pi?><!ELEMENT a EMPTY>'>%d;<!--d-->"
            << "a EMPTY";
        QTest::newRow("text declaration at the start") << "<?xml version='1.0' encoding='UTF-8'?><!ELEMENT a EMPTY>"
                                                       << "a EMPTY";
        // The second declaration does not stop the parse or change the model. That it makes the
        // document invalid is checked in rootChildNamesAndValidity.
        QTest::newRow("first declaration holds") << "<!ELEMENT a (b)><!ELEMENT a EMPTY>"
                                                 << "a (b)";
    }

    void elements()
    {
        QFETCH(QString, dtd);
        QFETCH(QString, expected);
        const auto document = parsed(dtd);
        // Looks at the first element only, so each row has to declare at least one; first() must
        // not be called on an empty list.
        QCOMPARE(describeElements(*document).first(), expected);
    }

    void attributes_data()
    {
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CDATA required") << "x CDATA #REQUIRED"
                                        << "x CDATA #REQUIRED";
        QTest::newRow("ID implied") << "x ID #IMPLIED"
                                    << "x ID #IMPLIED";
        QTest::newRow("IDREF") << "x IDREF #IMPLIED"
                               << "x IDREF #IMPLIED";
        QTest::newRow("IDREFS") << "x IDREFS #IMPLIED"
                                << "x IDREFS #IMPLIED";
        QTest::newRow("ENTITY") << "x ENTITY #IMPLIED"
                                << "x ENTITY #IMPLIED";
        QTest::newRow("ENTITIES") << "x ENTITIES #IMPLIED"
                                  << "x ENTITIES #IMPLIED";
        // Types other than CDATA lose blanks at both ends of the default value, so ' 1.0 ' becomes
        // "1.0".
        QTest::newRow("NMTOKEN fixed") << "x NMTOKEN #FIXED ' 1.0 '"
                                       << "x NMTOKEN #FIXED \"1.0\"";
        // Inside a tokenized value a run of blanks also shrinks to one space, so three blanks
        // between a and b become one.
        QTest::newRow("NMTOKENS collapsed") << "x NMTOKENS '  a   b '"
                                            << "x NMTOKENS \"a b\"";
        QTest::newRow("NOTATION") << "x NOTATION ( gif | png ) #IMPLIED"
                                  << "x NOTATION (gif|png) #IMPLIED";
        QTest::newRow("enumeration") << "x (1|two|3.0) 'two'"
                                     << "x (1|two|3.0) \"two\"";
        // For CDATA the tab and the line end each turn into one space, but runs are not collapsed:
        // the two spaces between c and d remain.
        QTest::newRow("CDATA blanks become spaces") << "x CDATA 'a\tb\nc  d'"
                                                    << "x CDATA \"a b c  d\"";
        // Gives A, a less-than sign, an ampersand, the text of ent and a tab. The tab written as a
        // reference stays a tab, unlike the literal one in the row above.
        QTest::newRow("references replaced") << "x CDATA '&#65;&lt;&amp;&ent;&#x9;'"
                                             << "x CDATA \"A<&ent-text\t\"";
        // An unknown general entity does not fail the parse; its reference stays in the value as
        // written.
        QTest::newRow("undeclared entity kept") << "x CDATA 'a &nope; b'"
                                                << "x CDATA \"a &nope; b\"";
        QTest::newRow("percent is text here") << "x CDATA '50%'"
                                              << "x CDATA \"50%\"";
        // The later definition of x is dropped as a whole: neither its type ID nor its #IMPLIED
        // reaches the result.
        QTest::newRow("first definition holds") << "x CDATA 'one' x ID #IMPLIED"
                                                << "x CDATA \"one\"";
        // One reference can supply several complete definitions; describeElement separates them
        // with a semicolon.
        QTest::newRow("entity for definitions") << "%defs;"
                                                << "id ID #IMPLIED; class CDATA #IMPLIED";
        // The reference to the percent sign is escaped twice. Declaring percent stores
        // '100&#38;#37;', declaring indirect from it stores '100&#37;', and reading the default
        // value turns that into 100%. One replacement too few would leave a reference in the
        // result.
        QTest::newRow("one reference level per entity indirection") << "x CDATA %indirect;"
                                                                    << "x CDATA \"100%\"";
    }

    void attributes()
    {
        QFETCH(QString, declaration);
        QFETCH(QString, expected);
        // Declares what the rows refer to: ent for the value with references, defs for whole
        // definitions, percent and indirect for the chain of entities. The element a comes last
        // with EMPTY content, so each expected line starts the same way.
        const QString prologue = QStringLiteral("<!ENTITY ent 'ent-text'>"
                                                "<!ENTITY % defs 'id ID #IMPLIED class CDATA #IMPLIED'>"
                                                "<!ENTITY % percent \"'100&#38;#38;#37;'\">"
                                                "<!ENTITY % indirect '%percent;'>"
                                                "<!ELEMENT a EMPTY>");
        const auto document = parsed(prologue + QStringLiteral("<!ATTLIST a ") + declaration + u'>');
        QCOMPARE(describeElements(*document).first(), QStringLiteral("a EMPTY [%1]").arg(expected));
    }

    // Attribute lists for the same element are merged in order, whether they come before or after
    // the element's own declaration.
    void attributeListsAddUpAndMayComeFirst()
    {
        const auto document = parsed(QStringLiteral("<!ATTLIST a x CDATA #IMPLIED><!ATTLIST a y CDATA #IMPLIED>"
                                                    "<!ATTLIST only z CDATA #IMPLIED><!ELEMENT a EMPTY>"));
        // The element a is listed first because its attribute list came first, although its
        // ELEMENT declaration is last. The name only has no ELEMENT declaration, which
        // describeElement shows as a dash.
        QCOMPARE(describeElements(*document),
                 QStringList({"a EMPTY [x CDATA #IMPLIED; y CDATA #IMPLIED]", "only - [z CDATA #IMPLIED]"}));
        // The list carries its own position, which moves even through this const reference:
        // getFirst() rewinds, getNext() advances and gives null at the end.
        const MapList &list = document->getElement(QStringLiteral("a"))->getAttributes();
        QCOMPARE(list.getFirst()->getName(), QStringLiteral("x"));
        QCOMPARE(list.getNext()->getName(), QStringLiteral("y"));
        QCOMPARE(list.getNext(), nullptr);
        // Starting over after the end must work, since getNext() has just run off the list.
        QCOMPARE(list.getFirst()->getName(), QStringLiteral("x"));
        // An element known only from an attribute list exists in the model, but its content is
        // null and must be tested before use.
        QCOMPARE(document->getElement(QStringLiteral("only"))->getContent(), nullptr);
    }

    void entitiesAndNotations()
    {
        const auto document = parsed(QStringLiteral("<!ENTITY g 'x &h; &#65; &#37;'>"
                                                    "<!ENTITY g 'second'>"
                                                    "<!ENTITY pic SYSTEM 'pic.gif' NDATA gif>"
                                                    "<!ENTITY chap PUBLIC '-//Lexara//TEXT  Chapter//EN' 'chap.xml'>"
                                                    "<!ENTITY % pe 'pe-text'>"
                                                    "<!ENTITY % g 'parameter entities have their own names'>"
                                                    "<!NOTATION gif PUBLIC '-//Lexara//NOTATION GIF//EN'>"
                                                    "<!NOTATION png SYSTEM 'image/png'>"));
        // Character references are replaced when the entity is declared, so &#65; and &#37; become
        // A and a percent sign. The general reference &h; stays as text although h is not
        // declared, and the later value 'second' is ignored.
        QCOMPARE(document->getEntity(QStringLiteral("g"))->value, QStringLiteral("x &h; A %"));
        // The name g is also used by a general entity; the two kinds are looked up separately and
        // do not hide each other.
        QCOMPARE(document->getParameterEntity(QStringLiteral("g"))->value,
                 QStringLiteral("parameter entities have their own names"));
        const DTDEntity *pic = document->getEntity(QStringLiteral("pic"));
        QVERIFY(pic->isExternal());
        QCOMPARE(pic->systemId, QStringLiteral("pic.gif"));
        QCOMPARE(pic->notation, QStringLiteral("gif"));
        // The two spaces in the declared public identifier are reduced to one.
        QCOMPARE(document->getEntity(QStringLiteral("chap"))->publicId, QStringLiteral("-//Lexara//TEXT Chapter//EN"));
        // Counts general and parameter entities together: g, pic, chap, pe and the parameter
        // entity g. The repeated general g adds nothing.
        QCOMPARE(document->getEntities().size(), size_t(5));
        QCOMPARE(document->getNotation(QStringLiteral("gif"))->publicId, QStringLiteral("-//Lexara//NOTATION GIF//EN"));
        QCOMPARE(document->getNotation(QStringLiteral("png"))->systemId, QStringLiteral("image/png"));
    }

    void rootChildNamesAndValidity_data()
    {
        QTest::addColumn<QString>("dtd");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("valid");
        // The element b is declared first but a refers to it, and b refers to c. That leaves a as
        // the root, so the order of declaration alone does not decide.
        QTest::newRow("first unreferenced element") << "<!ELEMENT b (c)><!ELEMENT a (b)><!ELEMENT c EMPTY>"
                                                    << "a" << true;
        // The element list appears in its own model. If that counted as a reference, no root would
        // be left.
        QTest::newRow("self reference does not count") << "<!ELEMENT list (item|list)*><!ELEMENT item EMPTY>"
                                                       << "list" << true;
        // The elements a and b refer to each other, so there is no root, yet the document is still
        // valid.
        QTest::newRow("everything referenced") << "<!ELEMENT a (b)><!ELEMENT b (a?)>"
                                               << "" << true;
        // A DTD that declares just an entity parses without an exception but is not valid.
        QTest::newRow("no elements") << "<!ENTITY x 'y'>"
                                     << "" << false;
        // A repeated element makes the document invalid, yet the root can still be found.
        QTest::newRow("element declared twice") << "<!ELEMENT a EMPTY><!ELEMENT a ANY>"
                                                << "a" << false;
    }

    void rootChildNamesAndValidity()
    {
        QFETCH(QString, dtd);
        QFETCH(QString, root);
        QFETCH(bool, valid);
        const auto document = parsed(dtd);
        // A missing root is a null pointer, compared here as an empty name; code that uses
        // getRootElement() has to test for it.
        QCOMPARE(document->getRootElement() ? document->getRootElement()->getName() : QString(), root);
        QCOMPARE(document->isValid(), valid);
    }

    void childNamesAndChildrenOrAttributes()
    {
        const auto document = parsed(QStringLiteral(
            "<!ELEMENT a (b,(c|b)*,d?)><!ELEMENT t (#PCDATA)><!ELEMENT e EMPTY><!ATTLIST e x CDATA #IMPLIED>"
            "<!ELEMENT m (#PCDATA|b)*>"));
        // Names from nested groups are gathered in order of first appearance and without repeats:
        // the second b, inside (c|b)*, is not listed again.
        QCOMPARE(document->getElement(QStringLiteral("a"))->getChildNames(), QStringList({"b", "c", "d"}));
        QVERIFY(document->getElement(QStringLiteral("a"))->ExistsChildrenOrAttributes());
        // Text alone does not count as children, so t gives false. The element e is EMPTY but has
        // an attribute, and m allows b beside its text, so both give true.
        QVERIFY(!document->getElement(QStringLiteral("t"))->ExistsChildrenOrAttributes());
        QVERIFY(document->getElement(QStringLiteral("e"))->ExistsChildrenOrAttributes());
        QVERIFY(document->getElement(QStringLiteral("m"))->ExistsChildrenOrAttributes());
        const DTDItem *content = document->getElement(QStringLiteral("m"))->getContent();
        // A mixed model is one item whose parts are its children. The text part reports PCDATA,
        // while a reference to an element reports that element's name as its type.
        QCOMPARE(content->getItemType(), QStringLiteral("MIXED"));
        QCOMPARE(content->getItems().at(0).getItemType(), QStringLiteral("PCDATA"));
        QCOMPARE(content->getItems().at(1).getItemType(), QStringLiteral("b"));
        // The star after the group belongs to the mixed item itself, not to its parts.
        QCOMPARE(content->getCardinal(), DTDCardinal::ZeroOrMore);
    }

    // One file per feature that needs files: nesting of entities, conditional sections,
    // modules in other folders, encodings.
    void files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        // The lists name all elements of a file in the order of the model, so an extra, missing or
        // moved element fails the row.
        QTest::newRow("conditional sections")
            << fixture("conditional.dtd") << QStringList{"doc (title,note*)", "title (#PCDATA)", "note (#PCDATA)"};
        QTest::newRow("nested parameter entities")
            << fixture("nested-entities.dtd")
            << QStringList{"section (title?,(para|list)+) [id ID #IMPLIED; class CDATA #IMPLIED; level (1|2|3) \"1\"]",
                           "para (#PCDATA|em|code)* [id ID #IMPLIED; class CDATA #IMPLIED]",
                           "list (item)+",
                           "item (#PCDATA|em|code)*",
                           "title (#PCDATA)",
                           "em (#PCDATA)",
                           "code (#PCDATA)"};
        // The order shows when the modules are read: the elements they supply take their place
        // among those of the main file instead of being added at the end.
        QTest::newRow("modules by relative path")
            << fixture("external-main.dtd")
            << QStringList{"emphasis (#PCDATA)", "link (#PCDATA) [href CDATA #REQUIRED]",
                           "chapter (title,(emphasis|link)*)", "book (title,chapter+)", "title (#PCDATA)"};
        // The accented letters are written as escapes, so the expected text does not depend on the
        // encoding of this source file.
        QTest::newRow("latin-1") << fixture("latin1.dtd")
                                 << QStringList{QStringLiteral("caf\u00e9 EMPTY [sort CDATA \"cr\u00e8me\"]")};
        QTest::newRow("utf-16") << fixture("utf16.dtd")
                                << QStringList{QStringLiteral("\u00fcber (#PCDATA) [note CDATA \"\u2713\"]")};
    }

    void files()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        // The parser is a temporary that is gone after this statement, so the returned document
        // has to stand on its own.
        const auto document = Parser(file, false).parse(true);
        // Must come before the comparison, because parse() can return null and the next line
        // dereferences the document.
        QVERIFY(document);
        // Compares the whole list, unlike elements() and attributes(), which look at the first
        // line only.
        QCOMPARE(describeElements(*document), expected);
    }

    // A file that cannot be read is reported by a null result; an exception leaving parse() would
    // fail this test.
    void unreadableFileGivesNoDocument() { QCOMPARE(Parser(fixture("no-such-file.dtd"), false).parse(true), nullptr); }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file.
LEXARA_TEST(TestDeclarations);
#include "tst_declarations.moc"
