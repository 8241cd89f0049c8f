/*
 * Compares the parser with libxml2 on published DTDs, one row per DTD. Element content from both
 * sides is turned into a Model, brought to one normal form and written as text; attributes are
 * written as text directly. The main test walks libxml2's declarations and looks them up in our
 * document, collecting differences, then compares counts to find declarations that only our parser
 * has. Changes to the text form must be made on both sides, since the comparison is plain string
 * equality.
 */
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "tests/support/TestMain.h"

#include <QFileInfo>
#include <QtTest>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

using namespace dtd;

namespace {

// A content model as a tree both parsers can be brought to: libxml2 keeps groups as binary
// trees, so (a,(b,c)) and (a,b,c) look alike there, and a group of one item is that item.
struct Model
{
    QChar kind; // 'n' name, 't' text, ',' sequence, '|' choice, 'E' EMPTY, 'A' ANY
    QString name;
    QString cardinal;
    std::vector<Model> items;

    // Writes a group with its own kind as separator, so kind ',' with items a and b* gives (a,b*).
    // EMPTY and ANY count as leaves and show their name.
    QString text() const
    {
        if (kind == u'n' || kind == u't' || kind == u'E' || kind == u'A')
            return name + cardinal;
        QStringList parts;
        for (const Model &item : items)
            parts << item.text();
        return u'(' + parts.join(kind) + u')' + cardinal;
    }
};

// Joins the cardinals of a group and its single item. Equal ones stay, so (a+)+ is a+; two
// different ones give "*", since (a+)? and (a?)+ both allow none, one or many.
QString combined(const QString &outer, const QString &inner)
{
    if (outer.isEmpty() || outer == inner)
        return inner;
    if (inner.isEmpty())
        return outer;
    return QStringLiteral("*");
}

// Splices a nested group only when it has the same separator and no cardinal: (a,(b,c)) becomes
// (a,b,c), but in (a,(b,c)*) the inner group repeats as a unit and must stay.
void flattenInto(std::vector<Model> &items, Model child, QChar kind)
{
    if (child.kind == kind && child.cardinal.isEmpty())
        items.insert(items.end(), child.items.begin(), child.items.end());
    else
        items.push_back(std::move(child));
}

// libxml2 also simplifies a repeated choice: (a|b*|c?)* is kept as (a|b|c)*, and (a|b?)+ as (a|b)*.
void simplifyRepeatedChoice(Model &model)
{
    if (model.kind != u'|' || (model.cardinal != u"*" && model.cardinal != u"+"))
        return;
    bool stripped = false;
    for (Model &item : model.items)
        if (item.cardinal == u"?" || item.cardinal == u"*") {
            item.cardinal.clear();
            stripped = true;
        }
    // In a "+" group an item that could be absent makes the whole group optional, so removing the
    // item's mark must turn "+" into "*"; (a|b)+ had none and keeps its "+".
    if (stripped)
        model.cardinal = QStringLiteral("*");
    // Clearing a mark can leave a nested choice without cardinal, which may now be merged:
    // (a|(b|c)*)* becomes (a|b|c)*. The flattening in normalised came too early for that.
    std::vector<Model> items;
    for (Model &item : model.items)
        flattenInto(items, std::move(item), model.kind);
    model.items = std::move(items);
}

// Works from the leaves up, so that a child is already reduced when its parent looks at it. For
// ((a)+)? the inner group becomes a+, and the outer one, left with a single item, combines "?" and
// "+" into a*.
Model normalised(Model model)
{
    std::vector<Model> items;
    for (Model &item : model.items)
        flattenInto(items, normalised(std::move(item)), model.kind);
    model.items = std::move(items);
    simplifyRepeatedChoice(model);
    if ((model.kind == u',' || model.kind == u'|') && model.items.size() == 1) {
        Model only = std::move(model.items.front());
        only.cardinal = combined(model.cardinal, only.cardinal);
        return only;
    }
    return model;
}

Model fromOurs(const DTDItem &item)
{
    using Kind = DTDItem::Kind;
    // Mixed content shares '|' with an ordinary choice. A kind that is not listed here would yield
    // a null character, so a new one needs an entry.
    static const QHash<int, QChar> kinds{
        {int(Kind::Name), u'n'},  {int(Kind::PCData), u't'}, {int(Kind::Sequence), u','}, {int(Kind::Choice), u'|'},
        {int(Kind::Mixed), u'|'}, {int(Kind::Empty), u'E'},  {int(Kind::Any), u'A'}};
    // toString() is a starting value: names and text replace it below, and text() ignores it for
    // groups, so it matters only for EMPTY and ANY.
    Model model{kinds.value(int(item.kind())), item.toString(), cardinalSuffix(item.getCardinal()), {}};
    if (item.kind() == Kind::Name)
        model.name = item.name();
    else if (item.kind() == Kind::PCData)
        model.name = QStringLiteral("#PCDATA");
    for (const DTDItem &child : item.getItems())
        model.items.push_back(fromOurs(child));
    return model;
}

// libxml2 stores the prefix apart from the local name, while our names hold both, as in svg:rect.
QString qualified(const xmlChar *prefix, const xmlChar *name)
{
    const QString local = QString::fromUtf8(reinterpret_cast<const char *>(name));
    return prefix ? QString::fromUtf8(reinterpret_cast<const char *>(prefix)) + u':' + local : local;
}

Model fromLibxml(const xmlElementContent *content)
{
    // Indexed by xmlElementContentOccur, whose values start at 1 for once; the first entry is only
    // a filler.
    static const char *const cardinals[] = {"", "", "?", "*", "+"};
    Model model{u'n', QString(), QLatin1String(cardinals[content->ocur]), {}};
    switch (content->type) {
    case XML_ELEMENT_CONTENT_PCDATA:
        model.kind = u't';
        model.name = QStringLiteral("#PCDATA");
        break;
    case XML_ELEMENT_CONTENT_ELEMENT: model.name = qualified(content->prefix, content->name); break;
    case XML_ELEMENT_CONTENT_SEQ:
    case XML_ELEMENT_CONTENT_OR:
        model.kind = content->type == XML_ELEMENT_CONTENT_SEQ ? u',' : u'|';
        // A group has exactly two branches, so (a,b,c) arrives as a and (b,c) and is flattened
        // later in normalised.
        model.items.push_back(fromLibxml(content->c1));
        model.items.push_back(fromLibxml(content->c2));
        break;
    }
    return model;
}

// EMPTY and ANY have no content tree, so they must be answered before the default case follows the
// pointer. Undeclared elements have none either; the caller skips them.
QString libxmlModel(const xmlElement *element)
{
    switch (element->etype) {
    case XML_ELEMENT_TYPE_EMPTY: return QStringLiteral("EMPTY");
    case XML_ELEMENT_TYPE_ANY: return QStringLiteral("ANY");
    default: return normalised(fromLibxml(element->content)).text();
    }
}

QString libxmlAttribute(const xmlAttribute *attribute)
{
    // Indexed by xmlAttributeType. Entry 9 is an enumeration, which has no keyword, so its text is
    // the bare list (x|y), while a notation gives NOTATION (x|y).
    static const char *const types[] = {"",         "CDATA",   "ID",       "IDREF", "IDREFS",  "ENTITY",
                                        "ENTITIES", "NMTOKEN", "NMTOKENS", "",      "NOTATION"};
    QString type = QLatin1String(types[attribute->atype]);
    if (attribute->tree) {
        QStringList values;
        for (const xmlEnumeration *value = attribute->tree; value; value = value->next)
            values << QString::fromUtf8(reinterpret_cast<const char *>(value->name));
        type += (type.isEmpty() ? QString() : QStringLiteral(" ")) + u'(' + values.join(u'|') + u')';
    }
    static const char *const decls[] = {"", "", "#REQUIRED", "#IMPLIED", "#FIXED"};
    QString text = qualified(attribute->prefix, attribute->name) + u' ' + type;
    // These two carry no default value, so they return before defaultValue is read.
    if (attribute->def == XML_ATTRIBUTE_REQUIRED || attribute->def == XML_ATTRIBUTE_IMPLIED)
        return text + u' ' + QLatin1String(decls[attribute->def]);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(attribute->defaultValue));
    return text + (attribute->def == XML_ATTRIBUTE_FIXED ? QStringLiteral(" #FIXED \"") : QStringLiteral(" \"")) + value
           + u'"';
}

