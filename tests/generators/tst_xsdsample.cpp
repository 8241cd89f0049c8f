/*
 * Exercises the making of sample XML documents from XSD schemas through CXmlDom, and the list of
 * root elements it offers for a schema. A typical test writes a small schema into a temporary
 * folder, generates a sample, compares a one-line outline of its tree with the expected text, and
 * has xmllint validate the sample against the same schema. Table-driven tests come in pairs: Qt
 * Test runs the function ending in _data first, then calls its partner once for each row. Tests
 * that expect an exception, pass in a document or choose a root call CXmlDom directly instead of
 * going through the sample() helper.
 */
#include "tests/generators/GeneratorTestSupport.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/SchemaWalk.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace generatortest;

namespace {

// Left without its closing '>' so that callers can add root attributes such as targetNamespace.
// Whoever uses it must append the '>' before any content.
const char *const schemaOpen = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'";

// The order schema of the sample's description: a sequence of item and qty, an id attribute.
const char *const orderBody = "<xs:element name='order'><xs:complexType><xs:sequence>"
                              "<xs:element name='item' type='xs:string' maxOccurs='unbounded'/>"
                              "<xs:element name='qty' type='xs:int'/>"
                              "</xs:sequence><xs:attribute name='id' type='xs:string'/></xs:complexType></xs:element>";

} // namespace

// The constructor sets the catalog variable for the whole process, so it is in place before a test
// slot loads a schema, and an xmllint started from here inherits it.
class TestXsdSample : public QObject
{
    Q_OBJECT

public:
    // The SAML schemas import xmldsig and xenc from their public addresses; this catalog names
    // the local copies, for the schema model and for xmllint alike.
    TestXsdSample() { qputenv("XML_CATALOG_FILES", LEXARA_TEST_DATA "/catalogs/security-schemas.xml"); }

private:
    // One folder serves the whole run and is removed with the test object. Files of different
    // tests lie side by side in it, so a new test needs a file name no other test uses, or must go
    // through schemaFile().
    QTemporaryDir m_folder;
    IsolatedSettings m_settings;
    // Number of the last schema written by schemaFile(). It grows before use, so the names run
    // s1.xsd, s2.xsd and so on, and a later row does not overwrite an earlier schema.
    int m_count = 0;

    // Wraps the body in a schema element and returns the path of the new file. The attributes go
    // between the schema's namespace declaration and the '>', so they must be well-formed
    // attribute text; with none, only a harmless space is left there.
    QString schemaFile(const QByteArray &body, const QByteArray &rootAttributes = {})
    {
        return writeFile(m_folder.filePath(QStringLiteral("s%1.xsd").arg(++m_count)),
                         QByteArray(schemaOpen) + ' ' + rootAttributes + '>' + body + "</xs:schema>");
    }

    // Starts from a null document, which makes the generator create one; outputPassedIn() covers
    // the other case. The header flag asks for the nodes in front of the root element.
    dom::DocumentPtr sample(const QString &path, bool header = false)
    {
        dom::DocumentPtr out;
        try {
            CXmlDom::GenerateXMLFromXsdUsingSOM(path, out, header);
        } catch (const HVXException &e) {
            // qFatal ends the whole test program, not just the current test. A schema that is
            // meant to fail therefore has to call the generator itself, as failures() does.
            qFatal("no sample: %s", qPrintable(e.getMessage()));
        }
        return out;
    }

    QString sampleOutline(const QByteArray &body, const QByteArray &rootAttributes = {})
    {
        return outline(sample(schemaFile(body, rootAttributes))->documentElement());
    }

    // The sample must be an instance of its schema.
    void checkValid(const QString &schemaPath, const dom::DocumentPtr &out)
    {
        // Without xmllint the check is left out and the test goes on, so the comparisons in the
        // calling tests are then what still judges the sample.
        if (!haveXmllint())
            return;
        // The sample is saved beside its schema under the schema's full name plus .xml, so s3.xsd
        // gives s3.xsd.xml and samples of different schemas stay apart.
        const QString samplePath = writeFile(schemaPath + QStringLiteral(".xml"), out->saveBytes());
        const QString errors = xmllintErrors({QStringLiteral("--schema"), schemaPath, samplePath});
        // The message carries the whole sample after the errors, since the folder is gone once the
        // run ends. A failure here returns from checkValid() only; the calling test still runs its
        // remaining lines.
        QVERIFY2(errors.isEmpty(), qPrintable(errors + QString::fromUtf8(out->saveBytes())));
    }

private slots:
    void plainSchema()
    {
        // With the header asked for, the document starts with the XML declaration, held as a node
        // named xml, then a comment, then the root. Other tests leave the flag off or look at the
        // root only.
        const QString path = schemaFile(orderBody);
        const dom::DocumentPtr out = sample(path, true);
        QCOMPARE(out->firstChild()->nodeName(), QStringLiteral("xml"));
        QCOMPARE(out->firstChild()->nextSibling()->nodeType(), dom::NODE_COMMENT);
        // With no target namespace the root points to its schema through
        // xsi:noNamespaceSchemaLocation, which holds the path as passed in. The item element may
        // repeat without bound but is written once.
        QCOMPARE(
            outline(out->documentElement()),
            QStringLiteral("order[xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance,xsi:noNamespaceSchemaLocation=%1,"
                           "id=enter text here](item('enter text here') qty('0'))")
                .arg(path));
        checkValid(path, out);
    }

