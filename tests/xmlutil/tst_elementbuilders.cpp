/*
 * Checks the CXMLNameUtil functions that build XSD, XDR, XSL and instance root elements by
 * comparing what they return with expected text. In the data-driven tests a _data slot stores
 * rows, often holding a Builder, and the slot of the same name runs the row on a new document and
 * flattens the result with describe(). Builders that take their prefix from the document's root
 * fail without one, so documentWithRoot(), parsed() or an earlier appendChild has to supply it
 * first. Other tests assemble whole documents and compare the serialised text, and one also has
 * libxml2 apply the schema. The error tests separate dom::ComError, raised while naming or
 * creating the element, from HVXException, raised while setting attributes.
 */
#include "tests/support/TestMain.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <QtTest>
#include <functional>
#include <libxml/xmlschemas.h>

namespace {

using Builder = std::function<dom::ElementPtr(const dom::DocumentPtr &)>;

// libxml2 knows a schema by this namespace name and not by the prefix, so builtSchemaValidates()
// depends on its exact text, while the prefix may be xsd, xs or none.
const QString XsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString XslNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");

// The element's qualified name and its attributes in the order the DOM lists them.
QString describe(const dom::ElementPtr &element)
{
    // The tag name comes first, so an element without attributes gives just its name, such as
    // "xsd:all".
    QString text = element->tagName();
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        // The two-argument arg() fills both places in one pass, so a "%1" inside a value is not
        // replaced again. The leading space separates the pieces: tag "e" with a=2 and an empty b
        // gives e a="2" b="". Values go in unescaped, so this text is for comparing and is not
        // XML.
        text += QStringLiteral(" %1=\"%2\"").arg(attribute->nodeName(), attribute->nodeValue());
    }
    return text;
}

// An empty name gives a document with no root element, which the error rows use to make prefix
// lookup fail. A name with a prefix, such as "xsd:schema", goes to createElement() without any
// namespace declaration, so these documents serve for the root's name only.
dom::DocumentPtr documentWithRoot(const QString &rootName)
{
    dom::DocumentPtr doc = dom::Document::create();
    if (!rootName.isEmpty())
        doc->appendChild(doc->createElement(rootName));
    return doc;
}

// Gives a document whose root also carries its namespace declaration, which documentWithRoot()
// does not add.
dom::DocumentPtr parsed(const QString &xml)
{
    dom::DocumentPtr doc = dom::Document::create();
    // Has to come before loadXML(), since it governs that parse.
    doc->setValidateOnParse(false);
    // A parse failure is only logged and the document is returned all the same, so a malformed
    // literal in a test shows up as this warning followed by a failure further on.
    if (!doc->loadXML(xml))
        qWarning() << doc->parseError().reason;
    return doc;
}

// Whether libxml2 compiles the text as an XML Schema and the instance is valid against it.
bool instanceValidates(const QByteArray &schema, const QByteArray &instance)
{
    // The context reads straight from the caller's buffer, which must stay alive until
    // xmlSchemaParse() has finished.
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(schema.constData(), int(schema.size()));
    xmlSchemaPtr compiled = xmlSchemaParse(parser);
    // The compiled schema stands on its own, so the parser context can go now, before the early
    // return, and is released on both paths.
    xmlSchemaFreeParserCtxt(parser);
    // A schema that does not compile gives the same false as an invalid instance. A test that
    // expects false therefore needs a matching case that expects true with the same schema.
    if (!compiled)
        return false;
    // Malformed instance text gives a null document. XML_PARSE_NONET keeps the parser from
    // fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(instance.constData(), int(instance.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(compiled);
    // xmlSchemaValidateDoc() returns 0 for a valid document, a positive code for an invalid one
    // and a negative one for an internal error, so only 0 may count. The null check comes first so
    // that an unparsed instance is reported as not valid.
    const bool valid = doc && xmlSchemaValidateDoc(validator, doc) == 0;
    // The validation context refers to the compiled schema, so it is freed before it. xmlFreeDoc()
    // accepts the null left by a failed parse.
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    xmlSchemaFree(compiled);
    return valid;
}

} // namespace

// Lets a Builder be stored in a test row and fetched again by QFETCH. The macro specialises a Qt
// template and must stand at global scope, which is why the unnamed namespace is closed before it
// and opened again after it. It also has to come before the first use of Builder as a column type.
Q_DECLARE_METATYPE(Builder)

namespace {

// Adds one row for tables whose columns are "build" and "expected", in that order. The values are
// streamed by position, so a _data slot using it must declare exactly these two columns in the
// same order.
void builderRow(const char *name, const Builder &build, const char *expected)
{
    QTest::newRow(name) << build << QString::fromUtf8(expected);
}

} // namespace

