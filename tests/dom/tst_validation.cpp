/*
 * Checks that documents are judged against the grammar they have: a DTD, a schema in a cache, a
 * schema the document names, or an XDR schema that is translated first. Small helpers turn fixture
 * files and inline text into documents and wrap a schema in a cache; the tests then load or
 * validate and compare the outcome, the error line and the reason. Most tests rely on a new
 * document validating while it loads, and switch that off where only well-formedness should count.
 * A schema cache has to be attached before the load it is meant to judge.
 */
#include "platform/dom/Dom.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QtTest>

namespace {

// The test data macro has to be a string literal, since it is joined to the folder at compile
// time. The name may carry a subfolder, as "schemas/order.xsd" does.
QString fixture(const QString &name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/validation/") + name;
}

// A failed load only prints a warning and the document is still returned, so the calling test has
// to notice the failure itself. Validation stays at the default of a new document.
dom::DocumentPtr loadedText(const QString &text)
{
    dom::DocumentPtr doc = dom::Document::create();
    if (!doc->loadXML(text))
        qWarning() << doc->parseError().reason;
    return doc;
}

// The flag is set before the load because it governs that load. Schema files are loaded with it
// off here: they are wanted as plain trees, to be compiled later by a cache.
dom::DocumentPtr loadedFile(const QString &name, bool validate)
{
    dom::DocumentPtr doc = dom::Document::create();
    doc->setValidateOnParse(validate);
    if (!doc->load(fixture(name)))
        qWarning() << doc->parseError().reason;
    return doc;
}

// Adding compiles the schema, so one that does not compile throws ComError out of this helper and
// out of the test that called it.
dom::SchemaCachePtr cacheWith(const QString &namespaceURI, const dom::DocumentPtr &schema)
{
    dom::SchemaCachePtr cache = dom::SchemaCache::create();
    cache->add(namespaceURI, schema);
    return cache;
}

// The declarations go straight after a closing quote, so they must begin with a space, as "
// xmlns:p='urn:p'" does. Both values are put in by a single call of arg, so a percent sign
// followed by a digit in the body is not taken for a placeholder.
QString xdr(const QString &body, const QString &declarations = {})
{
    return QStringLiteral("<Schema xmlns='urn:schemas-microsoft-com:xml-data' "
                          "xmlns:dt='urn:schemas-microsoft-com:datatypes'%2>%1</Schema>")
        .arg(body, declarations);
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", so a new case
// usually needs only a new row whose values match the column types.
class TestValidation : public QObject
{
    Q_OBJECT

private slots:
    // Each grammar a document can have, in a valid and a broken form; the error line is the
    // file's own.
    void loadValidates_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("cachedSchema"); // added under its target namespace
        QTest::addColumn<int>("errorLine");        // 0: loads
        QTest::newRow("DTD, valid") << "dtd-valid.xml" << "" << 0;
        QTest::newRow("DTD, invalid") << "dtd-invalid.xml" << "" << 10;
        QTest::newRow("cache, valid") << "book-plain.xml" << "book.xsd" << 0;
        QTest::newRow("cache, invalid") << "book-plain-invalid.xml" << "book.xsd" << 4;
        QTest::newRow("noNamespaceSchemaLocation, valid") << "book-hint.xml" << "" << 0;
        QTest::newRow("noNamespaceSchemaLocation, invalid") << "book-hint-invalid.xml" << "" << 3;
        QTest::newRow("schemaLocation with include, valid") << "order-hint.xml" << "" << 0;
        QTest::newRow("schemaLocation with include, invalid") << "order-hint-invalid.xml" << "" << 5;
        QTest::newRow("x-schema XDR, valid") << "xdr-valid.xml" << "" << 0;
        QTest::newRow("x-schema XDR, invalid") << "xdr-invalid.xml" << "" << 4;
        QTest::newRow("entities and a schema") << "entity-and-schema.xml" << "" << 13;
        QTest::newRow("no grammar") << "no-grammar.xml" << "" << 0;
        QTest::newRow("cache, undeclared root") << "no-grammar.xml" << "book.xsd" << 2;
        QTest::newRow("cache for another namespace") << "no-grammar.xml" << "schemas/order.xsd" << 2;
        // A cached schema for another namespace does no harm when the document has a DTD to be
        // checked against; compare the row above, where there is none.
        QTest::newRow("DTD, cache for another namespace") << "dtd-valid.xml" << "schemas/order.xsd" << 0;
    }

    void loadValidates()
    {
        QFETCH(QString, document);
        QFETCH(QString, cachedSchema);
        QFETCH(int, errorLine);
        dom::DocumentPtr doc = dom::Document::create();
        if (!cachedSchema.isEmpty()) {
            const dom::DocumentPtr schema = loadedFile(cachedSchema, false);
            // The schema's own targetNamespace is the key, so each row names only a file. The
            // cache is attached before the load below.
            doc->setSchemas(
                cacheWith(schema->documentElement()->getAttribute(QStringLiteral("targetNamespace")), schema));
        }
        const bool loaded = doc->load(fixture(document));
        QCOMPARE(loaded, errorLine == 0);
        QCOMPARE(doc->parseError().line, errorLine);
        // A load that fails must leave the document empty, with no partly built tree behind.
        QCOMPARE(doc->hasChildNodes(), loaded);
        if (!loaded)
            QVERIFY(!doc->parseError().reason.isEmpty());

        // Every document, the invalid ones included, must load with validation off. This shows
        // that the failures above come from the grammar and not from malformed XML.
        dom::DocumentPtr unchecked = dom::Document::create();
        unchecked->setValidateOnParse(false);
        QVERIFY(unchecked->load(fixture(document)));
    }

    // IDs a DTD declares: found by id(), checked for repeats and dangling references only when
    // the load validates; many of them.
    void declaredIds_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<long>("found"); // by id('a') | id('b') | id('n19999') in a valid document
        // Both a and b are found and n19999 does not exist, which makes 2.
        QTest::newRow("ids and a reference") << QStringLiteral("<e id='a'/><e id='b' ref='a'/>") << true << 2L;
        QTest::newRow("repeated id") << QStringLiteral("<e id='a'/><e id='a'/>") << false << 0L;
        QTest::newRow("reference to nothing") << QStringLiteral("<e id='a'/><e id='b' ref='z'/>") << false << 0L;
        // The ids run from n0 to n19999. With b added and no a, the query finds b and n19999,
        // again 2, and the reference in b points at the last id of the long list.
        QString many;
        for (int i = 0; i < 20000; ++i)
            many += QStringLiteral("<e id='n%1'/>").arg(i);
        QTest::newRow("many ids") << many + QStringLiteral("<e id='b' ref='n19999'/>") << true << 2L;
    }

