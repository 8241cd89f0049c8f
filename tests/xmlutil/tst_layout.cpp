// A file saved after one edit differs from the file read only in the lines of the edit: the
// white space between its elements, its start tags' spacing and quotes and its line ends stay.
#include "tests/support/LayoutFixtures.h"
#include "tests/support/LineDiff.h"
#include "tests/support/TestMain.h"
#include "platform/dom/XPath.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What an edit works on. The test fills it in this order: the bytes written to the file, an empty
// pointer that Load sets, and the path. An edit reads the original bytes from here, because the
// save goes over the same path and the file no longer holds them.
struct Document
{
    QByteArray before;
    dom::DocumentPtr dom;
    QString path;
};

// A file that can't be opened reads as empty, so a lost file shows up as a difference and not as
// an error of its own.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test runs on. The destructor of the file closes it, so the bytes can be read as soon as the
    // helper returns.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// One line per node, attributes included, indented by depth: what the tree and the grid show.
void describe(const dom::NodePtr &node, int depth, QStringList &out)
{
    // Depth is part of the line, so two trees with the same nodes nested differently give
    // different lists.
    QString line = QString(depth * 2, u' ') + QString::number(node->nodeType()) + u' ' + node->nodeName() + u' '
                   + node->nodeValue();
    // A node without an attribute map skips the loop.
    if (const dom::NamedNodeMapPtr attributes = node->attributes())
        for (long i = 0; i < attributes->length(); ++i)
            line += u' ' + attributes->item(i)->nodeName() + u'=' + attributes->item(i)->nodeValue();
    out << line;
    // A node's own line comes before those of its children, so the list follows document order.
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        describe(child, depth + 1, out);
}

// Starts at the document node and not at the root element, so comments and instructions beside the
// root are compared too.
QStringList structure(const dom::DocumentPtr &doc)
{
    QStringList out;
    describe(doc, 0, out);
    return out;
}

dom::ElementPtr element(const dom::DocumentPtr &doc, const QString &xpath)
{
    // The edits use the result without testing it, so each fixture must hold a match for every
    // XPath they ask for.
    return dom::ElementPtr(doc->selectSingleNode(xpath));
}

QByteArray indentOfLine(const QByteArray &line)
{
    // Counts leading blanks and tabs and stops at anything else: two blanks before a tag give two
    // blanks, and a line that starts with its tag gives an empty indent.
    qsizetype end = 0;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t'))
        ++end;
    return line.left(end);
}

// The line of the text that holds a piece of it.
QByteArray lineWith(const QByteArray &text, const QByteArray &piece)
{
    // The piece may stand anywhere in the line and the first such line wins. If no line holds it
    // the result is empty, and so is an indent taken from it.
    for (const QByteArray &line : LineDiff::lines(text))
        if (line.contains(piece))
            return line;
    return {};
}

// A new element in the document element's namespace.
dom::NodePtr added(const dom::DocumentPtr &doc)
{
    // Without the root's namespace, a document with a default namespace would need a declaration
    // on the new element, and its line would not be the bare tag the checks expect.
    return doc->createNode(dom::NODE_ELEMENT, u"added"_s, doc->documentElement()->namespaceURI());
}

// A node's text as it stands in the file: without the declarations its own xml repeats.
QByteArray ownText(const dom::NodePtr &node)
{
    // Takes out both the plain form, xmlns="u", and the prefixed one, xmlns:p="u", each with the
    // blank before it, so what is left can be looked up in the file's bytes.
    return node->xml().remove(QRegularExpression(u" xmlns(:\\w+)?=\"[^\"]*\""_s)).toUtf8();
}

// An edit and what the diff of the saved file must show for it; a failure names what differs.
using Check = std::function<QString(const LineDiff &)>;
using Edit = std::function<Check(Document &)>;

// Makes the edit itself on the removed line and compares the result with the added one. With from
// "1" and to "changed", a line holding n="1" must come back holding n="changed". The replacement
// covers every place in the line, so the old value should stand there once. An empty result means
// the check passed.
QString expectOneLine(const LineDiff &diff, const QByteArray &from, const QByteArray &to)
{
    // Comes first because the lines taken below exist only when each list has one.
    if (diff.removed.size() != 1 || diff.added.size() != 1)
        return u"one line should change"_s;
    QByteArray expected = diff.removed.first();
    expected.replace(from, to);
    return diff.added.first() == expected ? QString() : u"the changed line should differ only in the edit"_s;
}

// The line must match whole, with its indent and any carriage return, so a wrong depth or line end
// fails as well.
QString expectAdded(const LineDiff &diff, const QByteArray &line)
{
    if (!diff.removed.isEmpty() || diff.added.size() != 1)
        return u"one line should be added, none removed"_s;
    return diff.added.first() == line ? QString() : u"added: "_s + QString::fromUtf8(diff.added.first());
}