// Qt Test runs the private slots as tests and pairs each _data slot with the slot of the same
// name, so the two must be renamed together. There are no fields: every test makes its own
// documents, so none relies on another having run.
class TestElementBuilders : public QObject
{
    Q_OBJECT

private slots:
    // Element names follow the schema root's prefix; built-in type names get it too.
    void xsdTypeRule_data()
    {
        // These names are looked up as strings at run time by QFETCH and QTEST, and the types must
        // match what is fetched.
        QTest::addColumn<QString>("rootXml");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // Single quotes around the namespace keep the literal free of escapes. The three roots
        // differ in their prefix alone, which is what the rows vary.
        const QString xsd = QStringLiteral("<xsd:schema xmlns:xsd='%1'/>").arg(XsdNamespace);
        const QString xs = QStringLiteral("<xs:schema xmlns:xs='%1'/>").arg(XsdNamespace);
        const QString bare = QStringLiteral("<schema xmlns='%1'/>").arg(XsdNamespace);
        QTest::newRow("first primitive") << xsd << "string" << "xsd:element name=\"a\" type=\"xsd:string\"";
        QTest::newRow("last primitive") << xsd << "anyURI" << "xsd:element name=\"a\" type=\"xsd:anyURI\"";
        QTest::newRow("boolean") << xsd << "boolean" << "xsd:element name=\"a\" type=\"xsd:boolean\"";
        QTest::newRow("first derived") << xsd << "normalizedString"
                                       << "xsd:element name=\"a\" type=\"xsd:normalizedString\"";
        QTest::newRow("last derived") << xsd << "positiveInteger"
                                      << "xsd:element name=\"a\" type=\"xsd:positiveInteger\"";
        // The lookup is case sensitive: "String" is not taken for "string" and comes back without
        // a prefix.
        QTest::newRow("other letter case") << xsd << "String" << "xsd:element name=\"a\" type=\"String\"";
        // Only names in the two lists are given the prefix. Any other name is kept as written,
        // even one XML Schema itself defines such as gYear, so a caller who needs the prefix there
        // must write it.
        QTest::newRow("not in the lists") << xsd << "gYear" << "xsd:element name=\"a\" type=\"gYear\"";
        QTest::newRow("user type") << xsd << "PersonType" << "xsd:element name=\"a\" type=\"PersonType\"";
        // A name that already has its prefix is not in the lists either, so it is not prefixed
        // twice to "xsd:xsd:int".
        QTest::newRow("already prefixed") << xsd << "xsd:int" << "xsd:element name=\"a\" type=\"xsd:int\"";
        // An empty type is still written as type="", unlike the bounds, which are left out when
        // empty.
        QTest::newRow("empty type") << xsd << "" << "xsd:element name=\"a\" type=\"\"";
        QTest::newRow("other prefix") << xs << "int" << "xs:element name=\"a\" type=\"xs:int\"";
        // With an unprefixed root neither the element nor the type gets a prefix, and no stray
        // colon is left: "element" and "string".
        QTest::newRow("no prefix") << bare << "string" << "element name=\"a\" type=\"string\"";
    }

    void xsdTypeRule()
    {
        QFETCH(QString, rootXml);
        QFETCH(QString, type);
        const dom::DocumentPtr doc = parsed(rootXml);
        // The empty braces pass null strings for the bounds and the last argument, so only name
        // and type are expected. QTEST compares with the current row's "expected" column.
        QTEST(describe(CXMLNameUtil::CreateXSDelement(doc, QStringLiteral("a"), type, {}, {}, {})), "expected");
    }

    // The two lists do not overlap for the names tried here: "int" is derived and not primitive,
    // "string" is not derived. "Int" shows that letter case counts in the derived list too.
    void builtInTypeLists()
    {
        QVERIFY(CXMLNameUtil::IsXSDPrimitiveType(QStringLiteral("dateTime")));
        QVERIFY(!CXMLNameUtil::IsXSDPrimitiveType(QStringLiteral("int")));
        QVERIFY(CXMLNameUtil::IsXSDDerivedType(QStringLiteral("int")));
        QVERIFY(!CXMLNameUtil::IsXSDDerivedType(QStringLiteral("string")));
        QVERIFY(!CXMLNameUtil::IsXSDDerivedType(QStringLiteral("Int")));
    }