    void declaredIds()
    {
        QFETCH(QString, body);
        QFETCH(bool, valid);
        QFETCH(long, found);
        // An internal subset keeps the case free of other files. It makes id a required ID and ref
        // an optional IDREF, so the rows can vary only in repeated ids and unmatched references.
        const QString text = QStringLiteral("<!DOCTYPE r [<!ELEMENT r (e*)><!ELEMENT e EMPTY>"
                                            "<!ATTLIST e id ID #REQUIRED ref IDREF #IMPLIED>]><r>%1</r>")
                                 .arg(body);
        // Nothing is set on this document, so the test also pins validation on load as the
        // default.
        dom::DocumentPtr validated = dom::Document::create();
        QCOMPARE(validated->loadXML(text), valid);
        // Only a validating load judges validity: the text is well formed.
        dom::DocumentPtr plain = dom::Document::create();
        plain->setValidateOnParse(false);
        QVERIFY2(plain->loadXML(text), qPrintable(plain->parseError().reason));
        // For an invalid row the validating document failed to load, so there are no ids to look
        // up and the found column goes unused.
        if (!valid)
            return;
        // Both documents must give the same count: id() depends on the DTD's declaration of the
        // attribute, not on the load having validated.
        for (const dom::DocumentPtr &doc : {validated, plain})
            QCOMPARE(doc->selectNodes(QStringLiteral("id('a') | id('b') | id('n19999')"))->length(), found);
    }

    // A root that no schema of the document declares is not valid, whichever way it is checked.
    void rootNoSchemaDeclaresIsInvalid()
    {
        // This load passes because no schema is attached yet. The cache set next has an entry for
        // urn:wrong, but its schema declares no order element.
        dom::DocumentPtr order = loadedText(QStringLiteral("<order xmlns='urn:wrong'><bogus/></order>"));
        order->setSchemas(cacheWith(QStringLiteral("urn:wrong"), loadedFile(QStringLiteral("book.xsd"), false)));
        const dom::ParseError error = order->validate();
        QVERIFY(error.errorCode != 0);
        QVERIFY2(error.reason.contains(QStringLiteral("No matching global declaration")), qPrintable(error.reason));

        // The same text and the same cache must also fail through the other route, validation
        // during the load.
        dom::DocumentPtr reloaded = dom::Document::create();
        reloaded->setSchemas(order->schemas());
        QVERIFY(!reloaded->loadXML(order->xml()));
    }

