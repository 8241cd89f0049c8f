/*
 * Checks what CXmlDom::GenerateDTDFromXMLUsingSOM infers from an instance document: the DTD text
 * and a description document of the same declarations. Most tests pass an XML string through
 * inferred(), which loads it, runs the generator once and hands back both results. The table cases
 * compare the text exactly and then validate the source against it, while other tests look at the
 * description, the header comment, the file system, documents from the test data and a very wide
 * document.
 */
#include "tests/generators/InferenceSupport.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"

#include <QDir>
#include <QtTest>

using namespace inference;

namespace {

// Both results of one generator run, so a test can check text and description that belong
// together.
struct Inferred
{
    dom::DocumentPtr description;
    QString dtd;
};

// With the defaults no header is requested, so the text starts directly with the first declaration
// and can be compared whole.
Inferred inferred(const QString &instance, bool header = false, const QString &folder = {})
{
    dom::DocumentPtr source = loaded(instance);
    Inferred result;
    CXmlDom::GenerateDTDFromXMLUsingSOM(source, result.description, result.dtd, folder, header);
    return result;
}

// The text ends every declaration with CRLF, the last one too, so join() alone would come out one
// line end short.
QString lines(const QStringList &declarations)
{
    return declarations.join("\r\n") + "\r\n";
}

} // namespace