    void xsdBuilders_data()
    {
        using U = CXMLNameUtil;
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("expected");
        // A plain function pointer with a fixed Builder parameter, so every generic lambda below
        // is converted to std::function at the call. In the lambdas, d is deduced as a const
        // dom::DocumentPtr, and the literals become QString arguments.
        const auto row = builderRow;
        // clang-format off
        row("element", [](auto &d) { return U::CreateXSDelement(d, "item", "int", "0", "5", ""); },
            "xsd:element name=\"item\" type=\"xsd:int\" minOccurs=\"0\" maxOccurs=\"5\"");
        // Each bound is handled by itself: an empty minOccurs is left out while maxOccurs="9" is
        // still written.
        row("element, one bound", [](auto &d) { return U::CreateXSDelement(d, "item", "T", "", "9", "x"); },
            "xsd:element name=\"item\" type=\"T\" maxOccurs=\"9\"");
        row("attribute", [](auto &d) { return U::CreateXSDattribute(d, "id", "ID", "required"); },
            "xsd:attribute name=\"id\" type=\"xsd:ID\"");
        // The extension base goes through the built-in type rule, so "string" becomes
        // "xsd:string".
        row("extension", [](auto &d) { return U::CreateXSDextension(d, "string"); },
            "xsd:extension base=\"xsd:string\"");
        // A restriction keeps its base exactly as given, unlike an extension. The same holds for
        // the item type of a list and the member types of a union, so callers must pass these
        // names already prefixed.
        row("restriction", [](auto &d) { return U::CreateXSDrestriction(d, "string"); },
            "xsd:restriction base=\"string\"");
        row("list", [](auto &d) { return U::CreateXSDlist(d, "int"); }, "xsd:list itemType=\"int\"");
        row("union", [](auto &d) { return U::CreateXSDunion(d, "int date"); }, "xsd:union memberTypes=\"int date\"");
        // Empty bounds are left out here, yet namespace and processContents are written even when
        // empty, as the next row shows. When given, the bounds stand between those two, and
        // describe() makes that order part of the check.
        row("any", [](auto &d) { return U::CreateXSDany(d, "##other", "", "", "lax"); },
            "xsd:any namespace=\"##other\" processContents=\"lax\"");
        row("any, bounds", [](auto &d) { return U::CreateXSDany(d, "", "1", "unbounded", ""); },
            "xsd:any namespace=\"\" minOccurs=\"1\" maxOccurs=\"unbounded\" processContents=\"\"");
        row("anyAttribute", [](auto &d) { return U::CreateXSDanyAttribute(d, "##any", "skip"); },
            "xsd:anyAttribute namespace=\"##any\" processContents=\"skip\"");
        row("keyref, empty", [](auto &d) { return U::CreateXSDkeyref(d, "", ""); },
            "xsd:keyref name=\"\" refer=\"\"");
        // The builder adds "Type" to the name it is given: "Order" becomes "OrderType", and an
        // empty name becomes just "Type". Elements that refer to the type must use the longer
        // name.
        row("complexType", [](auto &d) { return U::CreateXSDcomplexType(d, "Order"); },
            "xsd:complexType name=\"OrderType\"");
        row("complexType, empty", [](auto &d) { return U::CreateXSDcomplexType(d, ""); },
            "xsd:complexType name=\"Type\"");
        row("notation", [](auto &d) { return U::CreateXSDnotation(d, "gif", "-//G", "g.exe"); },
            "xsd:notation name=\"gif\" public=\"-//G\" system=\"g.exe\"");
        row("attributeGroup", [](auto &d) { return U::CreateXSDattributeGroup(d, "common"); },
            "xsd:attributeGroup name=\"common\"");
        row("field", [](auto &d) { return U::CreateXSDfield(d, "@id"); }, "xsd:field xpath=\"@id\"");
        row("import", [](auto &d) { return U::CreateXSDimport(d, "urn:a"); }, "xsd:import namespace=\"urn:a\"");
        row("include", [](auto &d) { return U::CreateXSDinclude(d, "a.xsd"); },
            "xsd:include schemaLocation=\"a.xsd\"");
        row("redefine", [](auto &d) { return U::CreateXSDredefine(d, "a.xsd"); },
            "xsd:redefine schemaLocation=\"a.xsd\"");
        row("simpleType", [](auto &d) { return U::CreateXSDsimpleType(d, "size"); },
            "xsd:simpleType name=\"size\"");
        // Builders that take only the document give a bare element, so the expected text is the
        // prefixed name alone.
        row("sequence", [](auto &d) { return U::CreateXSDsequence(d); }, "xsd:sequence");
        row("simpleContent", [](auto &d) { return U::CreateXSDsimpleContent(d); }, "xsd:simpleContent");
        row("annotation", [](auto &d) { return U::CreateXSDannotation(d); }, "xsd:annotation");
        row("appinfo", [](auto &d) { return U::CreateXSDappinfo(d); }, "xsd:appinfo");
        row("documentation", [](auto &d) { return U::CreateXSDdocumentation(d); }, "xsd:documentation");
        row("all", [](auto &d) { return U::CreateXSDall(d); }, "xsd:all");
        row("choice", [](auto &d) { return U::CreateXSDchoice(d); }, "xsd:choice");
        row("complexContent", [](auto &d) { return U::CreateXSDcomplexContent(d); }, "xsd:complexContent");
        row("group", [](auto &d) { return U::CreateXSDgroup(d, "g"); }, "xsd:group name=\"g\"");
        row("key", [](auto &d) { return U::CreateXSDkey(d, "k"); }, "xsd:key name=\"k\"");
        row("unique", [](auto &d) { return U::CreateXSDunique(d, "u"); }, "xsd:unique name=\"u\"");
        row("selector", [](auto &d) { return U::CreateXSDselector(d, "a/b"); }, "xsd:selector xpath=\"a/b\"");
        // clang-format on
    }