    // A named schema that does not compile fails the load; one that cannot be read leaves the
    // validity unknown: the document loads and names it, and validate() says the same.
    void namedSchemaThatCannotBeUsed()
    {
        // One document is used for all three loads, so the test also shows that an earlier failure
        // or an earlier list of unread grammar does not carry over.
        dom::DocumentPtr doc = dom::Document::create();
        QVERIFY(!doc->load(fixture("broken-hint.xml")));
        QVERIFY(doc->parseError().reason.contains(QStringLiteral("noSuchType")));
        QVERIFY2(doc->load(fixture("missing-hint.xml")), qPrintable(doc->parseError().reason));
        QCOMPARE(doc->unreadGrammar().size(), 1);
        // The message begins with the schema's name, then a colon and the cause.
        QVERIFY2(doc->unreadGrammar().first().startsWith(QStringLiteral("no-such.xsd: ")),
                 qPrintable(doc->unreadGrammar().first()));
        QStringList unread;
        // An error code of 0 alone does not prove validity: the list filled through the pointer
        // tells "valid" from "could not be checked".
        QCOMPARE(doc->validate(&unread).errorCode, 0);
        QCOMPARE(unread, doc->unreadGrammar());
        // Without resolving externals the named schemas are not read.
        doc->setResolveExternals(false);
        QVERIFY(doc->load(fixture("missing-hint.xml")));
        QVERIFY(doc->unreadGrammar().isEmpty());
    }

    // validate() checks the tree as it stands, with lines of its xml text.
    void validateChecksTheEditedTree()
    {
        // With no grammar attached, validate() reports no error. Once the cache is set under the
        // empty namespace name, the same tree is really checked, and passes until it is edited.
        dom::DocumentPtr book = loadedFile(QStringLiteral("book-plain.xml"), false);
        QCOMPARE(book->validate().errorCode, 0);
        book->setSchemas(cacheWith(QString(), loadedFile(QStringLiteral("book.xsd"), false)));
        QCOMPARE(book->validate().errorCode, 0);
        book->documentElement()->lastChild()->setText(QStringLiteral("many"));
        const dom::ParseError error = book->validate();
        QVERIFY(error.errorCode != 0);
        QVERIFY(error.reason.contains(QStringLiteral("pages")));
        QCOMPARE(error.line, book->xml().left(book->xml().indexOf(QStringLiteral("many"))).count(u'\n') + 1);

        // The DTD stays with the document after loading, so removing a child the content model
        // needs is caught by a later validate().
        dom::DocumentPtr note = loadedFile(QStringLiteral("dtd-valid.xml"), true);
        QCOMPARE(note->validate().errorCode, 0);
        note->documentElement()->removeChild(note->documentElement()->firstChild());
        QVERIFY(note->validate().errorCode != 0);
        QCOMPARE(loadedFile(QStringLiteral("no-grammar.xml"), true)->validate().errorCode, 0);
    }

    void cacheCompilesOnAdd()
    {
        dom::SchemaCachePtr cache = dom::SchemaCache::create();
        const dom::DocumentPtr book = loadedFile(QStringLiteral("book.xsd"), false);
        const dom::DocumentPtr order = loadedFile(QStringLiteral("schemas/order.xsd"), false);
        cache->add(QStringLiteral("urn:myschema"), book);
        cache->add(QStringLiteral("urn:lexara:orders"), order);
        // Adding under a name already present replaces the entry, so the length stays 2. The entry
        // also keeps its place, since index 1 is still the orders schema.
        cache->add(QStringLiteral("urn:myschema"), book);
        QCOMPARE(cache->length(), 2);
        QCOMPARE(cache->namespaceURI(1), QStringLiteral("urn:lexara:orders"));
        QCOMPARE(cache->get(QStringLiteral("urn:lexara:orders")), order);
        QVERIFY(!cache->get(QStringLiteral("urn:other")));
        cache->validate();

        try {
            // QFAIL leaves the test function, so the checks after the try block run only if the
            // exception came.
            cache->add(QStringLiteral("urn:broken"), loadedFile(QStringLiteral("broken.xsd"), false));
            QFAIL("no exception");
        } catch (const dom::ComError &error) {
            QVERIFY(error.description().contains(QStringLiteral("noSuchType")));
        }
        // The same document was accepted under urn:lexara:orders above, so it is the name that is
        // refused here. Neither failed add may leave an entry, which the length of 2 confirms.
        QVERIFY_THROWS_EXCEPTION(dom::ComError, cache->add(QStringLiteral("urn:other"), order));
        QCOMPARE(cache->length(), 2);

        // With this off, add() stores the broken schema without complaint, the length grows to 3,
        // and the error comes out only when validate() is called.
        cache->setValidateOnLoad(false);
        cache->add(QStringLiteral("urn:broken"), loadedFile(QStringLiteral("broken.xsd"), false));
        QCOMPARE(cache->length(), 3);
        QVERIFY_THROWS_EXCEPTION(dom::ComError, cache->validate());
    }