    void targetNamespace()
    {
        const QString path = schemaFile(orderBody, "targetNamespace='urn:myschema' xmlns:tns='urn:myschema' "
                                                   "elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        // The generator binds its own prefix x to the target namespace and also copies the
        // schema's tns declaration, although both name urn:myschema. The id attribute has no
        // prefix because elementFormDefault qualifies local elements, not attributes.
        QCOMPARE(outline(out->documentElement()),
                 QStringLiteral("x:order[xmlns:x=urn:myschema,xmlns:tns=urn:myschema,id=enter text here]"
                                "(x:item('enter text here') x:qty('0'))"));
        checkValid(path, out);
    }

    // The schema binds the sample root's own prefix to another namespace: the root keeps its own.
    void rootPrefixKeepsItsNamespace()
    {
        // Copying the schema's xmlns:x here would rebind the prefix of the root itself and move it
        // from urn:myschema to urn:other.
        const QString path = schemaFile(orderBody, "targetNamespace='urn:myschema' xmlns:x='urn:other' "
                                                   "elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        QCOMPARE(out->documentElement()->getAttribute(QStringLiteral("xmlns:x")), QStringLiteral("urn:myschema"));
        checkValid(path, out);
    }

    // The schema's default and XML Schema namespace declarations stay out of the sample: they
    // would move its unqualified elements into a namespace.
    void namespaceDeclarationsNotCopied_data()
    {
        // Neither row sets elementFormDefault, so the local item element belongs to no namespace.
        // A default declaration on the sample's root would apply to item as well, and the sample
        // would no longer fit its schema.
        QTest::addColumn<QByteArray>("rootAttributes");
        QTest::newRow("unprefixed schema") << QByteArray("xmlns='http://www.w3.org/2001/XMLSchema'");
        QTest::newRow("default target namespace") << QByteArray("targetNamespace='urn:t' xmlns='urn:t'");
    }
    void namespaceDeclarationsNotCopied()
    {
        QFETCH(QByteArray, rootAttributes);
        const QString path = schemaFile("<xs:element name='order'><xs:complexType><xs:sequence>"
                                        "<xs:element name='item' type='xs:string'/></xs:sequence></xs:complexType>"
                                        "</xs:element>",
                                        rootAttributes);
        const dom::DocumentPtr out = sample(path);
        // isNull() is stricter than isEmpty(): it tells a missing value from one that is merely
        // empty.
        QVERIFY(out->documentElement()->getAttribute(QStringLiteral("xmlns")).isNull());
        checkValid(path, out);
    }

    void values_data()
    {
        // A plain literal streamed into a row is stored as a QString. Cells of this column
        // therefore need an explicit QByteArray(...), while the expected text can stay a bare
        // literal; a type that differs from its column stops the run.
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QString>("expected");
        // A fixed or default value goes into the sample as it stands and takes precedence over a
        // placeholder.
        QTest::newRow("fixed") << QByteArray("<xs:attribute name='v' fixed='A'/>") << "A";
        QTest::newRow("default") << QByteArray("<xs:attribute name='v' default='B'/>") << "B";
        QTest::newRow("type placeholder") << QByteArray("<xs:attribute name='v' type='xs:int'/>") << "0";
        QTest::newRow("boolean") << QByteArray("<xs:element name='v' type='xs:boolean'/>") << "true";
        QTest::newRow("decimal") << QByteArray("<xs:element name='v' type='xs:decimal'/>") << "0.0";
        // The usual 0 for numbers lies outside positiveInteger and negativeInteger, so these take
        // the nearest value allowed, 1 and -1. The type nonPositiveInteger includes 0 and keeps
        // it.
        QTest::newRow("positiveInteger") << QByteArray("<xs:element name='v' type='xs:positiveInteger'/>") << "1";
        QTest::newRow("negativeInteger") << QByteArray("<xs:element name='v' type='xs:negativeInteger'/>") << "-1";
        QTest::newRow("nonPositiveInteger") << QByteArray("<xs:element name='v' type='xs:nonPositiveInteger'/>") << "0";
        QTest::newRow("ID") << QByteArray("<xs:element name='v' type='xs:ID'/>") << "id1";
        QTest::newRow("IDREFS") << QByteArray("<xs:attribute name='v' type='xs:IDREFS' use='required'/>") << "id1";
        QTest::newRow("token") << QByteArray("<xs:element name='v' type='xs:token'/>") << "enter data here";
        // An NMTOKEN or a Name cannot hold spaces, so the words of the placeholder are joined with
        // hyphens or underscores.
        QTest::newRow("NMTOKEN") << QByteArray("<xs:element name='v' type='xs:NMTOKEN'/>") << "enter-data-here";
        QTest::newRow("Name") << QByteArray("<xs:element name='v' type='xs:Name'/>") << "enter_text_here";
        QTest::newRow("byte") << QByteArray("<xs:element name='v' type='xs:byte'/>") << "0";
        QTest::newRow("language") << QByteArray("<xs:element name='v' type='xs:language'/>") << "en";
        QTest::newRow("duration") << QByteArray("<xs:element name='v' type='xs:duration'/>") << "P1D";
        QTest::newRow("base64Binary") << QByteArray("<xs:element name='v' type='xs:base64Binary'/>") << "AAAA";
        // The first listed value, Permit, is taken, not Deny.
        QTest::newRow("enumeration") << QByteArray("<xs:element name='v' type='choice'/>") << "Permit";
        // The bound is minExclusive 10 on an int, so 10 itself is not allowed and the smallest
        // value that fits is 11.
        QTest::newRow("bounds") << QByteArray("<xs:element name='v' type='above'/>") << "11";
        // The string placeholder 'enter text here' is cut to the maxLength of 3, which leaves
        // 'ent'.
        QTest::newRow("lengths") << QByteArray("<xs:element name='v' type='short'/>") << "ent";
        QTest::newRow("fixed element") << QByteArray("<xs:element name='v' type='xs:string' fixed='2.0'/>") << "2.0";
        QTest::newRow("no type") << QByteArray("<xs:element name='v'/>") << "enter text here";
        QTest::newRow("simple content") << QByteArray(
            "<xs:element name='v'><xs:complexType><xs:simpleContent>"
            "<xs:extension base='xs:int'/></xs:simpleContent></xs:complexType>"
            "</xs:element>") << "0";
        QTest::newRow("named simple type") << QByteArray("<xs:element name='v' type='small'/>") << "0";
        QTest::newRow("restriction of a restriction") << QByteArray("<xs:element name='v' type='smaller'/>") << "0";
        QTest::newRow("anonymous simple type") << QByteArray(
            "<xs:element name='v'><xs:simpleType><xs:restriction base='xs:float'/></xs:simpleType></xs:element>")
                                               << "0.0";
        // The union lists xs:int before xs:boolean. A value taken from the second member would be
        // 'true', so 0 shows that the first one was used.
        QTest::newRow("union takes its first member") << QByteArray("<xs:element name='v' type='both'/>") << "0";
        // An empty fixed value must be written as empty and not be replaced by the placeholder
        // 'ent'. A null and an empty QString compare equal, so a missing attribute would pass the
        // comparison; use='required' lets xmllint notice it.
        QTest::newRow("empty fixed attribute")
            << QByteArray("<xs:attribute name='v' type='short' fixed='' use='required'/>") << "";
        QTest::newRow("empty fixed element") << QByteArray("<xs:element name='v' type='xs:string' fixed=''/>") << "";
        // The placeholder 'enter text here' contains spaces and is 15 characters long, so it
        // cannot match [a-z]{1,5}. The value is built from the pattern with the fewest repeats:
        // one letter, a.
        QTest::newRow("pattern") << QByteArray("<xs:element name='v' type='lower'/>") << "a";
        // The boolean placeholder 'true' does not match 0|1, so the first alternative of the
        // pattern, 0, replaces it.
        QTest::newRow("pattern on a boolean") << QByteArray("<xs:attribute name='v' type='bit'/>") << "0";
        // Patterns within one restriction are alternatives, so a match with either is enough. The
        // first one gives three digits, a hyphen and two letters, 000-AA, with the optional last
        // group left out.
        QTest::newRow("patterns of one restriction") << QByteArray("<xs:element name='v' type='code'/>") << "000-AA";
        // Patterns of different derivation steps must hold together. 000-AA fits the base type but
        // starts with 0, which [^0-4] excludes; the base's other alternative, x, satisfies both
        // steps.
        QTest::newRow("pattern of the restricted type too")
            << QByteArray("<xs:element name='v' type='laterCode'/>") << "x";
        // The date placeholder already matches the pattern and is kept. A value built from the
        // pattern alone, with 0 for each digit as in the 000-AA row, would be 0000-00-00, which is
        // no date.
        QTest::newRow("placeholder the pattern takes")
            << QByteArray("<xs:element name='v' type='day'/>") << QDate::currentDate().toString(Qt::ISODate);
    }
    // Puts the row's declaration into a root element r, as an attribute or as its only child, and
    // reads the value back from there. The declared name must be v, because the attribute is
    // looked up by that name.
    void values()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QString, expected);
        const bool isAttribute = declaration.startsWith("<xs:attribute");
        // The named types are declared for each row whether it uses them or not, so a row can
        // refer to them by name alone. An attribute has to follow the content model inside a
        // complexType, hence the two arrangements at the end; for an attribute row the child x
        // gives r element content.
        const QByteArray body =
            "<xs:simpleType name='small'><xs:restriction base='xs:int'/></xs:simpleType>"
            "<xs:simpleType name='smaller'><xs:restriction base='small'/></xs:simpleType>"
            "<xs:simpleType name='both'><xs:union memberTypes='xs:int xs:boolean'/></xs:simpleType>"
            "<xs:simpleType name='choice'><xs:restriction base='xs:string'>"
            "<xs:enumeration value='Permit'/><xs:enumeration value='Deny'/></xs:restriction>"
            "</xs:simpleType>"
            "<xs:simpleType name='above'><xs:restriction base='xs:int'><xs:minExclusive value='10'/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:simpleType name='short'><xs:restriction base='xs:string'><xs:maxLength value='3'/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:simpleType name='lower'><xs:restriction base='xs:string'><xs:pattern value='[a-z]{1,5}'/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:simpleType name='bit'><xs:restriction base='xs:boolean'><xs:pattern value='0|1'/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:simpleType name='code'><xs:restriction base='xs:token'><xs:pattern value='\\d{3}-[A-Z]{2}(\\.\\w+)?'/>"
            "<xs:pattern value='x'/></xs:restriction></xs:simpleType>"
            "<xs:simpleType name='laterCode'><xs:restriction base='code'><xs:pattern value='[^0-4].*'/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:simpleType name='day'><xs:restriction base='xs:date'><xs:pattern value='\\d{4}-\\d{2}-\\d{2}'/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:element name='r'><xs:complexType>"
            + (isAttribute ? "<xs:sequence><xs:element name='x'/></xs:sequence>" + declaration
                           : "<xs:sequence>" + declaration + "</xs:sequence>")
            + "</xs:complexType></xs:element>";
        const QString path = schemaFile(body);
        const dom::DocumentPtr out = sample(path);
        const dom::ElementPtr root = out->documentElement();
        const QString value =
            isAttribute ? root->getAttribute(QStringLiteral("v")) : dom::ElementPtr(root->firstChild())->text();
        QCOMPARE(value, expected);
        // The IDREFS sample contains no ID that id1 could refer to, and XML Schema requires such a
        // reference to have a target.
        if (!declaration.contains("IDREFS"))
            checkValid(path, out);
    }