// The data rows carry an index into this list, which is built once and keeps its order. Each edit
// runs on the loaded tree, keeps by value what it must remember of the old state and returns a
// check that runs after the save.
const QList<std::pair<const char *, Edit>> &edits()
{
    static const QList<std::pair<const char *, Edit>> all{
        {"nothing",
         [](Document &d) -> Check {
             // Reads the file again and compares all its bytes; the line diff is not used here.
             return [before = d.before, path = d.path](const LineDiff &) {
                 return readAll(path) == before ? QString() : u"the file should be written byte for byte"_s;
             };
         }},
        {"attribute value",
         [](Document &d) -> Check {
             // The parentheses gather the attributes of the whole document before the first is
             // taken. An element named svg in no namespace is passed over.
             const dom::NodePtr attribute = d.dom->selectSingleNode(u"(//*[not(self::svg)]/@*)[1]"_s);
             // Has to be read before the new value is set, since the check looks for the old one
             // in the removed line.
             const QByteArray old = attribute->nodeValue().toUtf8();
             attribute->setNodeValue(u"changed"_s);
             return [old](const LineDiff &diff) { return expectOneLine(diff, old, "changed"); };
         }},
        {"element text",
         [](Document &d) -> Check {
             // Picks an element with text and no child elements, so that setting its text can't
             // remove a branch. One with its own xml:space is left out.
             const dom::ElementPtr e = element(d.dom, u"(//*[text() and not(*) and not(@xml:space)])[1]"_s);
             const QByteArray old = e->text().toUtf8();
             e->setText(u"Kettle"_s);
             return [old](const LineDiff &diff) { return expectOneLine(diff, old, "Kettle"); };
         }},
        {"sibling inserted",
         [](Document &d) -> Check {
             const dom::ElementPtr first = element(d.dom, u"/*/*[1]"_s);
             // The new element should line up with the sibling it is put before, so the expected
             // indent comes from that sibling's line in the original bytes.
             const QByteArray indent = indentOfLine(lineWith(d.before, "<" + first->nodeName().toUtf8()));
             first->parentNode()->insertBefore(added(d.dom), first);
             // One carriage return anywhere marks the file as using CR LF. Lines are cut at the
             // line feed, so the expected line then ends in the carriage return.
             const QByteArray end = d.before.contains('\r') ? "\r" : "";
             return [=](const LineDiff &diff) { return expectAdded(diff, indent + "<added/>" + end); };
         }},
        {"child appended last",
         [](Document &d) -> Check {
             const dom::ElementPtr root = d.dom->documentElement();
             // The line is found by the last child's name, so it may belong to an earlier element
             // of that name; this works as long as both have the same indent.
             const QByteArray indent = indentOfLine(lineWith(d.before, "<" + element(d.dom, u"/*/*[last()]"_s)->nodeName().toUtf8()));
             root->appendChild(added(d.dom));
             const QByteArray end = d.before.contains('\r') ? "\r" : "";
             return [=](const LineDiff &diff) { return expectAdded(diff, indent + "<added/>" + end); };
         }},
        {"leaf deleted",
         [](Document &d) -> Check {
             // The parentheses make last() count over the whole document; without them it would
             // mean the last child of each parent. Leaves under any xml:space are left out, as
             // white space there is content.
             const dom::ElementPtr leaf = element(d.dom, u"(//*[not(*) and not(ancestor-or-self::*/@xml:space)])[last()]"_s);
             // Must be taken while the leaf is still in the tree. The leaf has to fill its line
             // alone, because the check expects that whole line to go.
             const QByteArray line = lineWith(d.before, ownText(leaf));
             leaf->parentNode()->removeChild(leaf);
             return [line](const LineDiff &diff) {
                 // One line goes and none comes: a blank line left behind or a neighbour indented
                 // anew would show as an added line.
                 return diff.added.isEmpty() && diff.removed == QList<QByteArray>{line} ? QString()
                                                                                        : u"only the leaf's line should go"_s;
             };
         }},
        {"element renamed",
         [](Document &d) -> Check {
             // Puts a new element in the place of the root's first child. The check applies the
             // new name to each removed line and expects the added line at the same position, so
             // attributes, quotes and spacing must carry over.
             dom::ElementPtr old = element(d.dom, u"/*/*[1]"_s);
             const QByteArray name = old->nodeName().toUtf8();
             dom::ElementPtr renamed(d.dom->createNode(dom::NODE_ELEMENT, u"renamed"_s, old->namespaceURI()));
             HVXmlDom::ReplaceDOMElement(old, renamed);
             return [name](const LineDiff &diff) {
                 if (diff.removed.isEmpty() || diff.removed.size() != diff.added.size())
                     return u"the tag lines should change in place"_s;
                 // Works on a copy, since replace changes the array it is called on and the diff
                 // is const.
                 for (qsizetype i = 0; i < diff.removed.size(); ++i)
                     if (QByteArray(diff.removed[i]).replace(name, "renamed") != diff.added[i])
                         return u"a tag line changed more than its name"_s;
                 return QString();
             };
         }},
    };
    return all;
}