    // What each XDR construct allows, through the translation.
    void xdrTranslation_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("valid");
        // The row differs only in the text: 5 is an int and "five" is not.
        const QString typed = xdr("<ElementType name='n' dt:type='int'/>");
        QTest::newRow("data type, valid") << typed << "<n>5</n>" << true;
        QTest::newRow("data type, invalid") << typed << "<n>five</n>" << false;
        // Empty element types a and b, and r holding the given particles.
        const auto closedRoot = [](const QString &attributes, const QString &particles) {
            return xdr(QStringLiteral("<ElementType name='a' content='empty'/><ElementType name='b' content='empty'/>"
                                      "<ElementType name='r' content='eltOnly' model='closed' %1>%2</ElementType>")
                           .arg(attributes, particles));
        };
        // One a must come first, followed by zero or more b, so a alone is enough but b before a
        // is not.
        const QString seq =
            closedRoot("order='seq'", "<element type='a'/><element type='b' minOccurs='0' maxOccurs='*'/>");
        QTest::newRow("seq, valid") << seq << "<r><a/><b/><b/></r>" << true;
        QTest::newRow("seq, optional missing") << seq << "<r><a/></r>" << true;
        QTest::newRow("seq, wrong order") << seq << "<r><b/><a/></r>" << false;
        const QString one = closedRoot("order='one'", "<element type='a'/><element type='b'/>");
        QTest::newRow("one, valid") << one << "<r><b/></r>" << true;
        QTest::newRow("one, two given") << one << "<r><a/><b/></r>" << false;
        const QString many = closedRoot("order='many'", "<element type='a'/><element type='b'/>");
        QTest::newRow("many, any order") << many << "<r><b/><a/><b/></r>" << true;
        // The content is one a, then any number of b a pairs. Two pairs give a b a b a; a b stops
        // in the middle of a pair and fails.
        const QString group = closedRoot(QString(), "<element type='a'/><group order='seq' maxOccurs='*'>"
                                                    "<element type='b'/><element type='a'/></group>");
        QTest::newRow("group repeated") << group << "<r><a/><b/><a/><b/><a/></r>" << true;
        QTest::newRow("group broken") << group << "<r><a/><b/></r>" << false;
        const QString empty = xdr("<ElementType name='r' content='empty' model='closed'/>");
        QTest::newRow("empty, valid") << empty << "<r/>" << true;
        QTest::newRow("empty, with text") << empty << "<r>x</r>" << false;
        const QString mixed =
            xdr("<ElementType name='a' content='empty'/>"
                "<ElementType name='r' content='mixed' model='closed'><element type='a'/></ElementType>");
        QTest::newRow("mixed") << mixed << "<r>x<a/>y<a/></r>" << true;
        // The id attribute is declared at the top level of the schema and size inside the element
        // type, so both places an attribute type can stand are used.
        const QString attributes =
            xdr("<AttributeType name='id' dt:type='id' required='yes'/>"
                "<ElementType name='r' content='empty' model='closed'>"
                "<AttributeType name='size' dt:type='enumeration' dt:values='small large' default='small'/>"
                "<attribute type='id'/><attribute type='size'/></ElementType>");
        QTest::newRow("attributes, valid") << attributes << "<r id='x1' size='large'/>" << true;
        QTest::newRow("attribute required") << attributes << "<r size='large'/>" << false;
        QTest::newRow("attribute not enumerated") << attributes << "<r id='x1' size='huge'/>" << false;
        QTest::newRow("closed, undeclared attribute") << attributes << "<r id='x1' colour='red'/>" << false;
        // No model is given, which leaves the content open: undeclared attributes and elements of
        // another namespace are let in. Declared elements still keep their counts, so a second a
        // fails.
        const QString open = xdr("<ElementType name='a' content='empty'/>"
                                 "<ElementType name='r' content='eltOnly'><element type='a'/></ElementType>");
        QTest::newRow("open, foreign content")
            << open << "<r colour='red'><a/><x:z xmlns:x='urn:x'><any/></x:z></r>" << true;
        QTest::newRow("open, declared content still checked") << open << "<r><a/><a/></r>" << false;
        // A prefixed name is of the namespace the schema binds the prefix to; schema-instance
        // attributes need no declaration.
        const QString prefixed = xdr("<ElementType name='p:b' content='empty'><AttributeType name='p:k' dt:type='int'/>"
                                     "<attribute type='p:k'/></ElementType><AttributeType name='xml:lang'/>"
                                     "<AttributeType name='xsi:schemaLocation'/>"
                                     "<ElementType name='r' content='eltOnly' model='closed'><element type='p:b'/>"
                                     "<attribute type='xml:lang'/><attribute type='xsi:schemaLocation'/></ElementType>",
                                     " xmlns:p='urn:p' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'");
        // The start tag is left open for each row to close with its own content. The plus sign
        // binds tighter than the stream operator, so the text is joined before it becomes one
        // column value.
        const QString root = "<r xmlns:p='urn:p' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                             "xsi:schemaLocation='urn:t t.xsd' xml:lang='en'>";
        QTest::newRow("prefixed names, valid") << prefixed << root + "<p:b p:k='1'/></r>" << true;
        // Without a prefix, b falls into the default namespace urn:t, while the schema asks for
        // the b of urn:p.
        QTest::newRow("prefixed names, other namespace") << prefixed << root + "<b/></r>" << false;
        QTest::newRow("prefixed attribute type checked") << prefixed << root + "<p:b p:k='one'/></r>" << false;
    }

    void xdrTranslation()
    {
        QFETCH(QString, schema);
        QFETCH(QString, document);
        QFETCH(bool, valid);
        dom::DocumentPtr doc = dom::Document::create();
        doc->setSchemas(cacheWith(QStringLiteral("urn:t"), loadedText(schema)));
        // Only the root tag is changed and its children inherit the default namespace: "<n>5</n>"
        // becomes "<n xmlns='urn:t'>5</n>". The root of a row must have no prefix, because the
        // pattern stops at the colon and would split the name.
        const QString namespaced = QString(document).replace(QRegularExpression(QStringLiteral("^<(\\w+)")),
                                                             QStringLiteral("<\\1 xmlns='urn:t'"));
        // A malformed document would also return false, so the rows expected to be invalid have to
        // be well formed to prove anything.
        QCOMPARE(doc->loadXML(namespaced), valid);
    }

    void xdrThatCannotBeTranslated_data()
    {
        QTest::addColumn<QString>("schema");
        // Text the error must contain, so that whoever reads it can find the construct at fault.
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown data type") << xdr("<ElementType name='n' dt:type='money'/>") << "money";
        QTest::newRow("undeclared attribute type")
            << xdr("<ElementType name='r' content='empty'><attribute type='id'/></ElementType>") << "id";
        QTest::newRow("undeclared element type")
            << xdr("<ElementType name='r' content='eltOnly'><element type='gone'/></ElementType>") << "gone";
        // The unbound prefix stands in an attribute value, so the schema text is still well-formed
        // XML and the failure comes from the translation.
        QTest::newRow("prefix the schema does not bind") << xdr("<ElementType name='q:r' content='empty'/>") << "q:r";
        QTest::newRow("element type of another schema") << xdr(
            "<ElementType name='r' content='eltOnly'><element type='o:x'/></ElementType>", " xmlns:o='urn:other'")
                                                        << "o:x";
    }

    void xdrThatCannotBeTranslated()
    {
        QFETCH(QString, schema);
        QFETCH(QString, named);
        dom::SchemaCachePtr cache = dom::SchemaCache::create();
        try {
            cache->add(QStringLiteral("urn:t"), loadedText(schema));
            QFAIL("no exception");
        } catch (const dom::ComError &error) {
            QVERIFY2(error.description().contains(named), qPrintable(error.description()));
        }
        // A schema that could not be translated must leave no entry behind.
        QCOMPARE(cache->length(), 0);
    }
};

LEXARA_TEST(TestValidation);
#include "tst_validation.moc"