class TestDtdInference : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs text() once for each row. Expected element declarations stand in the order the
    // names are first met, going down before going on to siblings, and the attribute declarations
    // follow after all of them.
    void text_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("expected");
        // Two item children in a row become item+, the single note stays bare, and id is #REQUIRED
        // because the only order has it.
        QTest::newRow("sequence, repeat and attribute")
            << "<order id='1'><item>a</item><item>b</item><note>n</note></order>"
            << lines({"<!ELEMENT order (item+,note)>", "<!ELEMENT item (#PCDATA)>", "<!ELEMENT note (#PCDATA)>",
                      "<!ATTLIST order id CDATA #REQUIRED>"});
        // n is met below a before b is reached, so its declaration stands between theirs and is
        // not repeated for b.
        QTest::newRow("one declaration for two parents, where first met")
            << "<r><a><n>t</n></a><b><n>u</n></b></r>"
            << lines({"<!ELEMENT r (a,b)>", "<!ELEMENT a (n)>", "<!ELEMENT n (#PCDATA)>", "<!ELEMENT b (n)>"});
        QTest::newRow("text with attributes")
            << "<r><e k='1' l='2'>t</e></r>"
            << lines({"<!ELEMENT r (e)>", "<!ELEMENT e (#PCDATA)>", "<!ATTLIST e k CDATA #REQUIRED>",
                      "<!ATTLIST e l CDATA #REQUIRED>"});
        QTest::newRow("no content declares EMPTY")
            << "<r><e xmlns:x='urn:x'/></r>"
            << lines({"<!ELEMENT r (e)>", "<!ELEMENT e EMPTY>", "<!ATTLIST e xmlns:x CDATA #REQUIRED>"});
        // XML allows not even a comment inside an element declared EMPTY, so the comment forces
        // (#PCDATA) here where the row above gets EMPTY.
        QTest::newRow("a comment beside a namespace declaration")
            << "<r><e xmlns:x='urn:x'><!--c--></e></r>"
            << lines({"<!ELEMENT r (e)>", "<!ELEMENT e (#PCDATA)>", "<!ATTLIST e xmlns:x CDATA #REQUIRED>"});
        // The tag itself does not carry v; it comes from the default in the source's own DTD,
        // hence #IMPLIED although the only a element has a value for it.
        QTest::newRow("attribute the DTD defaults")
            << "<!DOCTYPE a [<!ATTLIST a v CDATA '1'>]><a/>"
            << lines({"<!ELEMENT a (#PCDATA)>", "<!ATTLIST a v CDATA #IMPLIED>"});
        QTest::newRow("root of text only") << "<r>t</r>" << lines({"<!ELEMENT r (#PCDATA)>"});
        // The two outer d elements hold one d each and the innermost holds none, so the model must
        // accept zero.
        QTest::newRow("recursive names end") << "<d><d><d/></d></d>" << lines({"<!ELEMENT d (d*)>"});
        // Each name is declared once, from all its occurrences.
        QTest::newRow("attribute some occurrences lack")
            << "<a><b x='1'/><b/></a>"
            << lines({"<!ELEMENT a (b+)>", "<!ELEMENT b (#PCDATA)>", "<!ATTLIST b x CDATA #IMPLIED>"});
        // m holds text below a and an x element below r; a single declaration has to accept both,
        // which takes the mixed form.
        QTest::newRow("content that differs between places")
            << "<r><a><m>t</m></a><m><x/></m></r>"
            << lines({"<!ELEMENT r (a,m)>", "<!ELEMENT a (m)>", "<!ELEMENT m (#PCDATA|x)*>", "<!ELEMENT x (#PCDATA)>"});
        QTest::newRow("a child some occurrences lack")
            << "<a><b><c/></b><b/></a>" << lines({"<!ELEMENT a (b+)>", "<!ELEMENT b (c?)>", "<!ELEMENT c (#PCDATA)>"});
        // The first s has a, c and the second a, b, c. The newly met b must go between the known
        // names, not at the end, and becomes optional.
        QTest::newRow("a child met first in a later occurrence")
            << "<r><s><a/><c/></s><s><a/><b/><c/></s></r>"
            << lines({"<!ELEMENT r (s+)>", "<!ELEMENT s (a+,b?,c+)>", "<!ELEMENT a (#PCDATA)>",
                      "<!ELEMENT b (#PCDATA)>", "<!ELEMENT c (#PCDATA)>"});
        // No sequence naming each child once accepts b, c, b, so the model falls back to a
        // repeated choice.
        QTest::newRow("children in varying order")
            << "<a><b/><c/><b/></a>"
            << lines({"<!ELEMENT a (b|c)*>", "<!ELEMENT b (#PCDATA)>", "<!ELEMENT c (#PCDATA)>"});
        QTest::newRow("text beside children")
            << "<p>text <em>x</em> more</p>" << lines({"<!ELEMENT p (#PCDATA|em)*>", "<!ELEMENT em (#PCDATA)>"});
        // DTDs know nothing of namespaces: the prefix is part of the name, and xmlns attributes
        // need declarations like others for the source to validate.
        QTest::newRow("names as written, namespace declarations as attributes")
            << "<svg xmlns='urn:svg' xmlns:x='urn:x'><x:g xml:lang='en'/></svg>"
            << lines({"<!ELEMENT svg (x:g)>", "<!ELEMENT x:g (#PCDATA)>", "<!ATTLIST svg xmlns CDATA #REQUIRED>",
                      "<!ATTLIST svg xmlns:x CDATA #REQUIRED>", "<!ATTLIST x:g xml:lang CDATA #REQUIRED>"});
    }

    // The text, and the source valid against it.
    void text()
    {
        QFETCH(QString, instance);
        QFETCH(QString, expected);
        const Inferred result = inferred(instance);
        QCOMPARE(result.dtd, expected);
        // Guards against an expected text that matches but does not fit its instance; an empty
        // string means no validation error.
        QCOMPARE(dtdValidationError(loaded(instance), result.dtd), QString());
    }

    void description()
    {
        const Inferred result = inferred("<order id='1'><item>a</item><item>b</item><note>n</note></order>");
        QStringList kinds;
        for (dom::NodePtr child = result.description->firstChild(); child; child = child->nextSibling())
            kinds << child->nodeName();
        // The top level holds the XML declaration, a comment and the root, in that order.
        QCOMPARE(kinds, QStringList({"xml", "#comment", "DTDDOM"}));
        // Group brackets and the comma are siblings of the Content entries, in reading order, and
        // the + of item+ is kept as an attribute of its entry.
        QCOMPARE(outline(result.description->documentElement()),
                 QString("DTDDOM(Element[name=order](StartGroup[name=(] Content[cardinality=+,name=item] "
                         "Condition[name=,] Content[name=note] EndGroup[name=)] ContentAttribute[name=id]) "
                         "Element[name=item](Content[name=(#PCDATA)]) Element[name=note](Content[name=(#PCDATA)]))"));
        QStringList children;
        // The generated description must also serve the DTD queries, which return child names
        // without the group and comma markers.
        CXmlDom::getPossibleChildrenFromDTDDom(result.description, "order", false, children);
        QCOMPARE(children, QStringList({"item", "note"}));
    }

    void header()
    {
        const QString dtd = inferred("<r>t</r>", true).dtd;
        // The character classes exclude line ends, so the header has to be one single comment line
        // directly followed by the first declaration.
        QVERIFY2(QRegularExpression("^<!-- Generated \\S[^\r\n]* by Halvery XML Tools[^\r\n]* -->\r\n<!ELEMENT r ")
                     .match(dtd)
                     .hasMatch(),
                 qPrintable(dtd));
    }

    // The intermediate schema stays in memory: no file appears in the given folder or the
    // current one, and a user's own temp.xsd is left alone.
    void noFileIsWritten()
    {
        QTemporaryDir folder;
        QFile own(folder.filePath("temp.xsd"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("mine");
        own.close();
        const QString before = QDir::currentPath();
        // With the temporary folder as current directory, a file written to a relative path would
        // show up in the listing below as well.
        QDir::setCurrent(folder.path());
        inferred("<r><e/></r>", true, QString());
        inferred("<r><e/></r>", true, folder.path() + "/");
        inferred("<r><e/></r>", true, "data");
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // later tests in a folder that is about to be deleted.
        QDir::setCurrent(before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"temp.xsd"}));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("mine"));
    }

    // Every XML file of the test data gives DTD text that parses as an internal subset.
    void testData()
    {
        const int count = forEachDocumentUnder(LEXARA_TEST_DATA, [](const QString &path, dom::DocumentPtr &source) {
            dom::DocumentPtr description;
            QString dtd;
            CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, dtd, QString(), true);
            dom::DocumentPtr check = dom::Document::create();
            check->setValidateOnParse(false);
            QVERIFY2(check->loadXML("<!DOCTYPE r [\n" + dtd + "]><r/>"),
                     qPrintable(path + ": " + check->parseError().reason));
        });
        // Without a lower bound, a walk that finds no documents would pass without checking
        // anything.
        QVERIFY(count > 10);
    }

    // Gives the root 2000 differently named children, each with its own element and attribute
    // declaration; for i = 7 the loop adds <n7 a='7'>v</n7>. The root's content model must name
    // them all and still validate.
    void wideDocumentValidates()
    {
        QString text = "<r>";
        for (int i = 0; i < 2000; ++i)
            text += QString("<n%1 a='%1'>v</n%1>").arg(i);
        const Inferred result = inferred(text + "</r>");
        QCOMPARE(dtdValidationError(loaded(text + "</r>"), result.dtd), QString());
    }
};

LEXARA_TEST(TestDtdInference);
#include "tst_dtdinference.moc"