// An edit of a loaded document.
using Change = std::function<void(const dom::DocumentPtr &)>;

} // namespace

// Lets a test data column hold a Change. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void savedFileDiffersOnlyInTheEditedLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("edit");
        // Crosses each fixture with each edit; the row name gives both, so a failure tells which
        // pair broke.
        for (const LayoutFixture &fixture : layoutFixtures())
            for (qsizetype i = 0; i < edits().size(); ++i)
                QTest::addRow("%s, %s", fixture.name, edits()[i].first) << fixture.text << int(i);
    }

    void savedFileDiffersOnlyInTheEditedLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, edit);
        QTemporaryDir dir;
        Document d{text, {}, dir.filePath(u"file.xml"_s)};
        write(d.path, text);
        // Written before the load, so that a fixture naming this DTD finds it beside itself.
        write(dir.filePath(u"fonts.dtd"_s), layoutFixtureDtd());
        QCOMPARE(HVXmlDom::Load(d.dom, d.path), S_OK);
        // The edit has to run between load and save; the check it returns waits for the diff.
        const Check check = edits()[edit].second(d);
        QCOMPARE(HVXmlDom::SaveDocument(d.dom, d.path), S_OK);
        const QByteArray saved = readAll(d.path);
        const LineDiff diff = LineDiff::of(text, saved);
        const QString problem = check(diff);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + u"\n"_s + QString::fromUtf8(saved)));

        dom::DocumentPtr reopened;
        // Second half: the saved file must read back as the edited tree, and saving it again
        // without an edit must give the same bytes.
        QCOMPARE(HVXmlDom::Load(reopened, d.path), S_OK);
        QCOMPARE(structure(reopened), structure(d.dom));
        QCOMPARE(reopened->saveBytes(), saved);
    }

    // Where white space goes when nodes come and go; each result reads back as the tree edited.
    void editsPlaceNodesInTheLayout_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QByteArray>("saved");
        // Both helpers are captured by value, because the changes run after this function has
        // returned.
        const auto at = [](const dom::DocumentPtr &doc, const char *xpath) {
            return doc->selectSingleNode(QString::fromLatin1(xpath));
        };
        const auto make = [](const dom::DocumentPtr &doc, const char *name) -> dom::NodePtr {
            return doc->createElement(QString::fromLatin1(name));
        };
        QTest::newRow("the only child goes with its line")
            << QByteArray("<r>\n  <x/>\n</r>\n")
            << Change([=](const auto &doc) { doc->documentElement()->removeChild(at(doc, "//x")); })
            << QByteArray("<r>\n</r>\n");
        // Removing x makes two gaps meet: a blank line and indent before it, a plain line break
        // and indent after it. The one before stays. In the row above it is the one after, which
        // puts the end tag at its own depth.
        QTest::newRow("a blank line before a removed node stays")
            << QByteArray("<r>\n  <a/>\n\n  <x/>\n  <b/>\n</r>\n")
            << Change([=](const auto &doc) { doc->documentElement()->removeChild(at(doc, "//x")); })
            << QByteArray("<r>\n  <a/>\n\n  <b/>\n</r>\n");
        // The step of two blanks is the document's own: b stands at four, so c goes to six and b's
        // new end tag back to four.
        QTest::newRow("a first child in an empty element, one level deeper")
            << QByteArray("<r>\n  <a>\n    <b/>\n  </a>\n</r>\n")
            << Change([=](const auto &doc) { at(doc, "//b")->appendChild(make(doc, "c")); })
            << QByteArray("<r>\n  <a>\n    <b>\n      <c/>\n    </b>\n  </a>\n</r>\n");
        QTest::newRow("no layout, none made")
            << QByteArray("<r><a/></r>") << Change([=](const auto &doc) { at(doc, "//a")->appendChild(make(doc, "c")); })
            << QByteArray("<r><a><c/></a></r>");
        // Appending a node already in the tree moves it. Here a goes from two blanks to four, its
        // child b from four to six, and the line it left closes up.
        QTest::newRow("a branch moved deeper is indented deeper")
            << QByteArray("<r>\n  <a>\n    <b/>\n  </a>\n  <z/>\n</r>\n")
            << Change([=](const auto &doc) { at(doc, "//z")->appendChild(at(doc, "//a")); })
            << QByteArray("<r>\n  <z>\n    <a>\n      <b/>\n    </a>\n  </z>\n</r>\n");
        QTest::newRow("a replacement stands where the old node stood")
            << QByteArray("<r>\n  <a/>\n\n  <b/>\n</r>\n")
            << Change([=](const auto &doc) { doc->documentElement()->replaceChild(make(doc, "c"), at(doc, "//a")); })
            << QByteArray("<r>\n  <c/>\n\n  <b/>\n</r>\n");
        // The gap before b goes, since white space beside text would be read back as part of that
        // text.
        QTest::newRow("new text stands inline, as typed")
            << QByteArray("<r>\n  <a/>\n  <b/>\n</r>\n")
            << Change([=](const auto &doc) {
                   doc->documentElement()->insertBefore(doc->createTextNode(QStringLiteral("t")), at(doc, "//b"));
               })
            << QByteArray("<r>\n  <a/>t<b/>\n</r>\n");
        QTest::newRow("white space never comes to stand beside text")
            << QByteArray("<p>\n  word<!--c-->\n  <b/>\n</p>\n")
            << Change([=](const auto &doc) { doc->documentElement()->removeChild(at(doc, "//comment()")); })
            << QByteArray("<p>\n  word<b/>\n</p>\n");
        QTest::newRow("none added under xml:space preserve")
            << QByteArray("<r>\n  <p xml:space=\"preserve\"><a/></p>\n</r>\n")
            << Change([=](const auto &doc) { at(doc, "//p")->appendChild(make(doc, "b")); })
            << QByteArray("<r>\n  <p xml:space=\"preserve\"><a/><b/></p>\n</r>\n");
        // A literal tab in an attribute reads back as a blank, so it is written as a character
        // reference. The reference in w stays as it was and does not turn into the letter A.
        QTest::newRow("a value changed is written the writer's way, the others as written")
            << QByteArray("<r>\n  <e v=\"a\n     b\" w=\"&#65;\"/>\n</r>\n")
            << Change([=](const auto &doc) { dom::ElementPtr(at(doc, "//e"))->setAttribute(QStringLiteral("v"), QStringLiteral("c\td")); })
            << QByteArray("<r>\n  <e v=\"c&#9;d\" w=\"&#65;\"/>\n</r>\n");
        // An XML declaration must be the very first thing in a document, so the leading line break
        // can't stay in front of it.
        QTest::newRow("a declaration put first drops the white space before the old first node")
            << QByteArray("\n<r/>\n")
            << Change([=](const auto &doc) {
                   doc->insertBefore(doc->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")),
                                     doc->firstChild());
               })
            << QByteArray("<?xml version=\"1.0\"?>\n<r/>\n");
    }

    void editsPlaceNodesInTheLayout()
    {
        QFETCH(QByteArray, text);
        QFETCH(Change, change);
        QFETCH(QByteArray, saved);
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        QVERIFY(doc->loadBytes(text));
        change(doc);
        QCOMPARE(doc->saveBytes(), saved);
        dom::DocumentPtr reopened;
        HVXmlDom::CreateDOMDocument(reopened);
        QVERIFY(reopened->loadBytes(saved));
        // Guards against layout that turns into content, or content lost as layout, when the
        // result is read again.
        QCOMPARE(structure(reopened), structure(doc));
    }

    // The white space kept is no node: the tree, the grid and XPath see what they saw.
    void keptWhiteSpaceIsNoNode()
    {
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        QVERIFY(doc->loadBytes(layoutFixtures().first().text));
        QCOMPARE(dom::evaluateNumber(doc, u"count(//node())"_s), 8.0);
        // A single gap kept as a text node would raise this count and the ones beside it.
        QCOMPARE(dom::evaluateNumber(doc, u"count(//text())"_s), 2.0);
        QCOMPARE(doc->documentElement()->childNodes()->length(), 2L);
        QCOMPARE(doc->documentElement()->text(), u"Teapot Cup"_s);

        // A document that keeps every blank as text has no white space apart from its nodes.
        dom::DocumentPtr kept;
        HVXmlDom::CreateDOMDocument(kept);
        // Set before loading, since it decides what the parser does with blanks.
        kept->setPreserveWhiteSpace(true);
        QVERIFY(kept->loadBytes(layoutFixtures().first().text));
        const dom::NodePtr first = kept->selectSingleNode(u"//item"_s);
        // The indent before the item is now a text node, and the new element lands between the
        // two. No further gap is made, so both elements share a line.
        first->parentNode()->insertBefore(kept->createElement(u"n"_s), first);
        QVERIFY(kept->saveBytes().contains("<shelf>\n  <n/><item code=\"a1\">"));
    }
};

LEXARA_TEST(TestLayout);
#include "tst_layout.moc"