QString ourAttribute(const DTDAttribute &attribute)
{
    return attribute.getName() + u' ' + attribute.typeText() + u' ' + attribute.declText();
}

void silence(void *, const char *, ...) {}

} // namespace

// Real DTDs from Debian packages, read by our parser and by libxml2 (the engine of xmllint):
// every element and attribute libxml2 finds is found with the same content model, type and
// default. Skipped with a message when the package is not installed.
class TestRealDtds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, silence);
    }

    void sameModelAsLibxml2_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        const QString w3c = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/");
        QTest::newRow("DocBook 4.5") << "docbook-xml"
                                     << "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"
                                     << "set";
        QTest::newRow("XHTML 1.1 (modules through the catalog)")
            << "w3c-sgml-lib" << w3c + "REC-xhtml11-20101123/xhtml11.dtd" << "html";
        QTest::newRow("XHTML 1.0 strict") << "w3c-sgml-lib" << w3c + "REC-xhtml1-20020801/xhtml1-strict.dtd" << "html";
        QTest::newRow("XHTML 1.0 transitional")
            << "w3c-sgml-lib" << w3c + "REC-xhtml1-20020801/xhtml1-transitional.dtd" << "html";
        QTest::newRow("XHTML basic 1.1") << "w3c-sgml-lib" << w3c + "REC-xhtml-basic-20101123/xhtml-basic11.dtd"
                                         << "html";
        QTest::newRow("XHTML + MathML 2 (flat)")
            << "w3c-sgml-lib" << w3c + "XX-MathML2-20031104/xhtml-math11-f.dtd" << "html";
        QTest::newRow("MathML 3") << "w3c-sgml-lib" << w3c + "REC-MathML3-20101021/mathml3.dtd" << "math";
        QTest::newRow("SVG 1.1") << "w3c-sgml-lib" << w3c + "REC-SVG11-20110816/svg11.dtd" << "";
        QTest::newRow("SMIL 2.1 (modules)") << "w3c-sgml-lib" << w3c + "REC-SMIL2-20051213/SMIL21.dtd" << "smil";
        QTest::newRow("SMIL 3.0 (defaults through entity indirection)")
            << "w3c-sgml-lib" << w3c + "REC-SMIL3-20081201/SMIL30Language.dtd" << "smil";
    }

    void sameModelAsLibxml2()
    {
        QFETCH(QString, package);
        QFETCH(QString, path);
        QFETCH(QString, root);
        if (!QFileInfo::exists(path))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(package)));

        std::unique_ptr<DTDDocument> ours;
        try {
            ours = Parser(path, false).parse(true);
        } catch (const DTDParseException &e) {
            QFAIL(qPrintable(e.getMessage()));
        }
        QVERIFY(ours);
        QCOMPARE(ours->getRootElement() ? ours->getRootElement()->getName() : QString(), root);
        QVERIFY(ours->isValid());

        xmlDtd *theirs = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar *>(path.toUtf8().constData()));
        QVERIFY(theirs);
        int elements = 0;
        int attributes = 0;
        QStringList differences;
        for (xmlNode *node = theirs->children; node; node = node->next) {
            if (node->type == XML_ELEMENT_DECL) {
                const auto *element = reinterpret_cast<xmlElement *>(node);
                // libxml2 adds such an entry when an attribute list names an element that has no
                // declaration. The count of our elements leaves undeclared ones out through
                // isDeclared().
                if (element->etype == XML_ELEMENT_TYPE_UNDEFINED)
                    continue;
                ++elements;
                const QString name = qualified(element->prefix, element->name);
                const DTDElement *mine = ours->getElement(name);
                const QString expected = libxmlModel(element);
                const QString got = mine && mine->getContent() ? normalised(fromOurs(*mine->getContent())).text()
                                                               : QStringLiteral("<missing>");
                if (got != expected)
                    differences << QStringLiteral("%1: %2 / libxml2 %3").arg(name, got, expected);
            } else if (node->type == XML_ATTRIBUTE_DECL) {
                const auto *attribute = reinterpret_cast<xmlAttribute *>(node);
                ++attributes;
                const QString element = QString::fromUtf8(reinterpret_cast<const char *>(attribute->elem));
                const QString name = qualified(attribute->prefix, attribute->name);
                const DTDElement *mine = ours->getElement(element);
                const DTDAttribute *declared = mine ? mine->getAttributes().get(name) : nullptr;
                const QString expected = libxmlAttribute(attribute);
                const QString got = declared ? ourAttribute(*declared) : QStringLiteral("<missing>");
                if (got != expected)
                    differences << QStringLiteral("%1/@%2: %3 / libxml2 %4").arg(element, name, got, expected);
            }
        }
        // The checks below can return early, so the tree is freed first; differences holds its own
        // strings.
        xmlFreeDtd(theirs);
        for (const QString &difference : differences.mid(0, 10))
            qWarning().noquote() << difference;
        QVERIFY2(differences.isEmpty(), "the models differ (see the warnings above)");

        // The loop above cannot notice a declaration that libxml2 lacks. Once its finds have all
        // matched, equal counts rule out extras on our side.
        qsizetype ourElements = 0;
        qsizetype ourAttributes = 0;
        for (const auto &element : ours->getElements()) {
            ourElements += element->isDeclared() ? 1 : 0;
            ourAttributes += element->getAttributes().size();
        }
        QCOMPARE(ourElements, elements);
        QCOMPARE(ourAttributes, attributes);
        // Two empty results would agree as well, so a minimum size is required.
        QVERIFY(elements > 10);
    }
};

LEXARA_TEST(TestRealDtds);
#include "tst_realdtds.moc"