    // Dates and times in the forms XML Schema reads, whatever the locale.
    void dateAndTimePlaceholders()
    {
        const QString path =
            schemaFile("<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='d' type='xs:date'/>"
                       "<xs:element name='dt' type='xs:dateTime'/><xs:element name='t' type='xs:time'/>"
                       "</xs:sequence></xs:complexType></xs:element>");
        const dom::DocumentPtr out = sample(path);
        const dom::ElementPtr root = out->documentElement();
        // The patterns are in the order of the elements d, dt and t, because the loop pairs them
        // by index. They are anchored at both ends, so fractions of a second or a time zone suffix
        // would fail.
        const QStringList patterns = {QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"),
                                      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"),
                                      QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$")};
        for (int i = 0; i < 3; ++i) {
            const QString text = root->childNodes()->item(i)->text();
            QVERIFY2(QRegularExpression(patterns[i]).match(text).hasMatch(), qPrintable(text));
        }
        checkValid(path, out);
    }

    // What a sample writes of a content model: one alternative of a choice (every one of a
    // repeated choice), one that can end, a substitute for an abstract element, required counts
    // and wildcards, optional parts only near the top, recursion ended where a name comes back
    // (the repeated element gets what it requires). Every sample fits its schema.
    void shapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Wraps a content model in the root element r. Turning the argument into a QByteArray
        // makes each '+' join strings; two bare character pointers could not be added.
        const auto root = [](const char *content) {
            return "<xs:element name='r'><xs:complexType>" + QByteArray(content) + "</xs:complexType></xs:element>";
        };
        // The first alternative, a, is written and b is not. The attribute k follows the choice in
        // the schema but is still written on shape.
        QTest::newRow("one alternative of a choice")
            << root("<xs:sequence><xs:element name='shape'><xs:complexType><xs:choice><xs:element name='a'/>"
                    "<xs:element name='b'/></xs:choice><xs:attribute name='k' fixed='1'/></xs:complexType>"
                    "</xs:element></xs:sequence>")
            << "r(shape[k=1](a('enter text here')))";
        QTest::newRow("choice in the document element")
            << root("<xs:choice><xs:element name='a'/><xs:element name='b'/></xs:choice>") << "r(a('enter text here'))";
        // Because the choice may repeat, a and b can stand one after the other, so a single sample
        // shows both and remains valid.
        QTest::newRow("repeated choice shows each alternative")
            << root("<xs:choice maxOccurs='unbounded'><xs:element name='a' type='xs:int'/>"
                    "<xs:element name='b' type='xs:int'/></xs:choice>")
            << "r(a('0') b('0'))";
        // Type L requires a loop element that is again of type L, so no finite document can hold
        // one. The first alternative is given up and leaf is taken.
        QTest::newRow("alternative that cannot end passed over")
            << "<xs:complexType name='L'><xs:sequence><xs:element name='loop' type='L'/></xs:sequence>"
               "</xs:complexType>"
                   + root("<xs:choice><xs:element name='loop' type='L'/><xs:element name='leaf'/></xs:choice>")
            << "r(leaf('enter text here'))";
        // An abstract element may not appear in a document. The reference to shape is met by
        // circle, which names shape as the head of its substitution group.
        QTest::newRow("abstract element replaced by a substitute")
            << "<xs:element name='shape' abstract='true'/><xs:element name='circle' substitutionGroup='shape' "
               "type='xs:int'/>"
                   + root("<xs:sequence><xs:element ref='shape'/></xs:sequence>")
            << "r(circle('0'))";
        QTest::newRow("abstract type passed over")
            << "<xs:complexType name='A' abstract='true'/>"
                   + root("<xs:choice><xs:element name='s' type='A'/><xs:element name='t'/></xs:choice>")
            << "r(t('enter text here'))";
        // The count written is minOccurs, 2, not the maximum of 5.
        QTest::newRow("required count") << root(
            "<xs:sequence><xs:element name='p' type='xs:int' minOccurs='2' maxOccurs='5'/></xs:sequence>")
                                        << "r(p('0') p('0'))";
        // With no target namespace, ##other asks for an element that is in some namespace, so the
        // sample declares one under the prefix ns1. Lax processing accepts the element although no
        // schema declares it.
        QTest::newRow("required wildcard")
            << root("<xs:sequence><xs:any namespace='##other' processContents='lax'/></xs:sequence>")
            << "r[xmlns:ns1=urn:example:extension](ns1:any)";
        // Each level is optional. The elements a, b and c at depths 1 to 3 below the root are
        // written, while d at depth 4 is left out and c stays empty.
        QTest::newRow("optional parts near the top only")
            << root("<xs:sequence><xs:element name='a' minOccurs='0'><xs:complexType><xs:sequence><xs:element "
                    "name='b' minOccurs='0'><xs:complexType><xs:sequence><xs:element name='c' minOccurs='0'>"
                    "<xs:complexType><xs:sequence><xs:element name='d' minOccurs='0'/></xs:sequence>"
                    "</xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element></xs:sequence>"
                    "</xs:complexType></xs:element></xs:sequence>")
            << "r(a(b(c)))";
        // In mixed content the required em is written and the optional opt is not, although it is
        // only two levels below the root, a depth at which the row above still writes an optional
        // element.
        QTest::newRow("mixed content gets its required elements")
            << root("<xs:sequence><xs:element name='p'><xs:complexType mixed='true'><xs:sequence><xs:element "
                    "name='em' type='xs:int'/><xs:element name='opt' minOccurs='0'/></xs:sequence></xs:complexType>"
                    "</xs:element></xs:sequence>")
            << "r(p(em('0')))";
        // The inner node repeats the name of the root, so recursion ends there. Its own child is
        // optional and can be left out, which leaves it empty.
        QTest::newRow("node in node") << QByteArray(
            "<xs:complexType name='N'><xs:sequence><xs:element name='node' type='N' minOccurs='0'/>"
            "</xs:sequence></xs:complexType><xs:element name='node' type='N'/>")
                                      << "node(node)";
        // The second a ends the recursion but still requires a b, so it gets one. In that last b
        // the a is optional and is omitted, giving a(b(a(b))).
        QTest::newRow("a in b in a") << QByteArray(
            "<xs:complexType name='A'><xs:sequence><xs:element name='b' type='B'/></xs:sequence>"
            "</xs:complexType><xs:complexType name='B'><xs:sequence><xs:element name='a' type='A' "
            "minOccurs='0'/></xs:sequence></xs:complexType><xs:element name='a' type='A'/>")
                                     << "a(b(a(b)))";
        // The elements a and b refer to each other, so neither is free of references. The sample
        // still needs a root and starts with a, the first one declared.
        QTest::newRow("every element referenced: the first of the cycle")
            << QByteArray("<xs:element name='a'><xs:complexType><xs:sequence><xs:element ref='b'/></xs:sequence>"
                          "</xs:complexType></xs:element><xs:element name='b'><xs:complexType><xs:sequence>"
                          "<xs:element ref='a' minOccurs='0'/></xs:sequence></xs:complexType></xs:element>")
            << "a(b(a(b)))";
    }
    void shapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const QString path = schemaFile(body);
        const dom::DocumentPtr out = sample(path);
        // Validation comes first so that xmllint sees the document as generated. The two
        // attributes are then removed in place, because the location holds a path in the temporary
        // folder that changes from run to run and cannot be part of a row.
        checkValid(path, out);
        out->documentElement()->removeAttribute(QStringLiteral("xmlns:xsi"));
        out->documentElement()->removeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"));
        QCOMPARE(outline(out->documentElement()), expected);
    }

    // Root candidates: complex element-only types no content model refers to, also when the
    // reference is prefixed. The first is the document element; the others are offered as
    // roots to choose, and a chosen root starts the sample.
    void rootCandidates()
    {
        const QString path =
            schemaFile("<xs:element name='A'><xs:complexType><xs:sequence><xs:element ref='t:item'/>"
                       "</xs:sequence></xs:complexType></xs:element>"
                       "<xs:element name='item'><xs:complexType><xs:sequence>"
                       "<xs:element name='x' type='xs:int'/></xs:sequence></xs:complexType></xs:element>"
                       "<xs:element name='mixed'><xs:complexType mixed='true'><xs:sequence>"
                       "<xs:element name='m'/></xs:sequence></xs:complexType></xs:element>"
                       "<xs:element name='B'><xs:complexType><xs:sequence><xs:element name='y' "
                       "type='xs:int'/></xs:sequence></xs:complexType></xs:element>",
                       "targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        // In x:x the first x is the generated prefix and the second the element declared inside
        // item. The t declaration is copied from the schema.
        QCOMPARE(outline(out->documentElement()), QStringLiteral("x:A[xmlns:x=urn:t,xmlns:t=urn:t](x:item(x:x('0')))"));
        checkValid(path, out);
        // B is declared last but listed second: A and B have element-only content and are not
        // referred to, so they come before item, which A references as t:item, and mixed.
        QCOMPARE(CXmlDom::GetXsdRootCandidates(path), QStringList({"A", "B", "item", "mixed"}));
        dom::DocumentPtr chosen;
        CXmlDom::GenerateXMLFromXsdUsingSOM(path, chosen, false, QStringLiteral("B"));
        QCOMPARE(outline(chosen->documentElement()), QStringLiteral("x:B[xmlns:x=urn:t,xmlns:t=urn:t](x:y('0'))"));
        dom::DocumentPtr none;
        // A root name that the schema does not declare is an error; the generator does not fall
        // back to the default root.
        QVERIFY_THROWS_EXCEPTION(HVXException,
                                 CXmlDom::GenerateXMLFromXsdUsingSOM(path, none, false, QStringLiteral("nowhere")));
    }

    // The roots offered and the one a sample starts with by default: never an element a document
    // cannot hold as declared (abstract, or of an abstract type); where no element holds only
    // elements, one with attributes only or mixed content.
    void rootsOffered_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("sample");
        // The elements q and h are declared before r but are not offered: q has the abstract type
        // T, and h is abstract itself as well. Only r can appear in a document as declared.
        QTest::newRow("abstract type, abstract element")
            << QByteArray("<xs:complexType name='T' abstract='true'><xs:sequence><xs:element name='x'/></xs:sequence>"
                          "</xs:complexType><xs:element name='q' type='T'/><xs:element name='h' abstract='true' "
                          "type='T'/><xs:element name='r'><xs:complexType><xs:sequence><xs:element name='y' "
                          "type='xs:int'/></xs:sequence></xs:complexType></xs:element>")
            << QStringList{"r"} << "r(y('0'))";
        QTest::newRow("attributes only") << QByteArray(
            "<xs:element name='a'><xs:complexType><xs:attribute name='k' type='xs:int' use='required'/>"
            "</xs:complexType></xs:element>")
                                         << QStringList{"a"} << "a[k=0]";
        QTest::newRow("mixed content only")
            << QByteArray("<xs:element name='a'><xs:complexType mixed='true'><xs:sequence><xs:element name='b'/>"
                          "</xs:sequence></xs:complexType></xs:element>")
            << QStringList{"a"} << "a(b('enter text here'))";
        // The attribute ref on c is required and needs an ID to point to. The id attribute is
        // optional, yet it is written even at this depth, with the same value id1, so the
        // reference resolves within the sample.
        QTest::newRow("a reference deep down names an ID")
            << QByteArray("<xs:element name='r'><xs:complexType><xs:sequence><xs:element name='a'><xs:complexType>"
                          "<xs:sequence><xs:element name='b'><xs:complexType><xs:sequence><xs:element name='c'>"
                          "<xs:complexType><xs:attribute name='ref' type='xs:IDREF' use='required'/><xs:attribute "
                          "name='id' type='xs:ID'/></xs:complexType></xs:element></xs:sequence></xs:complexType>"
                          "</xs:element></xs:sequence></xs:complexType></xs:element></xs:sequence></xs:complexType>"
                          "</xs:element>")
            << QStringList{"r"} << "r(a(b(c[ref=id1,id=id1])))";
    }
    void rootsOffered()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, roots);
        QFETCH(QString, sample);
        const QString path = schemaFile(body);
        QCOMPARE(CXmlDom::GetXsdRootCandidates(path), roots);
        // QFETCH declares a local variable called sample, which hides the member function of that
        // name, so the call has to go through this.
        const dom::DocumentPtr out = this->sample(path);
        checkValid(path, out);
        out->documentElement()->removeAttribute(QStringLiteral("xmlns:xsi"));
        out->documentElement()->removeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"));
        QCOMPARE(outline(out->documentElement()), sample);
    }

    // A schema document whose DOCTYPE names a DTD that is not there (XMLSchema.xsd) is read
    // without it.
    void schemaWithoutItsDtd()
    {
        // XMLSchema.dtd is not written to the folder, so the relative system identifier leads
        // nowhere. The internal subset with the ATTLIST is part of the file itself and can still
        // be read.
        const QString path = writeFile(m_folder.filePath(QStringLiteral("XMLSchema.xsd")),
                                       "<!DOCTYPE xs:schema PUBLIC '-//W3C//DTD XMLSCHEMA 200102//EN' 'XMLSchema.dtd' "
                                       "[<!ATTLIST xs:schema id ID #IMPLIED>]>"
                                           + QByteArray(schemaOpen) + " id='s'>" + orderBody + "</xs:schema>");
        QCOMPARE(CXmlDom::GetXsdRootCandidates(path), QStringList{"order"});
        checkValid(path, sample(path));
    }

    // A document passed in keeps its root and receives the candidates, with no prologue.
    void outputPassedIn()
    {
        // The output argument is both input and output: null asks for a new document, while an
        // existing one is extended below its root. The count of 1 shows that no declaration or
        // comment was put before held, although the header flag is on.
        dom::DocumentPtr out = loaded(QStringLiteral("<held/>"));
        QCOMPARE(CXmlDom::GenerateXMLFromXsdUsingSOM(schemaFile(orderBody), out, true), 0L);
        QCOMPARE(out->childNodes()->length(), 1L);
        QCOMPARE(childNames(out->documentElement()), QStringList{"order"});
        QCOMPARE(childNames(out->documentElement()->firstChild()), QStringList({"item", "qty"}));
    }

    // Includes, extension with the base's attributes first, attribute groups, references with
    // their own occurrences, wildcards left out: the sample fits its schema.
    void modelFeaturesValidate()
    {
        // The name is fixed because the including schema refers to part.xsd by a relative
        // location, so both files must lie in the same folder. Both also use the target namespace
        // urn:t, as an include requires.
        writeFile(m_folder.filePath(QStringLiteral("part.xsd")),
                  QByteArray(schemaOpen)
                      + " targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'>"
                        "<xs:complexType name='base'><xs:sequence><xs:element name='b' type='xs:int'/></xs:sequence>"
                        "<xs:attribute name='ba' type='xs:string'/></xs:complexType>"
                        "<xs:attributeGroup name='g'><xs:attribute name='g1' type='xs:int'/></xs:attributeGroup>"
                        "</xs:schema>");
        const QString path = schemaFile(
            "<xs:include schemaLocation='part.xsd'/>"
            "<xs:element name='leaf' type='xs:string'/>"
            "<xs:element name='doc'><xs:complexType><xs:complexContent><xs:extension base='t:base'><xs:sequence>"
            "<xs:element ref='t:leaf' minOccurs='0' maxOccurs='3'/><xs:any namespace='##other' minOccurs='0'/>"
            "<xs:group ref='t:more'/></xs:sequence><xs:attribute name='own' type='xs:string'/>"
            "<xs:attributeGroup ref='t:g'/></xs:extension></xs:complexContent></xs:complexType></xs:element>"
            "<xs:group name='more'><xs:sequence><xs:element name='m' type='xs:decimal'/></xs:sequence></xs:group>",
            "targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'");
        const dom::DocumentPtr out = sample(path);
        const dom::ElementPtr root = out->documentElement();
        // The order follows the derivation: b from the base type, then leaf, written once for its
        // 0 to 3 occurrences, then m from the group. The optional wildcard between them adds
        // nothing.
        QCOMPARE(childNames(root), QStringList({"x:b", "x:leaf", "x:m"}));
        // The filter drops namespace declarations and other attributes but keeps the order of the
        // rest, so the comparison checks the sequence as well as the values: base type, own
        // attribute, attribute group.
        QStringList own = attributesOf(root).filter(QRegularExpression(QStringLiteral("^(ba|own|g1)=")));
        QCOMPARE(own, QStringList({"ba=enter text here", "own=enter text here", "g1=0"}));
        checkValid(path, out);
    }

    void failures_data()
    {
        // The expected text is only a part of the exception's message, so a row can name just the
        // telling piece, such as the missing type.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // The content is the usable order schema, so the file name ending in .xml is the only
        // reason to refuse it.
        QTest::newRow("extension") << "s.xml" << QByteArray(orderBody)
                                   << "Invalid extension for Schema file (expecting filename.XSD)";
        QTest::newRow("only simple elements") << "simple.xsd" << QByteArray("<xs:element name='a' type='xs:int'/>")
                                              << "Error: Schema has no valid Root element";
        QTest::newRow("does not compile")
            << "bad.xsd" << QByteArray("<xs:element name='a' type='missing'/>") << "missing";
        // The expected message is a refusal to fetch. An attempt that failed to connect would not
        // satisfy it, so the row shows that the import is turned down by rule.
        QTest::newRow("remote import") << "remote.xsd"
                                       << QByteArray(
                                              "<xs:import namespace='urn:r' schemaLocation='http://127.0.0.1:9/r.xsd'/>"
                                              "<xs:element name='a'/>")
                                       << "refused to fetch http://127.0.0.1:9/r.xsd";
        // Type T0 has children a0 and b0 of type T1, those have a1 and b1 of type T2, and so on to
        // T20, which makes 2^20 or 1,048,576 elements at the deepest of the twenty levels. Names
        // differ from level to level, so stopping at a repeated name cannot shorten the tree and
        // the element limit has to end it.
        QTest::newRow("explodes") << "wide.xsd" << [] {
            // Twenty levels of two children of the next type: a million elements.
            QByteArray body = "<xs:element name='r' type='T0'/>";
            for (int i = 0; i < 20; ++i)
                body += QStringLiteral("<xs:complexType name='T%1'><xs:sequence><xs:element name='a%1' type='T%2'/>"
                                       "<xs:element name='b%1' type='T%2'/></xs:sequence></xs:complexType>")
                            .arg(i)
                            .arg(i + 1)
                            .toUtf8();
            return body
                   + "<xs:complexType name='T20'><xs:sequence><xs:element name='z'/></xs:sequence></xs:complexType>";
        }() << QStringLiteral("more than %1 elements").arg(SchemaWalk::ElementLimit);
    }
    void failures()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const QString path =
            writeFile(m_folder.filePath(fileName), QByteArray(schemaOpen) + '>' + text + "</xs:schema>");
        dom::DocumentPtr out;
        try {
            CXmlDom::GenerateXMLFromXsdUsingSOM(path, out, true);
            // Reached only if the generator returned without an exception, which is a failure for
            // each of these rows.
            QFAIL("generated");
        } catch (const HVXException &e) {
            QVERIFY2(e.getMessage().contains(expected), qPrintable(e.getMessage()));
        }
        // A wrong extension must leave the output null. For the other failures the state of the
        // output is not checked.
        if (fileName.endsWith(QLatin1String(".xml")))
            QVERIFY(!out);
    }

    // Public schemas: the sample is an instance of its schema, also where every element is
    // referenced by another (DocBook 5) or the schema imports others by their public addresses,
    // which the XML catalogs name (SAML assertions and metadata, with xmldsig and xenc).
    void publicSchemas_data()
    {
        // These files come from packages installed on the system, so a row whose file is absent is
        // skipped and does not fail.
        QTest::addColumn<QString>("path");
        QTest::newRow("personal") << "/usr/share/doc/libxerces-c-dev/examples/data/personal.xsd";
        QTest::newRow("DocBook 5") << "/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd";
        QTest::newRow("xmldsig") << "/usr/share/xml/xmltooling/xmldsig-core-schema.xsd";
        QTest::newRow("xenc") << "/usr/share/xml/xmltooling/xenc-schema.xsd";
        QTest::newRow("SAML assertion") << "/usr/share/xml/opensaml/saml-schema-assertion-2.0.xsd";
        QTest::newRow("SAML metadata") << "/usr/share/xml/opensaml/saml-schema-metadata-2.0.xsd";
    }
    void publicSchemas()
    {
        QFETCH(QString, path);
        if (!QFile::exists(path))
            QSKIP("the package is not installed");
        const dom::DocumentPtr out = sample(path);
        // The root must have at least one child, which also guards against an empty sample where
        // xmllint is not present.
        QVERIFY(out->documentElement()->childNodes()->length() > 0);
        if (!haveXmllint())
            return;
        // checkValid() would save the sample beside the schema, here in a system folder, so the
        // file goes to the temporary folder instead. completeBaseName() cuts only the last suffix
        // and keeps the 2.0 in the SAML names.
        const QString samplePath =
            writeFile(m_folder.filePath(QFileInfo(path).completeBaseName() + ".xml"), out->saveBytes());
        const QString errors = xmllintErrors({QStringLiteral("--schema"), path, samplePath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }
};

// The moc include has to stay after the class: a Q_OBJECT class defined in a .cpp file needs its
// generated code compiled into that same file.
LEXARA_TEST(TestXsdSample);
#include "tst_xsdsample.moc"