    void xsdBuilders()
    {
        QFETCH(Builder, build);
        // The root is there to supply the "xsd" prefix. It carries no namespace declaration, so
        // these rows check qualified names and attributes, not namespaces.
        const dom::DocumentPtr doc = documentWithRoot(QStringLiteral("xsd:schema"));
        const dom::ElementPtr element = build(doc);
        QTEST(describe(element), "expected");
        // A builder returns the element detached: it has no parent and the root gains no child.
        // Placing it in the tree is the caller's task.
        QVERIFY(!element->parentNode());
        QVERIFY(!doc->documentElement()->hasChildNodes());
    }

    void xsdSchemaRoot_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<QString>("expected");
        // With no prefix and no target namespace the schema's name "S" leaves no trace in the
        // result.
        QTest::newRow("as the editor starts one")
            << QString() << false
            << QStringLiteral("xsd:schema xmlns:xsd=\"%1\" elementFormDefault=\"qualified\"").arg(XsdNamespace);
        // The name "S" becomes the namespace "urn:S", used for both targetNamespace and the
        // xmlns:t declaration. The attribute order is fixed by the expected text, with
        // elementFormDefault last.
        QTest::newRow("target namespace and prefix")
            << QStringLiteral("t") << true
            << QStringLiteral("xsd:schema xmlns:xsd=\"%1\" targetNamespace=\"urn:S\" xmlns:t=\"urn:S\" "
                              "elementFormDefault=\"qualified\"")
                   .arg(XsdNamespace);
        // The two switches are independent: a prefix without the target flag still declares
        // xmlns:t but writes no targetNamespace.
        QTest::newRow("prefix only")
            << QStringLiteral("t") << false
            << QStringLiteral("xsd:schema xmlns:xsd=\"%1\" xmlns:t=\"urn:S\" elementFormDefault=\"qualified\"")
                   .arg(XsdNamespace);
    }

    void xsdSchemaRoot()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, withTarget);
        // An empty document is enough, because the schema root has the fixed name xsd:schema and
        // does not need an existing root to take a prefix from.
        const dom::DocumentPtr doc = dom::Document::create();
        const dom::ElementPtr root =
            CXMLNameUtil::CreateXSDschema(doc, QStringLiteral("S"), prefix, withTarget, XsdNamespace);
        QTEST(describe(root), "expected");
        // The new root is not attached by the builder, so the document must still be empty.
        QVERIFY(!doc->hasChildNodes());
    }

    // A schema put together from builders is one that a schema processor accepts and applies.
    void builtSchemaValidates()
    {
        using U = CXMLNameUtil;
        const dom::DocumentPtr doc = dom::Document::create();
        // The root has to be attached before the other XSD builders run, since they read the
        // prefix from the document's root.
        doc->appendChild(U::CreateXSDschema(doc, "order", "", false, XsdNamespace));
        const dom::ElementPtr root = doc->documentElement();
        // "OrderType" is not a built-in name and stays unprefixed. It refers to the complex type
        // built next, whose name "Order" is lengthened to "OrderType"; there is no target
        // namespace, so the plain name resolves.
        root->appendChild(U::CreateXSDelement(doc, "order", "OrderType", "", "", ""));
        const dom::ElementPtr type = U::CreateXSDcomplexType(doc, "Order");
        const dom::ElementPtr sequence = U::CreateXSDsequence(doc);
        // "positiveInteger" is in the derived list and becomes "xsd:positiveInteger", the
        // constraint on which the last check of this test relies.
        sequence->appendChild(U::CreateXSDelement(doc, "qty", "positiveInteger", "0", "unbounded", ""));
        type->appendChild(sequence);
        // The attribute declaration must follow the sequence inside the complex type, as XML
        // Schema demands; the other order would not compile as a schema.
        type->appendChild(U::CreateXSDattribute(doc, "id", "ID", ""));
        root->appendChild(type);

        // Trimming removes white space around the serialised text, so the comparison does not
        // depend on a final line break.
        const QString xml = doc->xml().trimmed();
        QCOMPARE(xml, QStringLiteral("<xsd:schema xmlns:xsd=\"%1\" elementFormDefault=\"qualified\">"
                                     "<xsd:element name=\"order\" type=\"OrderType\"/>"
                                     "<xsd:complexType name=\"OrderType\"><xsd:sequence>"
                                     "<xsd:element name=\"qty\" type=\"xsd:positiveInteger\" minOccurs=\"0\" "
                                     "maxOccurs=\"unbounded\"/></xsd:sequence>"
                                     "<xsd:attribute name=\"id\" type=\"xsd:ID\"/></xsd:complexType>"
                                     "</xsd:schema>")
                          .arg(XsdNamespace));
        // Two qty elements are accepted because of maxOccurs="unbounded", and "o1" is a proper ID
        // since it starts with a letter.
        QVERIFY(instanceValidates(xml.toUtf8(), "<order id='o1'><qty>3</qty><qty>4</qty></order>"));
        // 0 is outside positiveInteger. The same schema has just accepted the other instance, so
        // the false comes from this value and not from a schema that failed to compile.
        QVERIFY(!instanceValidates(xml.toUtf8(), "<order id='o1'><qty>0</qty></order>"));
    }

    // Under a root with another prefix the built elements take that prefix, and so do the
    // built-in types; a type the caller prefixed stays as given.
    void schemaWithOtherPrefixSerialises()
    {
        using U = CXMLNameUtil;
        const dom::DocumentPtr doc = parsed(QStringLiteral("<xs:schema xmlns:xs=\"%1\"/>").arg(XsdNamespace));
        const dom::ElementPtr simpleType = U::CreateXSDsimpleType(doc, "size");
        // The prefix is written by hand because a restriction leaves its base untouched, whereas
        // "token" below gets "xs:" from the element builder.
        simpleType->appendChild(U::CreateXSDrestriction(doc, "xs:int"));
        doc->documentElement()->appendChild(simpleType);
        doc->documentElement()->appendChild(U::CreateXSDelement(doc, "s", "token", "", "", ""));
        QCOMPARE(doc->xml().trimmed(), QStringLiteral("<xs:schema xmlns:xs=\"%1\"><xs:simpleType name=\"size\">"
                                                      "<xs:restriction base=\"xs:int\"/></xs:simpleType>"
                                                      "<xs:element name=\"s\" type=\"xs:token\"/></xs:schema>")
                                           .arg(XsdNamespace));
    }

    void xdrBuilders_data()
    {
        using U = CXMLNameUtil;
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("expected");
        const auto row = builderRow;
        // clang-format off
        row("Schema", [](auto &d) { return U::CreateXDRSchema(d, "s", "urn:schemas", "urn:dt"); },
            "Schema name=\"s\" xmlns=\"urn:schemas\" xmlns:dt=\"urn:dt\"");
        row("ElementType", [](auto &d) { return U::CreateXDRElementType(d, "e", "eltOnly", "closed"); },
            "ElementType name=\"e\" content=\"eltOnly\" model=\"closed\"");
        row("element", [](auto &d) { return U::CreateXDRelement(d, "e", "0", "*"); },
            "element type=\"e\" minOccurs=\"0\" maxOccurs=\"*\"");
        // XDR bounds are written even when empty, unlike those of the XSD element builder, which
        // drops them.
        row("element, empty bounds", [](auto &d) { return U::CreateXDRelement(d, "e", "", ""); },
            "element type=\"e\" minOccurs=\"\" maxOccurs=\"\"");
        row("AttributeType", [](auto &d) { return U::CreateXDRAttributeType(d, "id"); }, "AttributeType name=\"id\"");
        row("attribute", [](auto &d) { return U::CreateXDRattribute(d, "id"); }, "attribute type=\"id\"");
        row("datatype", [](auto &d) { return U::CreateXDRdatatype(d, "int"); }, "datatype dt:type=\"int\"");
        row("description", [](auto &d) { return U::CreateXDRdescription(d); }, "description");
        row("group", [](auto &d) { return U::CreateXDRgroup(d, "1", "1", "seq"); },
            "group minOccurs=\"1\" maxOccurs=\"1\" order=\"seq\"");
        // clang-format on
    }

    // XDR names are fixed: the same in an empty document and under any root.
    void xdrBuilders()
    {
        QFETCH(Builder, build);
        // The temporary document lives until the end of the full expression, so the element is
        // built and described while it still exists. This line covers the case with no root.
        QTEST(describe(build(dom::Document::create())), "expected");
        // The xsd root must not leak its prefix into XDR names, so the same expected text applies.
        QTEST(describe(build(documentWithRoot(QStringLiteral("xsd:schema")))), "expected");
    }

    void xdrSchemaSerialises()
    {
        using U = CXMLNameUtil;
        const dom::DocumentPtr doc = dom::Document::create();
        doc->appendChild(
            U::CreateXDRSchema(doc, "s", "urn:schemas-microsoft-com:xml-data", "urn:schemas-microsoft-com:datatypes"));
        const dom::ElementPtr type = U::CreateXDRAttributeType(doc, "id");
        // dt:type relies on the xmlns:dt declaration that the Schema root carries, as the
        // serialised text below shows.
        type->appendChild(U::CreateXDRdatatype(doc, "int"));
        doc->documentElement()->appendChild(type);
        QCOMPARE(describe(doc->documentElement()),
                 QStringLiteral("Schema name=\"s\" xmlns=\"urn:schemas-microsoft-com:xml-data\" "
                                "xmlns:dt=\"urn:schemas-microsoft-com:datatypes\""));
        QCOMPARE(doc->xml().trimmed(),
                 QStringLiteral("<Schema name=\"s\" xmlns=\"urn:schemas-microsoft-com:xml-data\" "
                                "xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><AttributeType name=\"id\">"
                                "<datatype dt:type=\"int\"/></AttributeType></Schema>"));
    }

    void xslBuilders_data()
    {
        using U = CXMLNameUtil;
        QTest::addColumn<QString>("root");
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("expected");
        // A local helper in place of builderRow, because these rows begin with the root's name.
        // The streaming order must match the three columns declared above.
        auto row = [](const char *name, const char *root, Builder build, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(root) << build << QString::fromUtf8(expected);
        };
        const char *xsl = "xsl:stylesheet";
        // clang-format off
        row("stylesheet, empty document", "", [](auto &d) { return U::CreateXSLstylesheet(d, "1.0", "urn:x"); },
            "xsl:stylesheet version=\"1.0\" xmlns:xsl=\"urn:x\"");
        row("transform", xsl, [](auto &d) { return U::CreateXSLtransform(d, "1.0", "urn:x"); },
            "xsl:transform version=\"1.0\" xmlns:xsl=\"urn:x\"");
        row("template", xsl, [](auto &d) { return U::CreateXSLtemplate(d, "/"); }, "xsl:template match=\"/\"");
        // The prefix is whatever the root uses: none for "stylesheet", "t:" for "t:stylesheet". It
        // is not fixed to "xsl:".
        row("template, bare root", "stylesheet", [](auto &d) { return U::CreateXSLtemplate(d, "/"); },
            "template match=\"/\"");
        row("template, other prefix", "t:stylesheet", [](auto &d) { return U::CreateXSLtemplate(d, "/"); },
            "t:template match=\"/\"");
        // An empty select is left out here, which in XSLT means all child nodes. The copy-of row
        // further down shows the opposite treatment, with select="" written out.
        row("apply-templates, all", xsl, [](auto &d) { return U::CreateXSLapplytemplates(d, ""); },
            "xsl:apply-templates");
        row("apply-templates", xsl, [](auto &d) { return U::CreateXSLapplytemplates(d, "item"); },
            "xsl:apply-templates select=\"item\"");
        row("copy-of, empty", xsl, [](auto &d) { return U::CreateXSLcopyof(d, ""); }, "xsl:copy-of select=\"\"");
        row("decimal-format", xsl, [](auto &d) { return U::CreateXSLdecimalformat(d, "eu", ","); },
            "xsl:decimal-format name=\"eu\" decimal-separator=\",\"");
        row("namespace-alias", xsl, [](auto &d) { return U::CreateXSLnamespacealias(d, "a", "b"); },
            "xsl:namespace-alias stylesheet-prefix=\"a\" result-prefix=\"b\"");
        row("number", xsl, [](auto &d) { return U::CreateXSLnumber(d, "position()", "1."); },
            "xsl:number value=\"position()\" format=\"1.\"");
        row("output", xsl, [](auto &d) { return U::CreateXSLoutput(d, "html", "4.0"); },
            "xsl:output method=\"html\" version=\"4.0\"");
        row("variable", xsl, [](auto &d) { return U::CreateXSLvariable(d, "v", "."); },
            "xsl:variable name=\"v\" select=\".\"");
        row("with-param", xsl, [](auto &d) { return U::CreateXSLwithparam(d, "p", "1"); },
            "xsl:with-param name=\"p\" select=\"1\"");
        row("processing-instruction", xsl, [](auto &d) { return U::CreateXSLprocessinginstruction(d, "pi"); },
            "xsl:processing-instruction name=\"pi\"");
        row("preserve-space", xsl, [](auto &d) { return U::CreateXSLpreservespace(d, "*"); },
            "xsl:preserve-space elements=\"*\"");
        row("strip-space", xsl, [](auto &d) { return U::CreateXSLstripspace(d, "*"); },
            "xsl:strip-space elements=\"*\"");
        row("attribute-set", xsl, [](auto &d) { return U::CreateXSLattributeset(d, "s"); },
            "xsl:attribute-set name=\"s\"");
        row("call-template", xsl, [](auto &d) { return U::CreateXSLcalltemplate(d, "t"); },
            "xsl:call-template name=\"t\"");
        row("for-each", xsl, [](auto &d) { return U::CreateXSLforeach(d, "a"); }, "xsl:for-each select=\"a\"");
        row("value-of", xsl, [](auto &d) { return U::CreateXSLvalueof(d, "."); }, "xsl:value-of select=\".\"");
        row("if", xsl, [](auto &d) { return U::CreateXSLif(d, "@a"); }, "xsl:if test=\"@a\"");
        row("when", xsl, [](auto &d) { return U::CreateXSLwhen(d, "@a"); }, "xsl:when test=\"@a\"");
        row("apply-imports", xsl, [](auto &d) { return U::CreateXSLapplyimports(d); }, "xsl:apply-imports");
        row("otherwise", xsl, [](auto &d) { return U::CreateXSLotherwise(d); }, "xsl:otherwise");
        row("choose", xsl, [](auto &d) { return U::CreateXSLchoose(d); }, "xsl:choose");
        row("comment", xsl, [](auto &d) { return U::CreateXSLcomment(d); }, "xsl:comment");
        row("copy", xsl, [](auto &d) { return U::CreateXSLcopy(d); }, "xsl:copy");
        row("fallback", xsl, [](auto &d) { return U::CreateXSLfallback(d); }, "xsl:fallback");
        row("text", xsl, [](auto &d) { return U::CreateXSLtext(d); }, "xsl:text");
        row("attribute", xsl, [](auto &d) { return U::CreateXSLattribute(d, "a"); }, "xsl:attribute name=\"a\"");
        row("element", xsl, [](auto &d) { return U::CreateXSLelement(d, "e"); }, "xsl:element name=\"e\"");
        row("key", xsl, [](auto &d) { return U::CreateXSLkey(d, "k"); }, "xsl:key name=\"k\"");
        row("param", xsl, [](auto &d) { return U::CreateXSLparam(d, "p"); }, "xsl:param name=\"p\"");
        row("sort", xsl, [](auto &d) { return U::CreateXSLsort(d, "@n"); }, "xsl:sort select=\"@n\"");
        row("import", xsl, [](auto &d) { return U::CreateXSLimport(d, "a.xsl"); }, "xsl:import href=\"a.xsl\"");
        row("include", xsl, [](auto &d) { return U::CreateXSLinclude(d, "a.xsl"); },
            "xsl:include href=\"a.xsl\"");
        // clang-format on
    }

    void xslBuilders()
    {
        QFETCH(QString, root);
        QFETCH(Builder, build);
        // An empty root name, used by the stylesheet row, gives an empty document: that builder
        // has a fixed name, while transform takes its prefix from the root.
        QTEST(describe(build(documentWithRoot(root))), "expected");
    }

    // A stylesheet put together from builders: names, attribute order and the message texts.
    void builtStylesheetSerialises()
    {
        using U = CXMLNameUtil;
        const dom::DocumentPtr doc = dom::Document::create();
        // Attached first, so that the template and message builders find the "xsl" prefix on the
        // root.
        doc->appendChild(U::CreateXSLstylesheet(doc, "1.0", XslNamespace));
        const dom::ElementPtr match = U::CreateXSLtemplate(doc, "/");
        // The message text is passed unescaped, and serialising turns "a & b" into "a &amp; b".
        match->appendChild(U::CreateXSLmessage(doc, "no", "a & b"));
        // Empty arguments are still written: terminate="" appears and an empty text node is added.
        // That node is why a start and an end tag are expected instead of a self-closing one.
        match->appendChild(U::CreateXSLmessage(doc, "", ""));
        doc->documentElement()->appendChild(match);
        QCOMPARE(doc->xml().trimmed(),
                 QStringLiteral("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"%1\"><xsl:template match=\"/\">"
                                "<xsl:message terminate=\"no\">a &amp; b</xsl:message>"
                                "<xsl:message terminate=\"\"></xsl:message></xsl:template></xsl:stylesheet>")
                     .arg(XslNamespace));
        const dom::NodePtr empty = match->lastChild();
        // QCOMPARE needs both sides to have the same type, and length() is a long, hence 1L.
        QCOMPARE(empty->childNodes()->length(), 1L);
        QCOMPARE(empty->firstChild()->nodeType(), dom::NODE_TEXT);
    }

    void instanceRoot_data()
    {
        QTest::addColumn<QString>("namespaceName");
        QTest::addColumn<QString>("expected");
        // A namespace puts the root under the prefix x and declares it. The schema file name
        // passed by the test is then not written.
        QTest::newRow("with a namespace") << QStringLiteral("urn:o") << QStringLiteral("x:order xmlns:x=\"urn:o\"");
        // Without a namespace the root keeps its plain name, and the file name goes into
        // xsi:noNamespaceSchemaLocation, with the xsi declaration placed before it.
        QTest::newRow("without one") << QString()
                                     << QStringLiteral("order xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                       "xsi:noNamespaceSchemaLocation=\"order.xsd\"");
    }

    void instanceRoot()
    {
        QFETCH(QString, namespaceName);
        const dom::ElementPtr root = CXMLNameUtil::CreateXMLRootWithNamespace(
            dom::Document::create(), QStringLiteral("order"), namespaceName, QStringLiteral("order.xsd"));
        QTEST(describe(root), "expected");
    }

    void isSchemaNode_data()
    {
        QTest::addColumn<QString>("name");
        // The column is int and not bool because QTEST requires it to have the type that
        // IsSchemaNode() returns.
        QTest::addColumn<int>("expected");
        QTest::newRow("xsd:schema") << "xsd:schema" << 1;
        QTest::newRow("bare") << "schema" << 1;
        // Only the part after the prefix counts, so any prefix will do. The comparison is case
        // sensitive, which keeps the XDR root "Schema" apart.
        QTest::newRow("other prefix") << "foo:schema" << 1;
        QTest::newRow("XDR root") << "Schema" << 0;
        QTest::newRow("xsd:element") << "xsd:element" << 0;
    }

    void isSchemaNode()
    {
        QFETCH(QString, name);
        QTEST(CXMLNameUtil::IsSchemaNode(documentWithRoot(name)->documentElement()), "expected");
    }

    // Naming or creating the element lets the DOM's error through; nothing reaches the document.
    void elementStepRaisesComError_data()
    {
        using U = CXMLNameUtil;
        QTest::addColumn<QString>("root");
        QTest::addColumn<Builder>("build");
        QTest::addColumn<HRESULT>("expected");
        auto row = [](const char *name, const char *root, Builder build, HRESULT hr) {
            QTest::newRow(name) << QString::fromUtf8(root) << build << hr;
        };
        // clang-format off
        row("xsd element, no root", "", [](auto &d) { return U::CreateXSDelement(d, "a", "string", "", "", ""); },
            E_POINTER);
        row("xsd sequence, no root", "", [](auto &d) { return U::CreateXSDsequence(d); }, E_POINTER);
        // Unlike the stylesheet builder, the transform builder needs a root for its prefix, so an
        // empty document gives E_POINTER.
        row("xsl transform, no root", "", [](auto &d) { return U::CreateXSLtransform(d, "1.0", "urn:x"); },
            E_POINTER);
        row("xsl message, no root", "", [](auto &d) { return U::CreateXSLmessage(d, "no", "t"); }, E_POINTER);
        // This builder needs no root, so the failure comes from the name: an XML name cannot start
        // with a digit. The next row fails likewise on the space in "a b". Both give E_FAIL, not
        // E_POINTER.
        row("instance root, bad name", "", [](auto &d) { return U::CreateXMLRootWithNamespace(d, "1st", "", ""); },
            E_FAIL);
        row("prefixed instance root, bad name", "",
            [](auto &d) { return U::CreateXMLRootWithNamespace(d, "a b", "urn:a", ""); }, E_FAIL);
        // clang-format on
    }

    void elementStepRaisesComError()
    {
        QFETCH(QString, root);
        QFETCH(Builder, build);
        const dom::DocumentPtr doc = documentWithRoot(root);
        try {
            build(doc);
            // QFAIL records the failure and returns from the test, so the checks after the try
            // block run only when the expected exception was caught.
            QFAIL("no error");
        } catch (const dom::ComError &error) {
            QTEST(error.hr(), "expected");
        }
        // The failed call must leave the document as it was: still empty if it had no root, still
        // holding its root otherwise.
        QCOMPARE(doc->hasChildNodes(), !root.isEmpty());
    }

    void nullDocumentRaisesComError()
    {
        // These three builders work on an empty document, as the other tests show, so here the
        // null pointer alone causes the error. The lambdas have different types, so each is
        // wrapped in Builder to give the braced list one element type.
        for (const Builder &build :
             {Builder([](auto &d) { return CXMLNameUtil::CreateXDRdescription(d); }),
              Builder([](auto &d) { return CXMLNameUtil::CreateXSDschema(d, "", "", false, ""); }),
              Builder([](auto &d) { return CXMLNameUtil::CreateXSLstylesheet(d, "", ""); })}) {
            try {
                build(dom::DocumentPtr());
                QFAIL("no error");
            } catch (const dom::ComError &error) {
                QCOMPARE(error.hr(), E_POINTER);
            }
        }
    }

    // Setting an attribute leaves as HVXException; the half-built element goes with it.
    void attributeStepRaisesHVXException()
    {
        const dom::DocumentPtr doc = dom::Document::create();
        try {
            // The prefix "a b" would give the attribute name "xmlns:a b", which is not a valid
            // name. The element's own name is fine, so the error arises only once attributes are
            // being set.
            CXMLNameUtil::CreateXSDschema(doc, QStringLiteral("S"), QStringLiteral("a b"), true, XsdNamespace);
            QFAIL("no error");
        } catch (const HVXException &error) {
            // The message starts with a fixed heading and must name the bad prefix. Only these
            // parts are checked, leaving the rest of the wording free.
            QVERIFY(error.getMessage().startsWith(QStringLiteral("\n\tError source:")));
            QVERIFY(error.getMessage().contains(QStringLiteral("a b")));
        }
        QVERIFY(!doc->hasChildNodes());

        try {
            // With a null element the message is a fixed text instead, so here it is compared in
            // full.
            CXMLNameUtil::SetStringAttribute(dom::ElementPtr(), QStringLiteral("a"), QStringLiteral("1"));
            QFAIL("no error");
        } catch (const HVXException &error) {
            QCOMPARE(error.getMessage(), QStringLiteral("Halvery Util Component Error..."));
        }
    }

    void setStringAttributeReplacesInPlace()
    {
        const dom::DocumentPtr doc = dom::Document::create();
        const dom::ElementPtr element = doc->createElement(QStringLiteral("e"));
        QCOMPARE(CXMLNameUtil::SetStringAttribute(element, QStringLiteral("a"), QStringLiteral("1")), S_OK);
        // A null string is written as an empty attribute, not skipped, so a builder that should
        // leave an attribute out must test for that before calling.
        CXMLNameUtil::SetStringAttribute(element, QStringLiteral("b"), QString());
        // Setting a again changes its value to 2 but keeps its place ahead of b, which the
        // attribute order in the expected text confirms.
        CXMLNameUtil::SetStringAttribute(element, QStringLiteral("a"), QStringLiteral("2"));
        QCOMPARE(describe(element), QStringLiteral("e a=\"2\" b=\"\""));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc include that follows must stay, and must
// stay below the class definition.
LEXARA_TEST(TestElementBuilders);
#include "tst_elementbuilders.moc"
