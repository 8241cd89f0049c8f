/*
 * Qt Test cases that push XML through Document by path, string and bytes, then check the tree it
 * yields, the text it writes back and the errors it reports. Input comes from fixture files,
 * inline strings or files written to a temporary folder. Most comparisons go through the free
 * helpers: one flattens a tree into one string per node, another reduces it to the character data
 * of each element. Settings such as white space handling and validation are made on a document
 * before it loads. Cases share no documents, so they can run alone or in any order.
 */
#include "platform/dom/Dom.h"
#include "platform/dom/MemoryLimit.h"
#include "platform/dom/Serializer.h"
#include "tests/support/FilePermissionsApply.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OpenDataFolder.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dom;
using namespace Qt::StringLiterals;

namespace {

// LEXARA_TEST_DATA has to be defined as a string literal, since it is joined to "/dom/" at compile
// time. The name is read as Latin-1.
QString fixture(const char *name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/dom/") + QLatin1String(name);
}

// One line per node: kind, name, namespace, value and attributes, indented by depth.
void describe(const NodePtr &node, int depth, QStringList &out)
{
    // The form of arg() that takes all strings at once fills the places in a single pass, so a
    // "%1" inside a node's value stays as it is. A node at depth 2 is indented by four spaces.
    QString line = QStringLiteral("%1%2 %3 {%4} %5")
                       .arg(QString(depth * 2, u' '), QString::number(node->nodeType()), node->nodeName(),
                            node->namespaceURI(), node->nodeValue());
    // Nodes without an attribute map are skipped by the null test. Attributes are listed in map
    // order, so a changed order counts as a difference.
    if (NamedNodeMapPtr attributes = node->attributes())
        for (long i = 0; i < attributes->length(); ++i)
            line += u' ' + attributes->item(i)->nodeName() + u'=' + attributes->item(i)->nodeValue();
    // The parent goes out before its children, which gives document order.
    out << line;
    for (NodePtr child = node->firstChild(); child; child = child->nextSibling())
        describe(child, depth + 1, out);
}

// Gives a tree as a list, so that a failed QCOMPARE names the first index that differs and with it
// the node.
QStringList structure(const DocumentPtr &doc)
{
    QStringList out;
    describe(doc, 0, out);
    return out;
}

// Reads a file with the white space setting made beforehand, as it governs the load itself. A
// failed load only prints a warning and the document is still returned, so a caller that depends
// on content has to check for it, as roundTripIsStable does with documentElement().
DocumentPtr loaded(const QString &path, bool preserve = false)
{
    DocumentPtr doc = Document::create();
    doc->setPreserveWhiteSpace(preserve);
    if (!doc->load(path))
        qWarning() << path << doc->parseError().reason;
    return doc;
}

// Each element's own character data (its text and CDATA children in order) as a parser that
// keeps every blank reads the text. Blanks between the children of an element that holds
// elements and no character data are layout, not content.
void collectCharacterData(const NodePtr &element, QStringList &out)
{
    // Two passes are needed: whether a blank counts depends on all the children, and character
    // data may come after the blank. In "<p> <b/> </p>" both blanks are layout, while in "<p>
    // <b/>x</p>" the first one is content.
    bool holdsElements = false;
    bool holdsCharacterData = false;
    for (NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        holdsElements |= child->nodeType() == NODE_ELEMENT;
        holdsCharacterData |= child->nodeType() == NODE_CDATA_SECTION
                              || (child->nodeType() == NODE_TEXT && !child->nodeValue().trimmed().isEmpty());
    }
    // An element with no child elements keeps its blanks, so "<p> </p>" gives "p:  " with the
    // blank after the separator.
    const bool blanksAreLayout = holdsElements && !holdsCharacterData;
    QString own;
    for (NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        // Other kinds of children, such as comments and processing instructions, add nothing to
        // the text and do not end it: the CDATA sections "a" and "b" around a comment give "ab".
        if (child->nodeType() == NODE_ELEMENT)
            collectCharacterData(child, out);
        else if ((child->nodeType() == NODE_TEXT && !blanksAreLayout) || child->nodeType() == NODE_CDATA_SECTION)
            own += child->nodeValue();
    }
    // Prepending after the children have been visited puts an element before its descendants but
    // later siblings before earlier ones: "<r><p/><q/></r>" gives r, q, p. Both sides of a
    // comparison are built this way, so the order does not matter to it.
    out.prepend(element->nodeName() + QStringLiteral(": ") + own);
}

// Blanks have to be kept here, or white space wrongly added by a writer would vanish before it
// could be compared. If the text does not parse, the parser's reason is the only entry, so the
// failed comparison shows it.
QStringList characterData(const QByteArray &xml)
{
    DocumentPtr doc = Document::create();
    doc->setPreserveWhiteSpace(true);
    if (!doc->loadXML(QString::fromUtf8(xml)))
        return {doc->parseError().reason};
    QStringList out;
    collectCharacterData(doc->documentElement(), out);
    return out;
}

} // namespace

