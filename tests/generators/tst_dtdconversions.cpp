/*
 * Converts DTDs to XSD schemas and to sample documents, and checks both results in two ways. A
 * data row gives the DTD as text; dtdFile() writes it to the shared temporary folder, and the
 * converted result is reduced to an outline and compared with the expected one. Then xmllint,
 * where installed, serves as an independent judge: the sample must be valid against the DTD and
 * against the converted schema, and so must a document written by hand. Schemas for further
 * namespaces are saved beside the main one before xmllint runs, since the main one imports them.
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

class TestDtdConversions : public QObject
{
    Q_OBJECT

private:
    // Holds the DTDs written by the tests and what is derived from them. It lives as long as the
    // test object, so all test functions share it and file names must not repeat.
    QTemporaryDir m_folder;
    IsolatedSettings m_settings;
    int m_count = 0;

    // The counter goes up on each call, so the files are d1.dtd, d2.dtd and so on across all
    // tests. Files derived from a DTD append to its full name, as in d1.dtd.xml, and are therefore
    // distinct as well.
    QString dtdFile(const QByteArray &text, const QString &suffix = QStringLiteral(".dtd"))
    {
        return writeFile(m_folder.filePath(QStringLiteral("d%1%2").arg(++m_count).arg(suffix)), text);
    }

    // The document passed in is null, so the conversion has to supply one. An HVXException goes
    // through to the caller.
    static dom::DocumentPtr schemaOf(const QString &path, bool header = false)
    {
        dom::DocumentPtr out;
        CXmlDom::ConvertDtdToXSDSchema(path, out, header);
        return out;
    }

    static dom::DocumentPtr sampleOf(const QString &path, bool header = false)
    {
        dom::DocumentPtr out;
        try {
            CXmlDom::CreateXMLFromDTD(path, out, nullptr, header);
        } catch (const HVXException &e) {
            // The message is printed before the exception goes on, so the log tells the reason
            // even where the caller does not catch it.
            qWarning("%s", qPrintable(e.getMessage()));
            throw;
        }
        return out;
    }

    // The schema below its root, without the namespace declaration of the root.
    static QStringList schemaOutline(const dom::DocumentPtr &schema)
    {
        QStringList parts;
        // The prefix is removed only where an element name can start: at the beginning, after a
        // parenthesis or after a space. So xsd:element[name=b,type=xsd:string] becomes
        // element[name=b,type=xsd:string], and the type keeps its prefix because an equals sign
        // stands before it. Children of any kind are listed, so a stray comment or text would show
        // up as an extra part.
        for (dom::NodePtr child = schema->documentElement()->firstChild(); child; child = child->nextSibling())
            parts << outline(child).replace(QRegularExpression(QStringLiteral("(^|[( ])xsd:")), QStringLiteral("\\1"));
        return parts;
    }

    // The schema of the DTD and those it imports, in a folder of their own (beside the DTD unless
    // named); the main one's path.
    static QString writeSchemas(const QString &dtdPath, QList<CXmlDom::ImportedSchema> &imported,
                                const QString &folderPath = QString())
    {
        // The default folder has a name of its own for each DTD, so the imported schemas of two
        // DTDs cannot overwrite each other.
        const QDir folder(folderPath.isEmpty() ? dtdPath + QStringLiteral(".schemas") : folderPath);
        folder.mkpath(QStringLiteral("."));
        dom::DocumentPtr schema;
        CXmlDom::ConvertDtdToXSDSchema(dtdPath, schema, false, imported);
        // Each imported schema is saved under the location the conversion gave it, in the folder
        // of main.xsd. With another name or folder, the main schema could not find it when xmllint
        // follows the import.
        for (const CXmlDom::ImportedSchema &other : imported)
            writeFile(folder.filePath(other.location), other.document->saveBytes());
        return writeFile(folder.filePath(QStringLiteral("main.xsd")), schema->saveBytes());
    }

    // A document valid against the DTD is valid against the converted schema.
    void checkDocument(const QString &dtdPath, const QByteArray &document)
    {
        // Without xmllint the check passes silently, and the comparison of outlines is all that
        // the calling test verifies.
        if (!haveXmllint())
            return;
        const QString documentPath = writeFile(dtdPath + QStringLiteral(".doc.xml"), document);
        // The DTD judges the document first. A mistake in the handwritten document is then
        // reported here and is not taken for a fault of the schema.
        QString errors = xmllintErrors({QStringLiteral("--dtdvalid"), dtdPath, documentPath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QList<CXmlDom::ImportedSchema> imported;
        errors = xmllintErrors({QStringLiteral("--schema"), writeSchemas(dtdPath, imported), documentPath});
        // A failed check in a helper returns from the helper only. The failure is recorded, but
        // the calling test function goes on with its next statement.
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    // The oracles: the sample is valid against its DTD; the schema compiles and accepts it.
    void checkOracles(const QString &dtdPath)
    {
        if (!haveXmllint())
            return;
        // The sample is generated afresh and saved as bytes, so xmllint reads what a user would
        // get in a file. Its name ends in .xml and that of a handwritten document in .doc.xml, so
        // both can exist for one DTD.
        const QString samplePath = writeFile(dtdPath + QStringLiteral(".xml"), sampleOf(dtdPath)->saveBytes());
        QList<CXmlDom::ImportedSchema> imported;
        const QString schemaPath = writeSchemas(dtdPath, imported);
        QString errors = xmllintErrors({QStringLiteral("--dtdvalid"), dtdPath, samplePath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        errors = xmllintErrors({QStringLiteral("--schema"), schemaPath, samplePath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

private slots:
    void schemaShapes_data()
    {
        QTest::addColumn<QByteArray>("dtd");
        QTest::addColumn<QStringList>("expected");
        // An empty document means that the row has none to check; the sample is then the only
        // instance tried against the schema.
        QTest::addColumn<QByteArray>("document");
        // Every element is declared globally too, so a document may start with any of them; the
        // oracles hold except where a content model names an undeclared element, and the document
        // given (valid against the DTD) is valid against the schema.
        QTest::newRow("sequence with cardinalities")
            << QByteArray("<!ELEMENT a (b, c?, d*)><!ELEMENT b (#PCDATA)><!ELEMENT c (#PCDATA)><!ELEMENT d EMPTY>")
            << QStringList{"complexType[name=aType](sequence(element[name=b,type=xsd:string] element[name=c,"
                           "type=xsd:string,minOccurs=0,maxOccurs=1] element[name=d,type=xsd:string,minOccurs=0,"
                           "maxOccurs=unbounded]))",
                           "element[name=a,type=aType]", "element[name=b,type=xsd:string]",
                           "element[name=c,type=xsd:string]", "element[name=d,type=xsd:string]"}
            << QByteArray();
        // The inner group (d, b) stays a sequence inside the outer sequence. In the document, c
        // and b are two rounds of the repeated choice, and d and b then fill the inner sequence.
        QTest::newRow("choice with plus, nested group kept")
            << QByteArray("<!ELEMENT a ((b | c)+, (d, b))><!ELEMENT b EMPTY><!ELEMENT c EMPTY><!ELEMENT d EMPTY>")
            << QStringList{"complexType[name=aType](sequence(choice[minOccurs=1,maxOccurs=unbounded](element[name=b,"
                           "type=xsd:string] element[name=c,type=xsd:string]) sequence(element[name=d,"
                           "type=xsd:string] element[name=b,type=xsd:string])))",
                           "element[name=a,type=aType]", "element[name=b,type=xsd:string]",
                           "element[name=c,type=xsd:string]", "element[name=d,type=xsd:string]"}
            << QByteArray("<a><c/><b/><d/><b/></a>");
        // The schema is looser than the DTD: neither the #REQUIRED of x nor the list and default
        // of y appear in it. The xmlns declaration yields no attribute, since XSD treats it as a
        // namespace and not as an attribute to declare.
        QTest::newRow("empty with attributes")
            << QByteArray("<!ELEMENT a EMPTY><!ATTLIST a x CDATA #REQUIRED y (p|q) 'p' xmlns CDATA #FIXED 'urn:a'>")
            << QStringList{"complexType[name=aType](attribute[name=x,type=xsd:string] "
                           "attribute[name=y,type=xsd:string])",
                           "element[name=a,type=aType]"}
            << QByteArray();
        // Types and global elements come in the order of the declarations, svg before g, while the
        // choice keeps the order of the content model, g before svg. The document starts with g,
        // which works because g is global too.
        QTest::newRow("every element contained: the first declared is the root")
            << QByteArray("<!ELEMENT svg (g|svg)*><!ELEMENT g (g|svg)*>")
            << QStringList{"complexType[name=svgType](choice[minOccurs=0,maxOccurs=unbounded](element[name=g,"
                           "type=gType] element[name=svg,type=svgType]))",
                           "complexType[name=gType](choice[minOccurs=0,maxOccurs=unbounded](element[name=g,"
                           "type=gType] element[name=svg,type=svgType]))",
                           "element[name=svg,type=svgType]", "element[name=g,type=gType]"}
            << QByteArray("<g><svg/></g>");
        // Text together with attributes needs a complex type with simple content, because an
        // element of the plain type xsd:string cannot carry attributes.
        QTest::newRow("text with attributes")
            << QByteArray("<!ELEMENT a (#PCDATA)><!ATTLIST a x CDATA #IMPLIED>")
            << QStringList{"complexType[name=aType](simpleContent(extension[base=xsd:string](attribute[name=x,"
                           "type=xsd:string])))",
                           "element[name=a,type=aType]"}
            << QByteArray();
        // #PCDATA does not become a member of the choice; it turns into mixed=true on the type.
        // The attribute comes after the choice, as XSD requires.
        QTest::newRow("text mixed with elements")
            << QByteArray("<!ELEMENT p (#PCDATA | b)*><!ELEMENT b (#PCDATA)><!ATTLIST p x CDATA #IMPLIED>")
            << QStringList{"complexType[name=pType,mixed=true](choice[minOccurs=0,maxOccurs=unbounded](element[name=b,"
                           "type=xsd:string]) attribute[name=x,type=xsd:string])",
                           "element[name=p,type=pType]", "element[name=b,type=xsd:string]"}
            << QByteArray("<p x='1'>t<b>u</b>v<b/></p>");
        // With strict processing every child must have a global declaration. The inner a of the
        // document is accepted because a itself is declared globally.
        QTest::newRow("any content keeps its attributes")
            << QByteArray("<!ELEMENT a ANY><!ATTLIST a x CDATA #IMPLIED>")
            << QStringList{"complexType[name=aType,mixed=true](sequence(any[namespace=##any,minOccurs=0,maxOccurs="
                           "unbounded,"
                           "processContents=strict]) attribute[name=x,type=xsd:string])",
                           "element[name=a,type=aType]"}
            << QByteArray("<a x='1'>t<a/></a>");
        QTest::newRow("any content without attributes")
            << QByteArray("<!ELEMENT doc ANY><!ELEMENT a EMPTY>")
            << QStringList{"complexType[name=docType,mixed=true](sequence(any[namespace=##any,minOccurs=0,"
                           "maxOccurs=unbounded,processContents=strict]))",
                           "element[name=doc,type=docType]", "element[name=a,type=xsd:string]"}
            << QByteArray("<doc><a/>t</doc>");
        // Only the global declaration of b lets the document start with b, although b occurs in
        // the content of a.
        QTest::newRow("a root that holds only text")
            << QByteArray("<!ELEMENT a (b)><!ELEMENT b (#PCDATA)>")
            << QStringList{"complexType[name=aType](sequence(element[name=b,type=xsd:string]))",
                           "element[name=a,type=aType]", "element[name=b,type=xsd:string]"}
            << QByteArray("<b>t</b>");
        // References by type name keep this finite: b refers to bType inside bType, and c has one
        // cType that both a and b use. The document nests one b in another to go through the
        // recursion.
        QTest::newRow("recursive, declared under two parents")
            << QByteArray("<!ELEMENT a (b, c)><!ELEMENT b (c, b?)><!ELEMENT c (#PCDATA)><!ATTLIST c k CDATA #IMPLIED>")
            << QStringList{"complexType[name=aType](sequence(element[name=b,type=bType] element[name=c,type=cType]))",
                           "complexType[name=bType](sequence(element[name=c,type=cType] element[name=b,type=bType,"
                           "minOccurs=0,maxOccurs=1]))",
                           "complexType[name=cType](simpleContent(extension[base=xsd:string](attribute[name=k,"
                           "type=xsd:string])))",
                           "element[name=a,type=aType]",
                           "element[name=b,type=bType]",
                           "element[name=c,type=cType]"}
            << QByteArray("<b><c k='1'>t</c><b><c/></b></b>");
        // The sequence keeps b and loses ghost, so the schema accepts an a that the DTD cannot.
        // The row has no document for that reason.
        QTest::newRow("undeclared name skipped")
            << QByteArray("<!ELEMENT a (b, ghost)><!ELEMENT b EMPTY>")
            << QStringList{"complexType[name=aType](sequence(element[name=b,type=xsd:string]))",
                           "element[name=a,type=aType]", "element[name=b,type=xsd:string]"}
            << QByteArray();
        // The whole optional group with ghost goes, not just the name. Without ghost alone, an
        // optional m* would directly follow the first m*, and XSD forbids a model in which an m
        // could match either of two particles. The group that starts with n stays, since n tells
        // the two runs of m apart.
        QTest::newRow("a group that needs an undeclared name left out")
            << QByteArray("<!ELEMENT a (m*, (ghost, m*)?, (n, m*)?)><!ELEMENT m EMPTY><!ELEMENT n EMPTY>")
            << QStringList{"complexType[name=aType](sequence(element[name=m,type=xsd:string,minOccurs=0,"
                           "maxOccurs=unbounded] sequence[minOccurs=0,maxOccurs=1](element[name=n,type=xsd:string] "
                           "element[name=m,type=xsd:string,minOccurs=0,maxOccurs=unbounded])))",
                           "element[name=a,type=aType]", "element[name=m,type=xsd:string]",
                           "element[name=n,type=xsd:string]"}
            << QByteArray("<a><m/><n/><m/></a>");
    }
    void schemaShapes()
    {
        QFETCH(QByteArray, dtd);
        QFETCH(QStringList, expected);
        QFETCH(QByteArray, document);
        const QString path = dtdFile(dtd);
        QCOMPARE(schemaOutline(schemaOf(path)), expected);
        // Rows with an undeclared element are recognised by the name ghost in their DTD. A new row
        // of that kind has to use the same name, or the oracles will run on it.
        if (!dtd.contains("ghost"))
            checkOracles(path);
        if (!document.isEmpty())
            checkDocument(path, document);
    }

    // The namespaces a DTD's fixed declarations put elements in: the schema is the one of the
    // root's namespace, each other namespace gets a schema it imports; a document valid against
    // the DTD is valid against them.
    void fixedNamespace_data()
    {
        QTest::addColumn<QByteArray>("dtd");
        QTest::addColumn<QString>("targetNamespace");
        // Namespaces of the imported schemas, in the order in which the conversion lists them.
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QByteArray>("document");
        // Only html fixes a namespace; p takes it over as its child, so one schema holds both and
        // nothing is imported.
        QTest::newRow("fixed on the root")
            << QByteArray("<!ELEMENT html (p*)><!ATTLIST html xmlns CDATA #FIXED 'http://www.w3.org/1999/xhtml'>"
                          "<!ELEMENT p (#PCDATA)>")
            << "http://www.w3.org/1999/xhtml" << QStringList()
            << QByteArray("<html xmlns='http://www.w3.org/1999/xhtml'><p>t</p></html>");
        // The first root, teiCorpus, fixes no namespace, so the main schema has no target
        // namespace and TEI moves to an imported one together with text. The document starts with
        // TEI and is still checked through the main schema.
        QTest::newRow("fixed on a root but the first")
            << QByteArray("<!ELEMENT teiCorpus (TEI+)><!ELEMENT TEI (text)><!ATTLIST TEI xmlns CDATA #FIXED "
                          "'http://www.tei-c.org/ns/1.0'><!ELEMENT text (#PCDATA)>")
            << "" << QStringList{"http://www.tei-c.org/ns/1.0"}
            << QByteArray("<TEI xmlns='http://www.tei-c.org/ns/1.0'><text>t</text></TEI>");
        // The namespace changes at math and goes down to mi, while p stays with html. This gives
        // the main schema for urn:x and one import for urn:m.
        QTest::newRow("a second namespace")
            << QByteArray("<!ELEMENT html (p)><!ATTLIST html xmlns CDATA #FIXED 'urn:x'><!ELEMENT p (#PCDATA|math)*>"
                          "<!ELEMENT math (mi*)><!ATTLIST math xmlns CDATA #FIXED 'urn:m'><!ELEMENT mi (#PCDATA)>")
            << "urn:x" << QStringList{"urn:m"}
            << QByteArray("<html xmlns='urn:x'><p>t<math xmlns='urn:m'><mi>x</mi></math></p></html>");
        // The prefix is bound on p:a only, yet p:b belongs to the same namespace because it
        // inherits the binding.
        QTest::newRow("prefixed names") << QByteArray(
            "<!ELEMENT p:a (p:b)><!ATTLIST p:a xmlns:p CDATA #FIXED 'urn:p'><!ELEMENT p:b (#PCDATA)>")
                                        << "urn:p" << QStringList()
                                        << QByteArray("<p:a xmlns:p='urn:p'><p:b>t</p:b></p:a>");
        // The name b has no prefix and no default namespace is in force, so b is in no namespace.
        // It cannot be declared in the schema for urn:p and gets a schema of its own.
        QTest::newRow("no namespace under a namespace")
            << QByteArray("<!ELEMENT p:a (b)><!ATTLIST p:a xmlns:p CDATA #FIXED 'urn:p'><!ELEMENT b (#PCDATA)>")
            << "urn:p" << QStringList{""} << QByteArray("<p:a xmlns:p='urn:p'><b>t</b></p:a>");
        QTest::newRow("fixed empty") << QByteArray("<!ELEMENT a EMPTY><!ATTLIST a xmlns CDATA #FIXED ''>") << ""
                                     << QStringList() << QByteArray("<a/>");
    }
    void fixedNamespace()
    {
        QFETCH(QByteArray, dtd);
        QFETCH(QString, targetNamespace);
        QFETCH(QStringList, imported);
        QFETCH(QByteArray, document);
        const QString path = dtdFile(dtd);
        QList<CXmlDom::ImportedSchema> others;
        dom::DocumentPtr schema;
        CXmlDom::ConvertDtdToXSDSchema(path, schema, false, others);
        // getAttribute is compared directly, so a schema that has no target namespace must read as
        // an empty string.
        QCOMPARE(schema->documentElement()->getAttribute(QStringLiteral("targetNamespace")), targetNamespace);
        QStringList namespaces;
        for (const CXmlDom::ImportedSchema &other : others)
            namespaces << other.namespaceURI;
        QCOMPARE(namespaces, imported);
        checkDocument(path, document);
        // The sample matters here as well: it has to declare the namespaces that the DTD fixes, or
        // the schema would not know its elements.
        checkOracles(path);
    }

    void prologue()
    {
        // The extension is in capitals on purpose: both conversions must accept it in either case.
        const QString path = dtdFile("<!ELEMENT a (#PCDATA)>", QStringLiteral(".DTD"));
        const dom::DocumentPtr schema = schemaOf(path, true);
        // The header comment stands second, before the root element. Without a header the sample
        // has two nodes in all, so nothing else may be added at the top level.
        QCOMPARE(schema->childNodes()->item(1)->nodeType(), dom::NODE_COMMENT);
        QCOMPARE(schema->documentElement()->nodeName(), QStringLiteral("xsd:schema"));
        const dom::DocumentPtr sample = sampleOf(path, false);
        QCOMPARE(sample->childNodes()->length(), 2L);
        QVERIFY(sample->preserveWhiteSpace());
        QCOMPARE(sampleOf(path, true)->childNodes()->item(1)->nodeType(), dom::NODE_COMMENT);

        // A document passed in receives the schema root or the sample root, and nothing else.
        dom::DocumentPtr held = dom::Document::create();
        QCOMPARE(CXmlDom::ConvertDtdToXSDSchema(path, held, true), 1L);
        QCOMPARE(held->childNodes()->length(), 1L);
        // A null DTD document is answered with 0 and raises nothing, whereas a successful
        // conversion answers 1.
        QCOMPARE(CXmlDom::ConvertDtdDocToXSDSchema(nullptr, held, true), 0L);
    }

    void samples_data()
    {
        QTest::addColumn<QByteArray>("dtd");
        QTest::addColumn<QString>("expected");
        // Elements with text get the text abcd, and c* is shown by one occurrence although none is
        // required.
        QTest::newRow("text children") << QByteArray("<!ELEMENT a (b, c*)><!ELEMENT b (#PCDATA)><!ELEMENT c (#PCDATA)>")
                                       << "a(b('abcd') c('abcd'))";
        QTest::newRow("one alternative of a choice")
            << QByteArray("<!ELEMENT a (x | y)><!ELEMENT x EMPTY><!ELEMENT y EMPTY>") << "a(x)";
        // A repeated choice can hold each alternative in a round of its own, so x and y both
        // appear. In the row above, the choice occurs once and only its first member is taken.
        QTest::newRow("every alternative of a repeated choice")
            << QByteArray("<!ELEMENT a (x | y)+><!ELEMENT x EMPTY><!ELEMENT y EMPTY>") << "a(x y)";
        // An element loop always needs another loop inside it, so no finite document can contain
        // one. The generator has to see this and take y, although loop comes first.
        QTest::newRow("alternative that cannot end passed over")
            << QByteArray("<!ELEMENT a (loop | y)><!ELEMENT loop (loop)><!ELEMENT y EMPTY>") << "a(y)";
        // A required attribute without a value in the DTD gets four hyphens; a default or fixed
        // value is used as it is.
        QTest::newRow("attributes") << QByteArray("<!ELEMENT a EMPTY><!ATTLIST a r CDATA #REQUIRED d CDATA 'v' "
                                                  "f CDATA #FIXED 'w'>")
                                    << "a[r=----,d=v,f=w]";
        // The references name the ID that the sample really gives to a, since a dangling IDREF
        // would make it invalid. Lists of tokens and notations give their first entry. The
        // attribute u is left out, because no entity is declared that it could name.
        QTest::newRow("attribute values of their types")
            << QByteArray("<!ELEMENT a (b)><!ELEMENT b EMPTY><!ATTLIST a i ID #REQUIRED e (x|y) #IMPLIED "
                          "n NOTATION (gif) #IMPLIED><!ATTLIST b r IDREF #REQUIRED s IDREFS #IMPLIED "
                          "u ENTITY #IMPLIED><!NOTATION gif SYSTEM 'gif'>")
            << "a[i=id1,e=x,n=gif](b[r=id1,s=id1])";
        // No element has an ID here, so the optional s is left out. The required u must have a
        // value and takes pic, an unparsed entity, which is what the type ENTITY asks for.
        QTest::newRow("references without IDs left out")
            << QByteArray("<!ELEMENT a EMPTY><!ATTLIST a s IDREF #IMPLIED u ENTITY #REQUIRED>"
                          "<!ENTITY pic SYSTEM 'p.gif' NDATA gif><!NOTATION gif SYSTEM 'gif'>")
            << "a[u=pic]";
        QTest::newRow("empty fixed values")
            << QByteArray("<!ELEMENT a EMPTY><!ATTLIST a xmlns CDATA #FIXED '' f CDATA #FIXED ''>") << "a[xmlns=,f=]";
        // The only ID sits on the same element as the reference and is declared after it. The
        // value of r therefore cannot depend on an ID having been written already.
        QTest::newRow("a reference deep down names an ID")
            << QByteArray("<!ELEMENT a (b)><!ELEMENT b (c)><!ELEMENT c (d)><!ELEMENT d EMPTY>"
                          "<!ATTLIST d r IDREF #REQUIRED i ID #IMPLIED>")
            << "a(b(c(d[r=id1,i=id1])))";
        QTest::newRow("mixed") << QByteArray("<!ELEMENT a (#PCDATA | b)*><!ELEMENT b EMPTY>") << "a('abcd' b)";
        // The outer a is complete, with its default k and the optional a inside b. The inner a
        // repeats it and gets only what is required: no k, and a b with just c. The last c belongs
        // to the outer b.
        QTest::newRow("recursion ends with the repeated element's requirements")
            << QByteArray("<!ELEMENT r (a)><!ELEMENT a (b)><!ELEMENT b (a?, c)><!ELEMENT c EMPTY>"
                          "<!ATTLIST a k CDATA 'z'>")
            << "r(a[k=z](b(a(b(c)) c)))";
        // The optional b, c and d are shown at one, two and three levels below the root; e would
        // be the fourth and is left out. This keeps samples of deeply nested DTDs small.
        QTest::newRow("optional parts near the top only")
            << QByteArray("<!ELEMENT a (b?)><!ELEMENT b (c*)><!ELEMENT c (d?)><!ELEMENT d (e?)><!ELEMENT e EMPTY>")
            << "a(b(c(d)))";
        // Elsewhere a required CDATA attribute gets hyphens, but as the value of xmlns they would
        // put the element into a namespace of that name.
        QTest::newRow("a default namespace left open stays empty")
            << QByteArray("<!ELEMENT a EMPTY><!ATTLIST a xmlns CDATA #REQUIRED>") << "a[xmlns=]";
    }
    void samples()
    {
        QFETCH(QByteArray, dtd);
        QFETCH(QString, expected);
        const QString path = dtdFile(dtd);
        QCOMPARE(outline(sampleOf(path)->documentElement()), expected);
        // The oracles run on every row, so each DTD added here must allow a valid sample and
        // declare all the elements it names.
        checkOracles(path);
    }

    // A content model that explodes when expanded as a tree stops with a clear error.
    void sampleBound()
    {
        // Each element holds two of the next, so level n has 2 to the power n elements. With e0 to
        // e20 a full tree would have 2097151 elements, from a DTD of only 21 declarations.
        QByteArray dtd = "<!ELEMENT e0 (e1, e1)>";
        for (int i = 1; i < 20; ++i)
            dtd += QStringLiteral("<!ELEMENT e%1 (e%2, e%2)>").arg(i).arg(i + 1).toUtf8();
        dtd += "<!ELEMENT e20 EMPTY>";
        const QString path = dtdFile(dtd);
        try {
            sampleOf(path);
            QFAIL("generated");
        } catch (const HVXException &e) {
            // The message must contain the limit itself, which tells this error apart from any
            // other failure of the conversion.
            QVERIFY2(e.getMessage().contains(QString::number(SchemaWalk::ElementLimit)), qPrintable(e.getMessage()));
        }
        // The schema stays one type per element that holds others, and one global declaration per
        // element.
        QCOMPARE(schemaOutline(schemaOf(path)).size(), 41);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("dtd");
        QTest::addColumn<QString>("expected");
        // The DTD text is correct, so the error can only come from the file name.
        QTest::newRow("extension") << ".xml" << QByteArray("<!ELEMENT a EMPTY>")
                                   << "Invalid extension for DTD file (expecting filename.DTD)";
        // A name is missing after the comma. The message has to say on which line the parser
        // stopped.
        QTest::newRow("syntax") << ".dtd" << QByteArray("<!ELEMENT a (b,>") << "line 1";
        QTest::newRow("no element") << ".dtd" << QByteArray("<!ENTITY x 'y'>")
                                    << "DTD does not have a proper root element";
        // The declaration of a after the reference would be enough for a schema, but an external
        // entity that cannot be read must stop the conversion, and the message must name it.
        QTest::newRow("remote entity") << ".dtd"
                                       << QByteArray(
                                              "<!ENTITY % r SYSTEM 'http://127.0.0.1:9/r.ent'> %r; <!ELEMENT a EMPTY>")
                                       << "r.ent";
    }
    void failures()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, dtd);
        QFETCH(QString, expected);
        const QString path = dtdFile(dtd, suffix);
        // Both conversions read the DTD first, so each must raise the same kind of error with the
        // same text in it.
        for (const bool toSchema : {true, false}) {
            dom::DocumentPtr out;
            try {
                toSchema ? CXmlDom::ConvertDtdToXSDSchema(path, out, true)
                         : CXmlDom::CreateXMLFromDTD(path, out, nullptr, true);
                // Reached only when no exception came. It ends the test function, so the remaining
                // conversion is not tried.
                QFAIL("converted");
            } catch (const HVXException &e) {
                QVERIFY2(e.getMessage().contains(expected), qPrintable(e.getMessage()));
            }
        }
        // A path that does not exist must raise an HVXException too. The lambda is called on the
        // spot, which gives the macro one expression that can declare its own document.
        QVERIFY_THROWS_EXCEPTION(HVXException, [&] {
            dom::DocumentPtr out;
            CXmlDom::ConvertDtdToXSDSchema(m_folder.filePath(QStringLiteral("missing.dtd")), out, false);
        }());
    }

    // Public DTDs from Debian packages: the converted schema accepts valid documents of the DTD,
    // whatever element they start with (a DocBook book or article, an SVG whose every element is
    // held by another, XHTML and MathML in the namespace their DTDs fix, MathML and SVG inside
    // XHTML, SMIL's modules), and the sample is valid against the DTD and against the converted
    // schema.
    void publicDtds_data()
    {
        QTest::addColumn<QString>("path");
        // An empty list means that only the generated sample is tried against the schema.
        QTest::addColumn<QStringList>("documents");
        const QString w3c = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/");
        const QString corpus = QStringLiteral(LEXARA_TEST_DATA "/corpus/");
        QTest::newRow("DocBook 4.5") << "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"
                                     << QStringList{corpus + "docbook45-book.xml", corpus + "docbook45-article.xml"};
        QTest::newRow("XHTML 1.0 strict")
            << w3c + "REC-xhtml1-20020801/xhtml1-strict.dtd" << QStringList{corpus + "xhtml1-strict.xhtml"};
        QTest::newRow("XHTML 1.0 transitional")
            << w3c + "REC-xhtml1-20020801/xhtml1-transitional.dtd" << QStringList{corpus + "xhtml1-transitional.xhtml"};
        QTest::newRow("XHTML 1.0 frameset")
            << w3c + "REC-xhtml1-20020801/xhtml1-frameset.dtd" << QStringList{corpus + "xhtml1-frameset.xhtml"};
        QTest::newRow("MathML 2") << w3c + "XX-MathML2-20031104/mathml2.dtd" << QStringList{corpus + "mathml2.mml"};
        QTest::newRow("SVG 1.1") << w3c + "REC-SVG11-20110816/svg11.dtd" << QStringList{corpus + "svg11.svg"};
        // The document is the configuration of the machine the test runs on, so its content can
        // differ from one machine to another.
        QTest::newRow("fontconfig") << "/usr/share/xml/fontconfig/fonts.dtd" << QStringList{"/etc/fonts/fonts.conf"};
        QTest::newRow("XHTML 1.1") << w3c + "REC-xhtml11-20101123/xhtml11.dtd" << QStringList{corpus + "xhtml11.xhtml"};
        QTest::newRow("XHTML 1.1 plus MathML 2 plus SVG 1.1")
            << w3c + "WD-XHTMLplusMathMLplusSVG-20020809/xhtml-math-svg.dtd"
            << QStringList{corpus + "xhtml-math-svg.xhtml"};
        QTest::newRow("MathML 3") << w3c + "REC-MathML3-20101021/mathml3.dtd" << QStringList{corpus + "mathml3.mml"};
        QTest::newRow("XML specifications") << w3c + "Specification/xmlspec-v21.dtd" << QStringList();
        // The sample has to cope with two cases from the smaller rows above at the size of a real
        // DTD: an xmlns without a value, and a group that cannot be satisfied.
        QTest::newRow("SMIL 3.0 UnifiedMobile (a required xmlns, a group needing an undeclared element)")
            << w3c + "REC-SMIL3-20081201/SMIL30UnifiedMobile.dtd" << QStringList();
    }
    void publicDtds()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, documents);
        // Skipping is reported in the test result, unlike the silent return of checkOracles().
        if (!QFile::exists(path))
            QSKIP("the package is not installed");
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QList<CXmlDom::ImportedSchema> imported;
        // The folder is named explicitly because the default one would lie beside the DTD, in a
        // system directory that tests normally cannot write to. The base name of the DTD, such as
        // xhtml1-strict, keeps the rows apart.
        const QString schemaPath = writeSchemas(path, imported, m_folder.filePath(QFileInfo(path).completeBaseName()));
        for (const QString &document : documents) {
            // A document that is not there is passed over without a message, so a row can succeed
            // on the others and the sample alone.
            if (!QFile::exists(document))
                continue;
            const QString errors = xmllintErrors({QStringLiteral("--schema"), schemaPath, document});
            QVERIFY2(errors.isEmpty(), qPrintable(document + QLatin1Char(' ') + errors));
        }
        // The name is derived from the path of the schema, not of the DTD, and so stays in the
        // temporary folder. For this reason checkOracles() cannot be used here: it writes beside
        // the DTD.
        const QString samplePath = writeFile(schemaPath + ".xml", sampleOf(path)->saveBytes());
        // As in checkOracles(), the DTD judges the sample before the schema does, so a bad sample
        // is not blamed on the schema.
        QString errors = xmllintErrors({QStringLiteral("--dtdvalid"), path, samplePath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        errors = xmllintErrors({QStringLiteral("--schema"), schemaPath, samplePath});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }
};

LEXARA_TEST(TestDtdConversions);
#include "tst_dtdconversions.moc"
