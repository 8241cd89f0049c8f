/*
 * Compiles small schemas written into the tests and checks the model that results. schemaText
 * wraps a body in a schema element, compiled passes it to som::compileSchema, and global picks one
 * declaration, from which a test follows pointers to types, content models and attributes. Each
 * test therefore holds the compiled schema in a local for as long as it looks at the parts. A
 * schema that cannot be compiled arrives as a dom::ComError, and the pattern tests need no schema
 * at all.
 */
#include "platform/dom/ComError.h"
#include "platform/som/PatternValues.h"
#include "platform/som/Schema.h"
#include "tests/support/TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The body goes in as it is, so it must be well-formed with the xs prefix. Without a target
// namespace in rootAttributes, plain names reach the declarations; with one, references need a
// default namespace or a prefix bound to it.
QByteArray schemaText(const char *body, const char *rootAttributes = "")
{
    return QByteArray("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" ") + rootAttributes + ">" + body
           + "</xs:schema>";
}

// The base is the address that relative schema locations start from; it can stay empty when the
// schema names no other file.
std::unique_ptr<som::Schema> compiled(const QByteArray &text, const QString &base = QString())
{
    return som::compileSchema(text, base);
}

// Two hundred global elements, the first holding content and the others one "id" each.
QByteArray manyTypesHolding(const char *content)
{
    QByteArray body = QByteArray("<xs:element name='e0'><xs:complexType><xs:sequence>") + content
                      + "</xs:sequence></xs:complexType></xs:element>";
    // Starts at 1 because e0 is built above, and runs to e199. The content given for e0 is thus
    // compiled among 199 other types that use the name "id".
    for (int i = 1; i < 200; ++i)
        body += "<xs:element name='e" + QByteArray::number(i)
                + "'><xs:complexType><xs:sequence><xs:element name='id' type='xs:int'/></xs:sequence>"
                  "</xs:complexType></xs:element>";
    return schemaText(body.constData());
}

// Returns a reference into the schema. A name that is not there ends the whole test program
// through qFatal, because there is no element to return.
const som::Element &global(const som::Schema &schema, const QString &name)
{
    for (const som::Element *element : schema.elements) {
        if (element->name == name)
            return *element;
    }
    qFatal("no global element %s", qPrintable(name));
}

// Looks at direct particles only. One that is not an element appears as # and its kind in
// hexadecimal, so a kind of 255 would read #ff; an unexpected group then shows up in a comparison
// instead of vanishing.
QStringList particleNames(const som::ModelGroup &group)
{
    QStringList names;
    for (const som::Particle &particle : group.particles)
        names << (particle.element ? particle.element->name : QStringLiteral("#%1").arg(int(particle.kind), 0, 16));
    return names;
}

// Keeps the order of the model, as the derivation test compares positions as well as names.
QStringList attributeNames(const som::Type &type)
{
    QStringList names;
    for (const som::Attribute *attribute : type.attributes)
        names << attribute->name;
    return names;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestSchemaModel : public QObject
{
    Q_OBJECT

private slots:
    // Global elements come in the order the schema declares them, whatever order the compiler
    // reaches them in (here "b" is reached first through a reference).
    void globalElementsInDeclarationOrder()
    {
        // "c" is declared last, but the content of "a" refers to it, so following references leads
        // to it before "b". The default namespace equals the target namespace, which lets the
        // plain reference resolve.
        const auto schema =
            compiled(schemaText(R"(
            <xs:element name="a"><xs:complexType><xs:sequence><xs:element ref="c"/></xs:sequence></xs:complexType></xs:element>
            <xs:element name="b" type="xs:string"/>
            <xs:element name="c" type="xs:int"/>)",
                                "targetNamespace=\"urn:t\" xmlns=\"urn:t\" elementFormDefault=\"qualified\""));
        QCOMPARE(schema->targetNamespace, QStringLiteral("urn:t"));
        QStringList names;
        for (const som::Element *element : schema->elements)
            names << element->name;
        QCOMPARE(names, QStringList({"a", "b", "c"}));
        // "c" counts as referenced because of the ref inside "a"; nothing refers to "a".
        QVERIFY(schema->isReferenced(&global(*schema, "c")));
        QVERIFY(!schema->isReferenced(&global(*schema, "a")));
        QCOMPARE(global(*schema, "c").type->kind, som::ItemKind::Int);
    }

    // A reference reaches the global declaration and keeps the particle's own occurrences; a
    // prefixed reference resolves through the namespaces in scope.
    void referencesKeepTheirOwnOccurrences()
    {
        // Only the prefix t is bound to the target namespace here, so a plain "item" would not
        // reach the declaration.
        const auto schema = compiled(schemaText(R"(
            <xs:element name="item" type="xs:string"/>
            <xs:element name="order"><xs:complexType><xs:sequence>
              <xs:element ref="t:item" minOccurs="0" maxOccurs="unbounded"/>
              <xs:element ref="t:item" maxOccurs="3"/>
              <xs:any namespace="##other"/>
            </xs:sequence></xs:complexType></xs:element>)",
                                                "targetNamespace=\"urn:t\" xmlns:t=\"urn:t\""));
        const som::Type &order = *global(*schema, "order").type;
        QCOMPARE(order.kind, som::ItemKind::ComplexType);
        QCOMPARE(order.contentType, som::ContentType::ElementOnly);
        const auto &particles = order.contentModel->particles;
        QCOMPARE(particles.size(), std::size_t(3));
        // The addresses are compared: both particles share the one global element, so the
        // occurrences have to be kept in the particle and not in the element.
        QCOMPARE(particles[0].element, &global(*schema, "item"));
        QCOMPARE(particles[1].element, &global(*schema, "item"));
        QCOMPARE(particles[0].occurs.minOccurs, 0);
        QVERIFY(particles[0].occurs.unbounded());
        // The second reference gives no minOccurs, and XML Schema then takes 1.
        QCOMPARE(particles[1].occurs.minOccurs, 1);
        QCOMPARE(particles[1].occurs.maxOccurs, 3);
        QCOMPARE(particles[2].kind, som::ItemKind::Any);
    }

    // An extension is the base's particle then its own, with the base's attributes first;
    // attribute groups are expanded in place; a restriction's attribute replaces the base's.
    void derivationAndAttributeGroups()
    {
        // Type "derived" extends "base" and pulls in an attribute group, while "narrowed"
        // restricts "base". The elements e and r exist only to make both types reachable from the
        // global elements.
        const auto schema = compiled(schemaText(R"(
            <xs:attributeGroup name="common"><xs:attribute name="g1"/><xs:attribute name="g2" default="d"/></xs:attributeGroup>
            <xs:complexType name="base"><xs:sequence><xs:element name="b1" type="xs:string"/></xs:sequence>
              <xs:attribute name="ba" type="xs:int"/><xs:attribute name="bb" use="optional"/></xs:complexType>
            <xs:complexType name="derived"><xs:complexContent><xs:extension base="base">
              <xs:sequence><xs:element name="d1" type="xs:string"/></xs:sequence>
              <xs:attribute name="da"/><xs:attributeGroup ref="common"/></xs:extension></xs:complexContent></xs:complexType>
            <xs:complexType name="narrowed"><xs:complexContent><xs:restriction base="base">
              <xs:sequence><xs:element name="b1" type="xs:string"/></xs:sequence>
              <xs:attribute name="ba" type="xs:int" fixed="7"/></xs:restriction></xs:complexContent></xs:complexType>
            <xs:element name="e" type="derived"/>
            <xs:element name="r" type="narrowed"/>)"));
        const som::Type &derived = *global(*schema, "e").type;
        // First ba and bb from the base, then the type's own da, then g1 and g2 where the group is
        // referenced. Index 4 below is therefore g2, the one with a default.
        QCOMPARE(attributeNames(derived), QStringList({"ba", "bb", "da", "g1", "g2"}));
        QCOMPARE(derived.attributes[4]->defaultValue, QStringLiteral("d"));
        QCOMPARE(derived.attributes[0]->type->kind, som::ItemKind::Int);
        // (base particle, own particle)
        QCOMPARE(derived.contentModel->kind, som::ItemKind::Sequence);
        // The extension gets an outer sequence around two groups, so b1 and d1 lie one level
        // deeper than in a type that is not derived.
        QCOMPARE(derived.contentModel->particles.size(), std::size_t(2));
        QCOMPARE(particleNames(*derived.contentModel->particles[0].group), QStringList{"b1"});
        QCOMPARE(particleNames(*derived.contentModel->particles[1].group), QStringList{"d1"});

        const som::Type &narrowed = *global(*schema, "r").type;
        // A restriction states its whole content again, so its sequence stands alone and b1 is a
        // direct particle.
        QCOMPARE(particleNames(*narrowed.contentModel), QStringList{"b1"});
        // bb is not mentioned in the restriction and is inherited unchanged; ba keeps its first
        // place but now carries the fixed value 7.
        QCOMPARE(attributeNames(narrowed), QStringList({"ba", "bb"}));
        QCOMPARE(narrowed.attributes[0]->fixedValue, QStringLiteral("7"));
    }

    // Content types and the types of simple things: anonymous simple types derive from their
    // base, lists from their item type, unions from their members in order; no type is anyType.
    void contentAndSimpleTypes()
    {
        // "smaller" restricts "small" without adding a facet. It must still remain a step of its
        // own in the chain of base types, which the union checks rely on.
        const auto schema = compiled(schemaText(R"(
            <xs:simpleType name="small"><xs:restriction base="xs:int"><xs:maxInclusive value="9"/></xs:restriction></xs:simpleType>
            <xs:simpleType name="smaller"><xs:restriction base="small"/></xs:simpleType>
            <xs:element name="text"><xs:complexType><xs:simpleContent><xs:extension base="xs:string">
              <xs:attribute name="a"/></xs:extension></xs:simpleContent></xs:complexType></xs:element>
            <xs:element name="mixed"><xs:complexType mixed="true"><xs:sequence><xs:element name="x"/></xs:sequence></xs:complexType></xs:element>
            <xs:element name="empty"><xs:complexType><xs:sequence/></xs:complexType></xs:element>
            <xs:element name="anon"><xs:simpleType><xs:restriction base="xs:date"/></xs:simpleType></xs:element>
            <xs:element name="list"><xs:simpleType><xs:list itemType="xs:boolean"/></xs:simpleType></xs:element>
            <xs:element name="union"><xs:simpleType><xs:union memberTypes="xs:int smaller"/></xs:simpleType></xs:element>
            <xs:element name="untyped"/>)"));
        // Simple content makes a complex type text-only, and the type still carries its
        // attributes.
        QCOMPARE(global(*schema, "text").type->contentType, som::ContentType::TextOnly);
        QCOMPARE(attributeNames(*global(*schema, "text").type), QStringList{"a"});
        QCOMPARE(global(*schema, "mixed").type->contentType, som::ContentType::Mixed);
        // A sequence without particles counts as empty content, not as element-only content.
        QCOMPARE(global(*schema, "empty").type->contentType, som::ContentType::Empty);
        const som::Type &anon = *global(*schema, "anon").type;
        QCOMPARE(anon.kind, som::ItemKind::SimpleType);
        // An anonymous type is recognised by its empty name.
        QCOMPARE(anon.name, QString());
        QCOMPARE(anon.baseTypes.size(), std::size_t(1));
        QCOMPARE(anon.baseTypes[0]->kind, som::ItemKind::Date);
        // For a list, baseTypes holds the item type and not a type it was restricted from.
        QCOMPARE(global(*schema, "list").type->baseTypes[0]->kind, som::ItemKind::Boolean);
        const som::Type &union_ = *global(*schema, "union").type;
        // For a union, baseTypes holds the members as listed: the built-in int, then "smaller",
        // which leads on to "small".
        QCOMPARE(union_.baseTypes.size(), std::size_t(2));
        QCOMPARE(union_.baseTypes[0]->kind, som::ItemKind::Int);
        QCOMPARE(union_.baseTypes[1]->name, QStringLiteral("smaller"));
        QCOMPARE(union_.baseTypes[1]->baseTypes[0]->name, QStringLiteral("small"));
        QCOMPARE(global(*schema, "untyped").type->kind, som::ItemKind::AnyType);
    }

    // The patterns of one restriction are one alternation, "|" inside a group or a class kept.
    void patternsOfOneRestriction()
    {
        const auto schema = compiled(schemaText(R"(
            <xs:element name="code"><xs:simpleType><xs:restriction base="xs:string">
              <xs:pattern value="(a|b)c"/><xs:pattern value="[|]q"/></xs:restriction></xs:simpleType></xs:element>)"));
        // The joined text has three bars. Only the middle one separates the two patterns; the
        // first belongs to the group and the last to the character class.
        QCOMPARE(global(*schema, "code").type->facets.pattern, QStringLiteral("(a|b)c|[|]q"));
    }

    // Strings a pattern matches: the plainest first, every one matched by the pattern as a whole
    // (QRegularExpression, anchored, judges the patterns it reads alike); a pattern that does
    // not parse, or asks for strings too long, gives none.
    void patternExamples_data()
    {
        // The second column is the first example expected; an empty one means that the pattern
        // yields none.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("plainest");
        // The lowest count and the first character of the range give a single "a".
        QTest::newRow("class with a count") << "[a-z]{1,5}"
                                            << "a";
        QTest::newRow("alternatives") << "0|1"
                                      << "0";
        // Three digits give 000, the hyphen stands for itself, two capitals give AA, and the
        // optional group is taken zero times.
        QTest::newRow("optional part left out") << "\\d{3}-[A-Z]{2}(\\.\\w+)?"
                                                << "000-AA";
        // The usual first choices, "a" and "0", are both excluded here, so a capital letter is
        // next.
        QTest::newRow("negated class") << "[^a-z0-9]+"
                                       << "A";
        // One character for each escape: a space, then "a" for the character that is not a space,
        // then "a" for the word character.
        QTest::newRow("escapes") << "\\s\\S\\w"
                                 << " aa";
        QTest::newRow("no pattern") << "[a-"
                                    << "";
        QTest::newRow("too long") << "x{100000}"
                                  << "";
    }
    void patternExamples()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, plainest);
        som::PatternValues values;
        const QStringList found = values.examples(pattern, 8);
        // value(0) is an empty string for an empty list, which is what the rows without examples
        // expect.
        QCOMPARE(found.value(0), plainest);
        if (plainest.isEmpty())
            return;
        QVERIFY(found.size() > 1);
        // XML Schema patterns cover the whole string, while QRegularExpression searches within it.
        // anchoredPattern also puts a group around the pattern, so both sides of 0|1 are anchored.
        const QRegularExpression judge(QRegularExpression::anchoredPattern(pattern));
        for (const QString &example : found) {
            QVERIFY2(judge.match(example).hasMatch(), qPrintable(example));
            // The string has to match every pattern in the list; the second one accepts any single
            // line, so the first decides.
            QVERIFY(values.matchesAll({pattern, QStringLiteral(".*")}, example));
        }
        // No row's pattern covers this string as a whole: even the negated class accepts the tilde
        // but stops at the "n".
        QVERIFY(!values.matchesAll({pattern}, QStringLiteral("~no~")));
    }

    // A recursive schema compiles into a model that refers back to itself, once.
    void recursiveTypesShareTheirItems()
    {
        // The type "node" holds an element whose type is "node" again; minOccurs="0" is what lets
        // a document come to an end.
        const auto schema = compiled(schemaText(R"(
            <xs:complexType name="node"><xs:sequence><xs:element name="node" type="node" minOccurs="0"/></xs:sequence></xs:complexType>
            <xs:element name="tree" type="node"/>)"));
        const som::Type *node = global(*schema, "tree").type;
        const som::Element *inner = node->contentModel->particles[0].element;
        // The addresses are compared: the inner element leads back to the same type, and that type
        // to the same element. Code that walks the model must remember where it has been, or it
        // will never finish.
        QCOMPARE(inner->type, node);
        QCOMPARE(inner->type->contentModel->particles[0].element, inner);
    }

    // Includes and imports of local files are read relative to the schema's own address;
    // attributes from other namespaces reach the model through the annotations.
    void localIncludesAndForeignAttributes()
    {
        QTemporaryDir folder;
        // Only part.xsd is written to disk. main.xsd lends its address alone, since its text is
        // handed to the compiler directly.
        writeFile(folder.filePath("part.xsd"), schemaText(R"(<xs:element name="included" type="xs:string"/>)"));
        const auto schema = compiled(schemaText(R"(
            <xs:include schemaLocation="part.xsd"/>
            <xs:element name="main" sql:relation="Orders" type="xs:string"/>)",
                                                "xmlns:sql=\"urn:schemas-microsoft-com:mapping-schema\""),
                                     folder.filePath("main.xsd"));
        QCOMPARE(schema->elements.size(), std::size_t(2));
        // The schema's own element comes first, although the include stands before it in the text.
        QCOMPARE(schema->elements[0]->name, QStringLiteral("main"));
        const som::Element &main = global(*schema, "main");
        // The element has no annotation written in the schema; the foreign attribute alone brings
        // one about, and its text keeps the prefix as written.
        QCOMPARE(main.annotations.size(), 1);
        QVERIFY2(main.annotations[0].contains("sql:relation=\"Orders\""), qPrintable(main.annotations[0]));
    }

    // Hundreds of types each holding an "id" (compiled under names of their own, since Xerces-C
    // would chain them all in one bucket): the model shows every one as "id".
    void manyLocalsOfOneName()
    {
        // e0 gets the same content as the others, so one check fits all 200 elements.
        const std::unique_ptr<som::Schema> schema = compiled(manyTypesHolding("<xs:element name='id' type='xs:int'/>"));
        QCOMPARE(schema->elements.size(), size_t(200));
        // A name used only inside the compiler would show up here in place of "id".
        for (const som::Element *element : schema->elements)
            QCOMPARE(particleNames(*element->type->contentModel), QStringList{"id"});
    }

    // Nothing but local files is read: a remote import is refused before any fetch, and a
    // schema that does not compile says why.
    void errors_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A fragment that the error description must contain, not the whole text.
        QTest::addColumn<QString>("expected");
        // The wording matters: a fetch that was tried and failed would give another message, so
        // this proves the refusal.
        QTest::newRow("http import") << schemaText(
            "<xs:import namespace='urn:x' schemaLocation='http://127.0.0.1:9/x.xsd'/>")
                                     << "refused to fetch http://127.0.0.1:9/x.xsd";
        // An include with another scheme has to meet the same refusal as an import.
        QTest::newRow("ftp include") << schemaText("<xs:include schemaLocation='ftp://example.org/x.xsd'/>")
                                     << "refused to fetch ftp://example.org/x.xsd";
        // The message has to name the type that was not found.
        QTest::newRow("unknown type") << schemaText(R"(<xs:element name="a" type="nowhere"/>)") << "nowhere";
        // The start tag breaks off, and the message has to say where.
        QTest::newRow("not xml") << QByteArray("<xs:schema") << "line";
        // XML Schema forbids two elements of one name but different types in the same content
        // model. Renaming the locals must not hide that conflict, and the message has to show the
        // name from the schema.
        QTest::newRow("one name, two types, in a schema where the name is everywhere")
            << manyTypesHolding("<xs:element name='id' type='xs:int'/><xs:element name='id' type='xs:string'/>")
            << "'id'";
        // Xerces raises a DOMException that names no version for the first three.
        for (const char *version : {"1.2", "1.0.1", "1.1>", "2.0"})
            QTest::newRow(qPrintable(QStringLiteral("XML %1").arg(version)))
                << QByteArray("<?xml version='") + version + "'?><schema xmlns='http://www.w3.org/2001/XMLSchema'/>"
                << QStringLiteral("unsupported XML version '%1'").arg(version);
    }
    void errors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        try {
            // The address only serves as the base; the text is passed in, so no such file is
            // needed.
            compiled(text, QStringLiteral("/tmp/s.xsd"));
            // Reached only when the schema compiles, which is a failure for each of these rows.
            QFAIL("compiled");
        } catch (const dom::ComError &e) {
            // Only ComError is caught, so the compiler's own exceptions have to be turned into it,
            // with the source naming where the error came from.
            QCOMPARE(e.source(), QStringLiteral("Xerces-C"));
            QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
        }
    }
};

LEXARA_TEST(TestSchemaModel);
#include "tst_schemamodel.moc"