// Qt Test runs each private slot as a case. A slot ending in _data runs first and fills a table,
// and the slot of the same name without the ending is then run once per row, reading the columns
// by name with QFETCH or QTEST.
class TestDomIO : public QObject
{
    Q_OBJECT

private slots:
    void roundTripIsStable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("preserve");
        // Six files in two white space modes make twelve rows, named like "mixed.xml preserving".
        for (const char *name :
             {"doctype.xml", "namespaces.xml", "mixed.xml", "latin1.xml", "utf16.xml", "local-dtd.xml"})
            for (bool preserve : {false, true})
                QTest::addRow("%s %s", name, preserve ? "preserving" : "dropping") << fixture(name) << preserve;
    }

    void roundTripIsStable()
    {
        QFETCH(QString, file);
        QFETCH(bool, preserve);
        DocumentPtr first = loaded(file, preserve);
        // loaded() does not fail by itself, so this stops the case before an empty document is
        // compared with another empty one.
        QVERIFY(first->documentElement());
        const QByteArray once = first->saveBytes();
        DocumentPtr second = Document::create();
        second->setPreserveWhiteSpace(preserve);
        // Bytes carry no location of their own, so the path of the original file is handed over
        // with them.
        QVERIFY2(second->loadBytes(once, file), qPrintable(second->parseError().reason));
        // The trees are compared before the bytes, because a difference here points to a node.
        // Equal bytes on the second save then show that writing has reached a fixed point.
        QCOMPARE(structure(second), structure(first));
        QCOMPARE(second->saveBytes(), once);
    }

    void prologIsKeptAsWritten()
    {
        DocumentPtr doc = loaded(fixture("doctype.xml"));
        // The XML declaration is a processing instruction node, and the conversion yields null if
        // the first child is anything else.
        ProcessingInstructionPtr declaration(doc->firstChild());
        QVERIFY(declaration);
        QCOMPARE(declaration->target(), QStringLiteral("xml"));
        // The data keeps the quote characters of the source, double for the version and single for
        // standalone, where a rebuilt declaration would use one style.
        QCOMPARE(declaration->data(), QStringLiteral("version=\"1.0\" standalone='yes'"));
        QCOMPARE(doc->doctype()->name(), QStringLiteral("catalog"));
        QVERIFY(doc->doctype()->internalSubset().contains(QStringLiteral("'quotes' ] -->")));
        // The parameter entity "kinds" checked below is not counted among the entities, only the
        // general one.
        QCOMPARE(doc->doctype()->entities()->length(), 1L);
        const QString xml = doc->xml();
        QVERIFY(xml.contains(QStringLiteral("<!ENTITY % kinds \"book|disc\">")));
        // The same reference has two faces: it is written back as "&company;", also inside an
        // attribute value, while text() further down gives its replacement.
        QVERIFY(xml.contains(QStringLiteral("<item kind=\"&company;\">Made by &company;</item>")));
        QVERIFY(xml.endsWith(QStringLiteral("<?after the root?>\n<!-- trailing comment -->\n")));
        QCOMPARE(ElementPtr(doc->documentElement()->firstChild())->text(), QStringLiteral("Made by Halvery & Sons"));
        // The declaration is an ordinary first child: removable, and the document still writes.
        doc->removeChild(declaration);
        QVERIFY(doc->xml().startsWith(QStringLiteral("<!-- before the DOCTYPE -->")));
    }

    void whiteSpaceModel()
    {
        DocumentPtr doc = loaded(fixture("mixed.xml"));
        ElementPtr root = doc->documentElement();
        ElementPtr p(root->firstChild());
        QCOMPARE(p->childNodes()->length(), 4L); // the blank between </b> and <i> is gone
        // The space between "bold" and "italic" belongs to the blank that has no node any more, so
        // text() has to put it back from what the parser remembered.
        QCOMPARE(p->text(), QStringLiteral("Some bold italic text."));
        ElementPtr code(p->nextSibling());
        // Only text that is blank throughout is dropped. Text with other characters keeps its
        // leading and trailing blanks and its line breaks.
        QCOMPARE(code->firstChild()->nodeValue(), QStringLiteral("  keep\n    this   "));
        // The dropped white space is written back as it was read.
        QVERIFY(root->xml().contains(QStringLiteral("<b>bold</b> <i>italic</i>")));
        QVERIFY(root->xml().contains(QStringLiteral("<spaced>   </spaced>")));
        QVERIFY(root->xml().contains(QStringLiteral("<empty></empty>")));

        DocumentPtr kept = loaded(fixture("mixed.xml"), true);
        // With white space kept, the blank before the first element is item 0 and the paragraph
        // moves to item 1. Its own blank makes the four children five.
        QCOMPARE(ElementPtr(kept->documentElement()->childNodes()->item(1))->childNodes()->length(), 5L);
    }

    // Blank text dropped while the parser reads, against the same rule applied to the whole
    // tree afterwards (a load that validates against the DTD keeps the text until then).
    void blankTextDroppedWhileReading_data()
    {
        QTest::addColumn<QString>("body");
        const QString wide(5000, u' ');
        // The text of the first element starts and ends with 5000 blanks around one letter. Its
        // leading run cannot be judged until the letter arrives, and then all 10001 characters
        // must be there, however many pieces the parser delivers them in.
        QTest::newRow("runs across parser buffers") << u"<a>"_s + wide + u"x"_s + wide + u"</a><b>"_s
                                                           + QString(20000, u' ') + u"</b>"_s + QString(3000, u'\n')
                                                           + u"<c/>"_s + wide;
        QTest::newRow("character references") << u"<a> &#32; </a><b> &#32;x </b><c>&#10;</c>"_s;
        QTest::newRow("predefined entities") << u"<a>  &amp;  </a><b>  &lt;</b>"_s;
        QTest::newRow("entity references") << u"<a>  &e;  </a> &e; <b>&e;  </b>"_s;
        // The entity t stands for an element holding a blank, so the rule also has to agree on
        // content that comes out of an entity.
        QTest::newRow("entity with elements") << u"  &t;  <a>&t;</a>"_s;
        // The setting is inherited and can be switched back further down: the first c lies under
        // "default", the second under "preserve".
        QTest::newRow("xml:space") << u"<a xml:space='preserve'> <b xml:space='default'> <c> </c> </b> <c> </c></a>"_s;
        QTest::newRow("mixed content") << u"<a>x <b>y</b> <c>z</c> </a>"_s;
        QTest::newRow("comments, PIs, CDATA") << u"<a> <!--c--> <?p d?> <![CDATA[ ]]> <b/> </a>"_s;
    }

    // Reads one file in two ways and expects the same tree and bytes. The rows do not state which
    // blanks should go, only that both ways agree.
    void blankTextDroppedWhileReading()
    {
        QFETCH(QString, body);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("blanks.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every element the rows use is declared ANY, and xml:space is declared on the two
        // elements that carry it. Without these declarations the validating load below would
        // refuse the file.
        file.write(
            "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT a ANY><!ELEMENT b ANY><!ELEMENT c ANY>"
            "<!ATTLIST a xml:space (default|preserve) #IMPLIED><!ATTLIST b xml:space (default|preserve) #IMPLIED>"
            "<!ENTITY e 'v'><!ENTITY t '<c> </c>'>]>\n<r>"
            + body.toUtf8() + "</r>\n");
        // Closing flushes the buffered data, so the loads below see the whole file.
        file.close();
        DocumentPtr reading = Document::create();
        // Turning validation off selects dropping during the read. The second document leaves it
        // at its default, which is on, and so takes the other way.
        reading->setValidateOnParse(false);
        QVERIFY2(reading->load(file.fileName()), qPrintable(reading->parseError().reason));
        DocumentPtr afterwards = Document::create();
        QVERIFY2(afterwards->load(file.fileName()), qPrintable(afterwards->parseError().reason));
        QCOMPARE(structure(reading), structure(afterwards));
        QCOMPARE(reading->saveBytes(), afterwards->saveBytes());
    }

    void namespacesStandWhereTheyWere()
    {
        DocumentPtr doc = loaded(fixture("namespaces.xml"));
        ElementPtr root = doc->documentElement();
        QCOMPARE(root->namespaceURI(), QStringLiteral("urn:default"));
        // Namespace declarations count as attributes, as the next check shows by reading one by
        // its qualified name.
        QCOMPARE(root->attributes()->length(), 3L);
        QCOMPARE(root->getAttribute(QStringLiteral("xmlns:a")), QStringLiteral("urn:a"));
        NodeListPtr children = root->childNodes();
        QCOMPARE(children->item(1)->namespaceURI(), QStringLiteral("urn:other"));
        ElementPtr plain(doc->getElementsByTagName(QStringLiteral("plain"))->item(0));
        QCOMPARE(plain->namespaceURI(), QString());
        // Moved out of its declarations' scope, a node carries what it needs.
        NodePtr leaf = doc->getElementsByTagName(QStringLiteral("b:leaf"))->item(0);
        root->appendChild(leaf);
        QVERIFY(root->xml().contains(QStringLiteral("<b:leaf xmlns:b=\"urn:b\"/>")));
        DocumentPtr again = Document::create();
        // An undeclared prefix is a parse error, so this load also proves that the moved node left
        // no prefix without a declaration.
        QVERIFY(again->loadXML(doc->xml()));

        // Declarations keep their written place among the attributes.
        const QString mixed = QStringLiteral("<r a=\"1\" xmlns:p=\"urn:p\" b=\"2\" p:c=\"3\" xmlns=\"urn:d\"/>");
        QVERIFY(again->loadXML(mixed));
        QStringList names;
        NamedNodeMapPtr attributes = again->documentElement()->attributes();
        // nextNode() steps through the map and returns null at its end, which ends the loop.
        while (NodePtr attribute = attributes->nextNode())
            names << attribute->nodeName();
        QCOMPARE(names, QStringList({"a", "xmlns:p", "b", "p:c", "xmlns"}));
        QCOMPARE(again->documentElement()->xml(), mixed);
    }

    void createdNamesGetXmlnsEmptyOnlyUnderARealDefaultNamespace_data()
    {
        QTest::addColumn<bool>("parsedRoot");
        QTest::addColumn<QString>("expected");
        // A root built in memory with a default declaration as a plain attribute is itself in
        // no namespace: its created children need no xmlns="" and the declaration is not doubled.
        QTest::newRow("built root") << false << QStringLiteral("<r xmlns=\"urn:d\"><c/></r>");
        // Without xmlns="" on the child, reading the output again would put c into "urn:d",
        // although createElement() made it without a namespace.
        QTest::newRow("parsed root") << true << QStringLiteral("<r xmlns=\"urn:d\"><c xmlns=\"\"/></r>");
    }

    void createdNamesGetXmlnsEmptyOnlyUnderARealDefaultNamespace()
    {
        QFETCH(bool, parsedRoot);
        QFETCH(QString, expected);
        DocumentPtr doc = Document::create();
        if (parsedRoot) {
            QVERIFY(doc->loadXML(QStringLiteral("<r xmlns=\"urn:d\"/>")));
        } else {
            // The element is created without a namespace, and setting xmlns on it afterwards as an
            // attribute does not change that.
            ElementPtr root = doc->createElement(QStringLiteral("r"));
            root->setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:d"));
            doc->appendChild(root);
        }
        doc->documentElement()->appendChild(doc->createElement(QStringLiteral("c")));
        QCOMPARE(doc->documentElement()->xml(), expected);
    }

    void encodingsAreReadAndWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("latin-1") << fixture("latin1.xml") << QStringLiteral("na\u00efve \u00e0 la carte")
                                 << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r a=\"caf\xe9\">");
        // The start is the little-endian byte order mark FF FE followed by "<" and "?" in two
        // bytes each. The length 6 is needed because the bytes contain zeros, at which a plain C
        // string would end.
        QTest::newRow("utf-16") << fixture("utf16.xml") << QStringLiteral("\u00fcber \u20ac")
                                << QByteArray("\xff\xfe<\0?\0", 6);
    }

    void encodingsAreReadAndWritten()
    {
        QFETCH(QString, file);
        DocumentPtr doc = loaded(file);
        QTEST(doc->documentElement()->text(), "text");
        QFETCH(QByteArray, start);
        QVERIFY(doc->saveBytes().startsWith(start));
    }

    void charactersOutsideTheEncodingBecomeReferences()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u20ac\u00e9</r>")));
        QVERIFY(doc->saveBytes().contains("<r>&#8364;\xe9</r>"));
        // The encoding of a save is taken from the declaration node, so changing its value is
        // enough to make the next save fail.
        doc->firstChild()->setNodeValue(QStringLiteral("version=\"1.0\" encoding=\"no-such-encoding\""));
        // The exception is caught by hand because its description is checked too, which
        // QVERIFY_THROWS_EXCEPTION does not offer.
        try {
            doc->saveBytes();
            QFAIL("no exception");
        } catch (const ComError &e) {
            QVERIFY(e.description().contains(QStringLiteral("no-such-encoding")));
        }
    }

    void badInputFailsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<long>("line");
        QTest::addColumn<QString>("srcText");
        // A line of -1 and an empty source text mean that the value is not checked in that row.
        // The line numbers need their L suffix because a streamed value must have the type of its
        // column, here long.
        QTest::newRow("truncated") << fixture("truncated.xml") << 4L << "<b>";
        QTest::newRow("wrong encoding") << fixture("wrong-encoding.xml") << 2L << "";
        QTest::newRow("billion laughs") << fixture("billion-laughs.xml") << -1L << "";
        QTest::newRow("breaks its DTD") << fixture("invalid-dtd.xml") << 7L << "<b/>";
    }

    void badInputFailsCleanly()
    {
        QFETCH(QString, file);
        QFETCH(long, line);
        DocumentPtr doc = Document::create();
        // The document starts with content, so the last check proves that a failed load empties it
        // instead of leaving the old tree in place.
        doc->appendChild(doc->createElement(QStringLiteral("old")));
        QVERIFY(!doc->load(file));
        const ParseError error = doc->parseError();
        QVERIFY(error.errorCode < 0);
        QVERIFY(!error.reason.isEmpty());
        QVERIFY(error.line >= 0 && error.linepos >= 0);
        if (line >= 0)
            QCOMPARE(error.line, line);
        QFETCH(QString, srcText);
        if (!srcText.isEmpty())
            QCOMPARE(error.srcText, srcText);
        QVERIFY(!doc->hasChildNodes());
    }

    // The line of an error in a file is given by its start: a line of megabytes is never read
    // whole to report it.
    void anErrorOnALongLineShowsItsStart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<r>\n<a b=\"" + QByteArray(9000, 'x') + "\" <\n</r>\n");
        file.close();
        DocumentPtr doc = Document::create();
        QVERIFY(!doc->load(path));
        QCOMPARE(doc->parseError().line, 2L);
        // The reported text stops at 4096 characters: the six of <a b=" and then 4090 of the
        // value.
        QCOMPARE(doc->parseError().srcText, QStringLiteral("<a b=\"") + QString(4096 - 6, u'x'));
    }

    // A load past its memory limit stops with that reason; within an ample one it loads.
    void aLoadStopsAtItsMemoryLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<r>\n" + QByteArray("<a/>\n").repeated(5000) + "</r>\n");
        file.close();
        DocumentPtr doc = Document::create();
        {
            // Below anything the program holds now: the first look stops the parse.
            const MemoryLimit limit(-1);
            // The limit object lives only in this block, so it is gone before the ample one is
            // made.
            QVERIFY(!doc->load(path));
        }
        QVERIFY2(doc->parseError().reason.startsWith(QStringLiteral("The document needs more memory than")),
                 qPrintable(doc->parseError().reason));
        // A line above zero shows that the parse was under way when it was stopped.
        QVERIFY(doc->parseError().line > 0);
        // The cast comes before the shift because 1 << 40 does not fit into an int.
        const MemoryLimit ample(qint64(1) << 40);
        QVERIFY(doc->load(path));
    }

    // A DTD out of reach (here over http, which is not read unless allowed) leaves the
    // validity unknown: the document loads and says what it did not read.
    void unreadDtdIsNamed()
    {
        DocumentPtr doc = Document::create();
        // Validation is on by default, yet the load succeeds, so a DTD that was not read must not
        // count as a validity error.
        QVERIFY2(doc->load(fixture("http-dtd.xml")), qPrintable(doc->parseError().reason));
        QCOMPARE(doc->unreadGrammar().size(), 1);
        QVERIFY2(doc->unreadGrammar().first().startsWith(QStringLiteral("http://127.0.0.1:9/unreachable.dtd: ")),
                 qPrintable(doc->unreadGrammar().first()));
    }

    // libxml2 refuses text nodes above 10 MB of a parse that is not "huge"; what the DOM holds
    // and saves it reads again, while the entity-expansion guard stays (billion laughs above).
    void textNodesAbove10MbReadBack_data()
    {
        QTest::addColumn<bool>("preserveWhiteSpace");
        QTest::newRow("blank text dropped while reading") << false;
        QTest::newRow("white space kept") << true;
    }
    void textNodesAbove10MbReadBack()
    {
        QFETCH(bool, preserveWhiteSpace);
        // Twelve million characters lie clearly above the parser's limit for a single text node.
        const QString big(12 * 1000 * 1000, QLatin1Char('x'));
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(QStringLiteral("<r><a/></r>")));
        // The text is put in through the DOM, so the large node meets the parser for the first
        // time when the saved bytes are read.
        doc->documentElement()->firstChild()->appendChild(doc->createTextNode(big));
        const QByteArray saved = doc->saveBytes();
        DocumentPtr again = Document::create();
        again->setPreserveWhiteSpace(preserveWhiteSpace);
        QVERIFY2(again->loadBytes(saved), qPrintable(again->parseError().reason));
        // Comparing sizes keeps a failure message down to two numbers instead of millions of
        // characters.
        QCOMPARE(again->documentElement()->text().size(), big.size());
    }

    void validationNeedsAGrammar()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(doc->validateOnParse());
        // Validation is on, but without a DOCTYPE there is nothing to validate against, so an
        // undeclared element is accepted.
        QVERIFY(doc->loadXML(QStringLiteral("<r><anything/></r>")));
        doc->setValidateOnParse(false);
        // The same file is refused in badInputFailsCleanly, where validation is left on. Here it
        // only has to be well-formed.
        QVERIFY(doc->load(fixture("invalid-dtd.xml")));
        doc->setValidateOnParse(true);
        // The setting can be changed between loads of one document, and each load goes by its
        // current value.
        QVERIFY2(doc->load(fixture("local-dtd.xml")), qPrintable(doc->parseError().reason));
        QCOMPARE(doc->documentElement()->text(), QStringLiteral("hello"));
    }

    void missingFileIsObjectNotFound()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(!doc->load(fixture("no-such-file.xml")));
        QCOMPARE(doc->parseError().errorCode, XML_E_OBJECT_NOT_FOUND);
        QCOMPARE(doc->parseError().line, 0L);
        // The address is kept even though nothing was loaded. The line is 0 because there is no
        // text to point into.
        QCOMPARE(doc->url(), fixture("no-such-file.xml"));
    }

    void loadXMLReportsPosition()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(!doc->loadXML(QStringLiteral("<r>\n<a>\n</r>")));
        QCOMPARE(doc->parseError().line, 3L);
        QVERIFY(doc->parseError().linepos > 0);
        QCOMPARE(doc->parseError().srcText, QStringLiteral("</r>"));
        QVERIFY(!doc->loadXML(QStringLiteral("<p:r/>"))); // an undeclared prefix is an error
    }

    void saveIsAtomic()
    {
        QTemporaryDir dir;
        // The blank, the "#" and the accented letter would be changed or cut if the path were
        // handled as a URL, where "#" starts a fragment.
        const QString path = dir.filePath(QStringLiteral("out file #1 \u00e9.xml"));
        DocumentPtr doc = loaded(fixture("namespaces.xml"));
        doc->save(path);
        DocumentPtr back = loaded(path);
        QCOMPARE(back->saveBytes(), doc->saveBytes());

        // A document that cannot be written leaves the old file as it was.
        doc->firstChild()->setNodeValue(QStringLiteral("version=\"1.0\" encoding=\"no-such-encoding\""));
        QVERIFY_THROWS_EXCEPTION(ComError, doc->save(path));
        // The comparison is with back, read from the file before the declaration was spoilt, as
        // doc itself can no longer be written.
        QCOMPARE(loaded(path)->saveBytes(), back->saveBytes());

        // The path goes through a regular file as if it were a folder, so no file can be created
        // there.
        const QString unwritable = path + QStringLiteral("/below-a-file.xml");
        try {
            back->save(unwritable);
            QFAIL("no exception");
        } catch (const ComError &e) {
            QVERIFY(e.description().contains(unwritable));
        }

        // A write the system stops half-way (a full disk, a size limit) is told with its reason.
        const QByteArray before = back->saveBytes();
        // The attribute alone takes 65536 characters, so the output is sure to pass the limit of
        // 4096 set below.
        back->documentElement()->setAttribute(QStringLiteral("long"), QString(64 * 1024, u'x'));
        try {
            // The limit stands inside the try block, so unwinding removes it before the handler
            // runs and the later code works without it.
            FileSizeLimit limit(4096);
            back->save(path);
            QFAIL("no exception");
        } catch (const ComError &e) {
            QCOMPARE(e.description(), QStringLiteral("The file \"%1\" cannot be saved: File too large").arg(path));
        }
        // The bytes were taken before the long attribute was added, so equality means that the
        // interrupted save left the earlier file whole.
        QCOMPARE(loaded(path)->saveBytes(), before);
    }

    // A writable file in a folder that refuses the atomic save's temporary file is written in place.
    void aFolderWithoutWritePermissionStillTakesTheSave()
    {
        QTemporaryDir dir;
        QVERIFY(FilePermissionsApply::grantToEveryone(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString path = dir.filePath(QStringLiteral("open.xml"));
        DocumentPtr doc = loaded(fixture("namespaces.xml"));
        doc->save(path);
        // The file is writable while its folder is not. Replacing a file needs a new entry in the
        // folder, whereas writing in place needs only the right to the file.
        QVERIFY(FilePermissionsApply::grantToEveryone(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        doc->documentElement()->setAttribute(QStringLiteral("added"), QStringLiteral("1"));
        {
            // Both objects last for this one save. They are destroyed in reverse order, asAUser
            // before data, and the result is read back after both are gone.
            OpenDataFolder data;
            FilePermissionsApply asAUser;
            doc->save(path);
        }
        QCOMPARE(loaded(path)->saveBytes(), doc->saveBytes());
        // Removing entries needs write permission on the folder, and QTemporaryDir removes them
        // when it is destroyed.
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // The source view's layout, parsed back as the view parses it (blanks dropped), saves with
    // the character data of the text it was made from: line breaks and indents go only where
    // white space is no content, and a save of the result reads back as itself.
    void layoutParsesBackToTheSameContent_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // The line break inside the CDATA section is content, so an indent placed next to the
        // section or within it would change the value of p.
        QTest::newRow("CDATA alone") << "<r>\n  <p><![CDATA[x <\n  y]]></p>\n  <q a=\"1\"/>\n</r>"_ba;
        QTest::newRow("CDATA beside an element") << "<r><p><b/><![CDATA[x]]></p></r>"_ba;
        QTest::newRow("CDATA sections and a comment") << "<r><p><![CDATA[a]]><!--c--><![CDATA[b]]></p></r>"_ba;
        QTest::newRow("comment alone") << "<r><p><!--c--></p><q><?pi x?></q></r>"_ba;
        QTest::newRow("comments between elements") << "<r><!--a--><p>x</p><!--b--><q/></r>"_ba;
        // The blank between "i" and "b" stands in an element without character data, so it is
        // treated as layout, unlike the blanks in the first paragraph.
        QTest::newRow("mixed content") << "<r><p>Hello <b>w</b> again<!--c--></p><p><i>i</i> <b>b</b></p></r>"_ba;
        QTest::newRow("xml:space preserve")
            << "<r><p xml:space='preserve'> <![CDATA[x]]> <!--c--> <b/></p><q><![CDATA[y]]></q></r>"_ba;
    }

    void layoutParsesBackToTheSameContent()
    {
        QFETCH(QByteArray, xml);
        DocumentPtr original = Document::create();
        QVERIFY(original->loadXML(QString::fromUtf8(xml)));
        QByteArray text;
        // The layout arrives in pieces through the callback, and appending them in order gives the
        // whole text.
        Serializer::layout(original->rawNode(), [&](QByteArrayView piece) { text += piece; });
        DocumentPtr back = Document::create();
        QVERIFY2(back->loadXML(QString::fromUtf8(text)), qPrintable(back->parseError().reason));
        const QByteArray saved = back->saveBytes();
        // Both sides are read with blanks kept. For "CDATA beside an element" each must give "r:
        // ", "p: x", "b: ", and an indent added around the section would show up in the entry for
        // p, since p holds character data.
        QCOMPARE(characterData(saved), characterData(xml));
        DocumentPtr reopened = Document::create();
        QVERIFY(reopened->loadXML(QString::fromUtf8(saved)));
        QCOMPARE(reopened->saveBytes(), saved);
    }

    void longInternalSubsetIsKeptWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long-subset.xml"));
        // The comment is a little over 400 KiB, so the subset is one long run that must come back
        // uncut.
        const QByteArray comment = "<!-- " + QByteArray(400 * 1024, 'x') + " -->";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE r [\n" + comment + "\n<!ELEMENT r EMPTY>\n]>\n<r/>\n");
        file.close();
        DocumentPtr doc = loaded(path);
        QVERIFY(doc->documentElement());
        // The subset is everything between the brackets, including the line breaks right after "["
        // and before "]".
        QCOMPARE(doc->doctype()->internalSubset(), QString::fromLatin1("\n" + comment + "\n<!ELEMENT r EMPTY>\n"));
    }

    void loadReplacesContentButKeepsHandlesAlive()
    {
        DocumentPtr doc = loaded(fixture("mixed.xml"));
        NodePtr oldRoot = doc->documentElement();
        QVERIFY(doc->loadXML(QStringLiteral("<new/>")));
        QCOMPARE(doc->documentElement()->nodeName(), QStringLiteral("new"));
        // The old root is detached but keeps its children, so a handle taken before the load can
        // still be read and used.
        QVERIFY(!oldRoot->parentNode());
        QCOMPARE(oldRoot->firstChild()->nodeName(), QStringLiteral("p"));
        // A node of the replaced tree can be moved into the new one, which takes it away from the
        // old root.
        doc->documentElement()->appendChild(oldRoot->firstChild());
        QVERIFY(doc->xml().startsWith(QStringLiteral("<new><p>Some")));
        // A node of the new tree given to the old one goes in as a copy of that tree's own.
        NodePtr fresh = doc->createElement(QStringLiteral("fresh"));
        // appendChild() returns the node that went in. Since that is a copy, callers have to go on
        // with the returned node, as the handle passed in still refers to the other tree.
        QCOMPARE(oldRoot->appendChild(fresh)->nodeName(), QStringLiteral("fresh"));
        QVERIFY(oldRoot->lastChild() != fresh);
        // With this handle to the document released, the old tree must still serialise through
        // oldRoot.
        doc = nullptr;
        QVERIFY(oldRoot->xml().endsWith(QStringLiteral("<fresh/></doc>")));
    }

    void entityContentIsReadOnly()
    {
        DocumentPtr doc = loaded(fixture("doctype.xml"));
        ElementPtr item(doc->documentElement()->firstChild());
        NodePtr reference = item->lastChild();
        // Both sides are cast to int so that QCOMPARE gets two values of the same type.
        QCOMPARE(int(reference->nodeType()), int(NODE_ENTITY_REFERENCE));
        NodePtr content = reference->firstChild();
        QCOMPARE(content->nodeValue(), QStringLiteral("Halvery & Sons"));
        // Appending would move the node out of the reference, so it is refused although the target
        // itself can be changed.
        QVERIFY_THROWS_EXCEPTION(ComError, item->appendChild(content));
        QVERIFY_THROWS_EXCEPTION(ComError, doc->doctype()->removeChild(doc->doctype()->entities()->item(0)));
        // The reference is still written as it was, so the refused calls left nothing half done.
        QVERIFY(doc->xml().contains(QStringLiteral("Made by &company;</item>")));
    }

    void selectionProperties()
    {
        DocumentPtr doc = Document::create();
        QCOMPARE(doc->getProperty(QStringLiteral("SelectionLanguage")).toString(), QStringLiteral("XPath"));
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QStringLiteral("xmlns:p='urn:p'"));
        QCOMPARE(doc->getProperty(QStringLiteral("SelectionNamespaces")).toString(), QStringLiteral("xmlns:p='urn:p'"));
        QVERIFY_THROWS_EXCEPTION(ComError, doc->setProperty(QStringLiteral("NoSuchProperty"), 1));
        // The property exists here but the value is not accepted, whereas the call before fails on
        // the name.
        QVERIFY_THROWS_EXCEPTION(ComError,
                                 doc->setProperty(QStringLiteral("SelectionLanguage"), QStringLiteral("SQL")));
    }
    // A character the declared encoding lacks becomes a reference in text and attribute values;
    // anywhere else no reference can stand, and the save is refused, naming the character and
    // its place, before anything is written.
    void charactersTheEncodingLacks_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("body");
        // A refusal need only occur somewhere in the message, so most rows give just the part that
        // names the place.
        QTest::addColumn<QString>("refusal"); // empty: saves and loads again
        QTest::newRow("text and attribute value") << "US-ASCII" << "<r a=\"caf\u00e9\">caf\u00e9 \u20ac</r>" << "";
        // Latin-1 has the character, so a name holding it needs no reference and the save goes
        // through.
        QTest::newRow("a name the encoding holds") << "ISO-8859-1" << "<r n\u00e9e=\"x\"/>" << "";
        QTest::newRow("attribute name")
            << "US-ASCII" << "<schema n\u00e9e=\"x\"/>"
            << "\"\u00e9\" (U+00E9) cannot be written in the encoding \"US-ASCII\": it stands in the name of the "
               "attribute \"n\u00e9e\" of the element /schema";
        QTest::newRow("element name") << "ISO-8859-1" << "<r><\u015fx/></r>"
                                      << "\"\u015f\" (U+015F) cannot be written in the encoding \"ISO-8859-1\": it "
                                         "stands in the name of the element /r/\u015fx";
        // The second of two elements with the same name gets an index, hence a[2], while the
        // single root is named without one.
        QTest::newRow("comment") << "US-ASCII" << "<r><a/><a><!--caf\u00e9--></a></r>"
                                 << "stands in a comment in the element /r/a[2]";
        QTest::newRow("processing instruction")
            << "US-ASCII" << "<r/><?p caf\u00e9?>" << "stands in the processing instruction \"p\" in the document";
        QTest::newRow("CDATA section") << "US-ASCII" << "<r><![CDATA[caf\u00e9]]></r>"
                                       << "stands in a CDATA section in the element /r";
        QTest::newRow("namespace prefix")
            << "US-ASCII" << "<r xmlns:\u00e9=\"urn:x\"/>" << "stands in the namespace prefix \"\u00e9\" declared on";
        // The body is plain ASCII, so it is the encoding itself that is refused and not a
        // character.
        QTest::newRow("UTF-7, which no reader reads back")
            << "UTF-7" << "<r a=\"1\">x</r>" << "The encoding \"UTF-7\" is not one that XML readers read back";
    }

    void charactersTheEncodingLacks()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, body);
        QFETCH(QString, refusal);
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n%2").arg(encoding, body)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.xml"));
        QFile old(path);
        // An earlier file of six bytes stands at the path, so a refused save can be told from one
        // that truncated or replaced it.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("<old/>") == 6);
        old.close();
        if (!refusal.isEmpty()) {
            try {
                doc->save(path);
                QFAIL("no exception");
            } catch (const ComError &e) {
                QVERIFY2(e.description().contains(refusal), qPrintable(e.description()));
            }
            // Opening by name again reads whatever stands at the path now, so a replaced file
            // would be noticed as well as an overwritten one.
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("<old/>"));
            return;
        }
        doc->save(path);
        const DocumentPtr back = loaded(path);
        QVERIFY(back->documentElement());
        // The references written stand for the characters: the values read back are the same.
        const auto content = [](const DocumentPtr &d) {
            // The values are compared after parsing, so "caf&#233;" in the file and the original
            // character count as equal.
            QStringList out{d->documentElement()->text()};
            const NamedNodeMapPtr attributes = d->documentElement()->attributes();
            for (long i = 0; i < attributes->length(); ++i)
                out << attributes->item(i)->nodeName() + u'=' + attributes->item(i)->nodeValue();
            return out;
        };
        QCOMPARE(content(back), content(doc));
    }

    // Namespace names holding '&', written as a reference or through an entity, or that are no
    // URI at all, read back as they were declared.
    void namespaceNamesWithReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("uri");
        QTest::newRow("default, &amp;") << "<r xmlns=\"http://example.com/?a=1&amp;b=2\"/>"
                                        << "http://example.com/?a=1&b=2";
        QTest::newRow("prefixed, &#38;") << "<p:r xmlns:p=\"http://example.com/?a=1&#38;b=2\"/>"
                                         << "http://example.com/?a=1&b=2";
        // The entity's declaration turns &#38; into "&", which leaves "a=1&#38;b" as its value.
        // Using the entity resolves the rest, giving "a=1&b" at the end of the name.
        QTest::newRow("through an entity") << "<!DOCTYPE r [<!ENTITY q \"a=1&#38;#38;b\">]><r xmlns=\"urn:x?&q;\"/>"
                                           << "urn:x?a=1&b";
        QTest::newRow("no URI (a space)") << "<p:r xmlns:p=\"http:// example.com/ns\"/>"
                                          << "http:// example.com/ns";
    }

    void namespaceNamesWithReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, uri);
        DocumentPtr doc = Document::create();
        // The entity row has a DOCTYPE that declares no elements, so validation would refuse it
        // for a reason that has nothing to do with names.
        doc->setValidateOnParse(false);
        QVERIFY(doc->loadXML(text));
        QCOMPARE(doc->documentElement()->namespaceURI(), uri);
        const QByteArray saved = doc->saveBytes();
        DocumentPtr back = Document::create();
        back->setValidateOnParse(false);
        // On failure the saved bytes are the message, which shows how the name was written.
        QVERIFY2(back->loadBytes(saved, QString()), saved.constData());
        QCOMPARE(back->documentElement()->namespaceURI(), uri);
        QCOMPARE(back->saveBytes(), saved);
    }

    // A namespace declaration the DTD supplies is not written, as no other defaulted attribute
    // is; one written in the document stays.
    void defaultedNamespaceDeclarations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("childNamespace");
        // The DTD also supplies an ordinary default, d="v", so the row covers both kinds of
        // defaulted attribute side by side.
        QTest::newRow("prefixed") << "<!DOCTYPE r [<!ATTLIST r xmlns:p CDATA #FIXED \"urn:p\" d CDATA \"v\">]>\n"
                                     "<r><p:x/></r>"
                                  << "urn:p";
        QTest::newRow("default namespace") << "<!DOCTYPE r [<!ATTLIST r xmlns CDATA #FIXED \"urn:d\">]>\n<r><x/></r>"
                                           << "urn:d";
        QTest::newRow("a default no one could write")
            << "<!DOCTYPE r [<!ATTLIST r xmlns:p CDATA #FIXED \"\">]>\n<r><x/></r>" << "";
        // The value is the same as the DTD's, so only the fact that it was written in the document
        // decides that it stays, and after the attribute a.
        QTest::newRow("written as well")
            << "<!DOCTYPE r [<!ATTLIST r xmlns:p CDATA #FIXED \"urn:p\">]>\n<r a=\"1\" xmlns:p=\"urn:p\"><p:x/></r>"
            << "urn:p";
    }

    void defaultedNamespaceDeclarations()
    {
        QFETCH(QString, text);
        DocumentPtr doc = Document::create();
        // These DTDs declare attributes but no elements, so the documents would not pass
        // validation.
        doc->setValidateOnParse(false);
        QVERIFY(doc->loadXML(text));
        QTEST(doc->documentElement()->firstChild()->namespaceURI(), "childNamespace");
        const QByteArray saved = doc->saveBytes();
        // Equality with the source means that nothing from the DTD was added to the tags. Trimming
        // takes off the line break at the end of the output.
        QCOMPARE(QString::fromUtf8(saved).trimmed(), text);
        DocumentPtr back = Document::create();
        back->setValidateOnParse(false);
        QVERIFY2(back->loadBytes(saved, QString()), qPrintable(back->parseError().reason));
        // The declaration left out of the tag comes from the DTD again on reading, so the child
        // resolves to the same namespace.
        QTEST(back->documentElement()->firstChild()->namespaceURI(), "childNamespace");
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class it
// refers to.
LEXARA_TEST(TestDomIO);
#include "tst_io.moc"
