// XDR (XML-Data Reduced) has no validator of its own here: its schemas are translated into
// XML Schema, which libxml2 validates.
#include "platform/dom/XdrToXsd.h"

#include "platform/dom/Internal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QXmlStreamWriter>
#include <libxml/parser.h>
#include <memory>

namespace dom::detail {

namespace {

constexpr char xsNamespace[] = "http://www.w3.org/2001/XMLSchema";

// Targets carry the "xs" prefix that document() binds on the root of the schemas it writes. Some
// are wider than their source: "fixed.14.4" becomes xs:decimal without a digit limit, and "char"
// becomes xs:string of any length. "enumeration" has no entry because typeName handles it before
// looking here; another name without an entry makes typeName raise.
const QHash<QString, QString> &builtInTypes()
{
    // clang-format off
    static const QHash<QString, QString> types{
        {"string", "xs:string"},         {"number", "xs:double"},          {"int", "xs:int"},
        {"float", "xs:double"},          {"fixed.14.4", "xs:decimal"},     {"boolean", "xs:boolean"},
        {"date", "xs:date"},             {"dateTime", "xs:dateTime"},      {"dateTime.tz", "xs:dateTime"},
        {"time", "xs:time"},             {"time.tz", "xs:time"},           {"i1", "xs:byte"},
        {"i2", "xs:short"},              {"i4", "xs:int"},                 {"i8", "xs:long"},
        {"ui1", "xs:unsignedByte"},      {"ui2", "xs:unsignedShort"},      {"ui4", "xs:unsignedInt"},
        {"ui8", "xs:unsignedLong"},      {"r4", "xs:float"},               {"r8", "xs:double"},
        {"uuid", "xs:string"},           {"bin.hex", "xs:hexBinary"},      {"bin.base64", "xs:base64Binary"},
        {"char", "xs:string"},           {"uri", "xs:anyURI"},             {"id", "xs:ID"},
        {"idref", "xs:IDREF"},           {"idrefs", "xs:IDREFS"},          {"nmtoken", "xs:NMTOKEN"},
        {"nmtokens", "xs:NMTOKENS"},     {"entity", "xs:ENTITY"},          {"entities", "xs:ENTITIES"},
        // XML Schema forbids NOTATION as a direct type; the names are checked as text.
        {"notation", "xs:string"}};
    // clang-format on
    return types;
}

struct XmlDocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};

// Compares the namespace URI and not the prefix, so a schema may use a default namespace or any
// prefix for XDR. A null node is accepted and gives false, which xdrToXsd relies on.
bool isXdr(const xmlNode *node, const char *localName)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, BAD_CAST xdrNamespace)
           && xmlStrEqual(node->name, BAD_CAST localName);
}

// Without ns, only an attribute of no namespace is found. The default handling in writeAttributes
// tells a missing attribute from an empty one by isNull().
QString attribute(const xmlNode *node, const char *name, const char *ns = nullptr)
{
    xmlChar *value = ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(node, BAD_CAST name);
    const QString text = toQString(value);
    xmlFree(value);
    return text;
}

// Looks at direct children only, in document order, so what stands inside a nested group is not
// found from the element type above it.
QList<const xmlNode *> xdrChildren(const xmlNode *parent, const char *localName)
{
    QList<const xmlNode *> found;
    for (const xmlNode *child = parent->children; child; child = child->next)
        if (isXdr(child, localName))
            found.append(child);
    return found;
}

// A data type given on the node itself or by a <datatype> child.
struct DataType
{
    QString name;
    QString values; // the names of an enumeration
};

// A type on the node itself wins, and otherwise the first <datatype> child that names one. Name
// and values are replaced together, so that the values of one place are never combined with the
// type of another.
DataType dataTypeOf(const xmlNode *node)
{
    DataType type{attribute(node, "type", xdrDatatypesNamespace), attribute(node, "values", xdrDatatypesNamespace)};
    for (const xmlNode *datatype : xdrChildren(node, "datatype"))
        if (type.name.isEmpty())
            type = {attribute(datatype, "type", xdrDatatypesNamespace),
                    attribute(datatype, "values", xdrDatatypesNamespace)};
    return type;
}

constexpr char xsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr char xmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

struct QualifiedName
{
    QString namespaceURI;
    QString localName;
};

// An element type's or attribute type's name: a prefix is looked up among the namespaces the
// XDR declares where the name is written; without one the name is of `unprefixed`.
QualifiedName resolve(const xmlNode *at, const QString &name, const QString &unprefixed)
{
    // With xmlns:p="urn:p" in scope, "p:size" gives {urn:p, size}, while "size" gives {unprefixed,
    // size}. Callers pass the target namespace for element types and an empty string for
    // attributes, since an unprefixed attribute is in no namespace.
    const qsizetype colon = name.indexOf(u':');
    if (colon < 0)
        return {unprefixed, name};
    const QByteArray prefix = name.left(colon).toUtf8();
    // libxml2 finds the "xml" prefix here even though no element declares it.
    const xmlNs *ns = xmlSearchNs(at->doc, const_cast<xmlNode *>(at), BAD_CAST prefix.constData());
    if (!ns)
        fail(E_FAIL, QStringLiteral("The type \"%1\" refers to another schema, which is not supported.").arg(name));
    return {toQString(ns->href), name.mid(colon + 1)};
}

// The bar cannot occur in an XML name, so it marks where the namespace ends and the local name
// begins.
QString keyOf(const QualifiedName &name)
{
    return name.namespaceURI + u'|' + name.localName;
}

// Works in two passes, because one XDR may name things in several namespaces while an XML Schema
// document has a single target namespace. The constructor sorts the declarations by namespace and
// chooses prefixes; translate() then writes one document per namespace. The node pointers kept
// here belong to the caller's tree, which must outlive the translator.
class Translator
{
public:
    Translator(const xmlNode *schema, const QString &targetNamespace)
        : m_schema(schema)
        , m_targetNamespace(targetNamespace)
    {
        // Filled before collect(), which already looks attribute types up through attributeType().
        for (const xmlNode *attributeType : xdrChildren(schema, "AttributeType"))
            m_globalAttributes.insert(attribute(attributeType, "name"), attributeType);
        collect();
    }

    // One schema per namespace, that of the key first; each imports all the others, from no
    // location: they are compiled together.
    QList<SchemaSource> translate()
    {
        QList<SchemaSource> sources;
        for (const QString &namespaceURI : std::as_const(m_namespaces)) {
            // With namespaces A, B and C, the schema for B imports A and C. The list holds no
            // duplicates, so removing one entry is enough.
            QStringList others = m_namespaces;
            others.removeOne(namespaceURI);
            sources.append({namespaceURI, document(namespaceURI, others), QString(), {}});
        }
        return sources;
    }

private:
    // The namespaces the schema names things in, its element types by namespace and the
    // attributes of a namespace that its element types use.
    void collect()
    {
        // Added even when no element type uses it, so the result has at least one schema.
        m_namespaces.append(m_targetNamespace);
        for (const xmlNode *elementType : xdrChildren(m_schema, "ElementType")) {
            const QualifiedName name = resolve(elementType, attribute(elementType, "name"), m_targetNamespace);
            addNamespace(name.namespaceURI);
            m_elementTypes[name.namespaceURI].append(elementType);
            // All element types are recorded before anything is written, so a reference may point
            // to one declared further down.
            m_declared.insert(keyOf(name));
            for (const xmlNode *use : xdrChildren(elementType, "attribute")) {
                const QualifiedName attributeName = resolve(use, attribute(use, "type"), QString());
                // An attribute of no namespace is declared inside the element type that uses it.
                // The xsi attributes need no declaration, and XML Schema does not allow one for
                // their namespace.
                if (attributeName.namespaceURI.isEmpty() || attributeName.namespaceURI == xsiNamespace)
                    continue;
                addNamespace(attributeName.namespaceURI);
                QList<std::pair<QString, const xmlNode *>> &declared =
                    m_namespaceAttributes[attributeName.namespaceURI];
                // A schema may declare a global attribute once, so the first element type that
                // uses the name settles which AttributeType describes it.
                if (std::none_of(declared.cbegin(), declared.cend(),
                                 [&](const auto &known) { return known.first == attributeName.localName; }))
                    declared.append({attributeName.localName, attributeType(elementType, attribute(use, "type"))});
            }
        }
        // Runs after all namespaces are known. The position makes each prefix unique: for "urn:a",
        // the xml namespace and "urn:b" the prefixes are t0, xml and t2. An empty namespace gets
        // no entry, as its names are written without a prefix.
        for (qsizetype i = 0; i < m_namespaces.size(); ++i)
            if (!m_namespaces[i].isEmpty())
                m_prefixes.insert(m_namespaces[i], m_namespaces[i] == xmlNamespace ? QStringLiteral("xml")
                                                                                   : QStringLiteral("t%1").arg(i));
    }

    void addNamespace(const QString &namespaceURI)
    {
        if (!m_namespaces.contains(namespaceURI))
            m_namespaces.append(namespaceURI);
    }

    // Sets the writer, the current namespace and the enumeration list that the write methods below
    // share, so those methods may be called only from within it.
    QByteArray document(const QString &namespaceURI, const QStringList &imported)
    {
        QByteArray xsd;
        QXmlStreamWriter writer(&xsd);
        m_writer = &writer;
        m_current = namespaceURI;
        // Numbering starts again for each schema; equal names do not collide, because each schema
        // has its own target namespace.
        m_enumerations.clear();
        m_writer->setAutoFormatting(true);
        m_writer->writeStartDocument();
        // Element names are written as ready-made text with their prefix, and prefixes also occur
        // inside attribute values such as type="xs:int". The writer cannot tell which namespaces
        // these need, so they are declared by hand on the root.
        m_writer->writeStartElement("xs:schema");
        m_writer->writeNamespace(xsNamespace, "xs");
        // The xml prefix is bound without a declaration.
        for (auto it = m_prefixes.cbegin(); it != m_prefixes.cend(); ++it)
            if (it.key() != xmlNamespace)
                m_writer->writeNamespace(it.key(), it.value());
        if (!namespaceURI.isEmpty())
            m_writer->writeAttribute("targetNamespace", namespaceURI);
        // XML Schema wants imports ahead of all declarations. An import without a namespace
        // attribute brings in the components of no namespace.
        for (const QString &other : imported) {
            m_writer->writeEmptyElement("xs:import");
            if (!other.isEmpty())
                m_writer->writeAttribute("namespace", other);
        }
        for (const xmlNode *elementType : m_elementTypes.value(namespaceURI))
            writeElementType(elementType);
        // These global declarations are what writeAttributes points to with "ref".
        for (const auto &[localName, declaration] : m_namespaceAttributes.value(namespaceURI)) {
            m_writer->writeEmptyElement("xs:attribute");
            m_writer->writeAttribute("name", localName);
            m_writer->writeAttribute("type", typeName(dataTypeOf(declaration)));
        }
        // Must follow the elements and attributes: typeName adds to the list while those are being
        // written.
        for (qsizetype i = 0; i < m_enumerations.size(); ++i)
            writeEnumeration(i);
        m_writer->writeEndElement();
        m_writer->writeEndDocument();
        m_writer = nullptr;
        return xsd;
    }

    // The written schemas declare no default namespace, so a bare name refers to a component of no
    // namespace.
    QString qualified(const QString &namespaceURI, const QString &localName) const
    {
        return namespaceURI.isEmpty() ? localName : m_prefixes.value(namespaceURI) + u':' + localName;
    }

    // A reference to an element type: one of another schema than this one cannot be followed.
    QString elementReference(const xmlNode *element) const
    {
        // Only a prefixed type is looked up among the declared ones; an unprefixed one is taken to
        // be in the target namespace and passed on.
        const QString type = attribute(element, "type");
        const QualifiedName name = resolve(element, type, m_targetNamespace);
        if (type.contains(u':') && !m_declared.contains(keyOf(name)))
            fail(E_FAIL, QStringLiteral("The type \"%1\" refers to another schema, which is not supported.").arg(type));
        return qualified(name.namespaceURI, name.localName);
    }

    // The XSD type of an XDR data type: a built-in, or a named enumeration written at the end.
    QString typeName(const DataType &type)
    {
        if (type.name.isEmpty())
            return QStringLiteral("xs:string");
        if (type.name == u"enumeration") {
            // The number in the name is the list size after appending: the first enumeration sits
            // at index 0 and is called _enumeration1. writeEnumeration adds 1 to the index to
            // arrive at the same name. The reference carries the prefix of the schema being
            // written, since the type is declared there.
            m_enumerations.append(type.values.split(u' ', Qt::SkipEmptyParts));
            return qualified(m_current, QStringLiteral("_enumeration%1").arg(m_enumerations.size()));
        }
        const auto found = builtInTypes().constFind(type.name);
        if (found == builtInTypes().constEnd())
            fail(E_FAIL, QStringLiteral("The data type \"%1\" is not supported.").arg(type.name));
        return *found;
    }

    void writeEnumeration(qsizetype index)
    {
        m_writer->writeStartElement("xs:simpleType");
        m_writer->writeAttribute("name", QStringLiteral("_enumeration%1").arg(index + 1));
        m_writer->writeStartElement("xs:restriction");
        // This base collapses white space around a value before comparing, so " red " matches
        // "red".
        m_writer->writeAttribute("base", "xs:NMTOKEN");
        for (const QString &value : m_enumerations[index]) {
            m_writer->writeEmptyElement("xs:enumeration");
            m_writer->writeAttribute("value", value);
        }
        m_writer->writeEndElement();
        m_writer->writeEndElement();
    }

    void writeElementType(const xmlNode *elementType)
    {
        const DataType type = dataTypeOf(elementType);
        QString content = attribute(elementType, "content");
        // A data type forces text content whatever the content attribute says: type "int" with
        // content "eltOnly" is treated as textOnly. With neither given, the content is mixed.
        if (!type.name.isEmpty() || content.isEmpty())
            content = type.name.isEmpty() ? QStringLiteral("mixed") : QStringLiteral("textOnly");
        // A missing model attribute means open.
        const bool open = attribute(elementType, "model") != u"closed";
        const QList<const xmlNode *> attributes = xdrChildren(elementType, "attribute");

        m_writer->writeStartElement("xs:element");
        // Only the local part is written, because the schema's targetNamespace supplies the rest.
        m_writer->writeAttribute("name",
                                 resolve(elementType, attribute(elementType, "name"), m_targetNamespace).localName);
        // A simple type can carry no attributes, so this short form is limited to closed types
        // without any. An open one needs a complex type to hold the attribute wildcard.
        if (content == u"textOnly" && attributes.isEmpty() && !open) {
            m_writer->writeAttribute("type", typeName(type));
            m_writer->writeEndElement();
            return;
        }
        m_writer->writeStartElement("xs:complexType");
        // Extending a simple type is how XML Schema adds attributes to typed text. Child elements
        // stay forbidden, even when the model is open.
        if (content == u"textOnly") {
            m_writer->writeStartElement("xs:simpleContent");
            m_writer->writeStartElement("xs:extension");
            m_writer->writeAttribute("base", typeName(type));
            writeAttributes(elementType, attributes, open);
            m_writer->writeEndElement();
            m_writer->writeEndElement();
        } else {
            // Written before any child element, as the writer can add attributes only while the
            // start tag is still open.
            if (content == u"mixed")
                m_writer->writeAttribute("mixed", "true");
            // A complex type without a content model allows neither text nor elements, which is
            // what "empty" needs. The attributes come last, in the order XML Schema prescribes.
            if (content != u"empty")
                writeContentModel(elementType, content == u"mixed", open);
            writeAttributes(elementType, attributes, open);
        }
        m_writer->writeEndElement();
        m_writer->writeEndElement();
    }

    static bool hasParticles(const xmlNode *parent)
    {
        return !xdrChildren(parent, "element").isEmpty() || !xdrChildren(parent, "group").isEmpty();
    }

    // Open content lets an element hold content its declaration does not name. XML Schema 1.0
    // cannot interleave a wildcard with declared particles of the same namespace without an
    // ambiguous content model, so the translation accepts extra elements of other namespaces
    // (anywhere in "many" groups, after the declared content otherwise), skipped unchecked,
    // and any extra attribute. Elements of no namespace are of another namespace than a
    // schema's that has one (an XDR cannot declare them there).
    void writeContentModel(const xmlNode *elementType, bool mixed, bool open)
    {
        // Mixed content overrides the order attribute: declared elements may then occur in any
        // order and number. Otherwise a missing order means a sequence.
        QString order = attribute(elementType, "order");
        if (mixed || order.isEmpty())
            order = mixed ? QStringLiteral("many") : QStringLiteral("seq");
        const bool particles = hasParticles(elementType);
        // The group is already a repeated choice, so its wildcards become further alternatives
        // inside it. A closed type that declares nothing gets no group at all.
        if (order == u"many") {
            if (particles || open)
                writeGroup(elementType, order, QString(), QString(), mixed, open);
            return;
        }
        // A complex type takes a single top-level group, so the declared group and the wildcards
        // after it need a common sequence. Order "one" over a and b, when open, becomes a sequence
        // of the choice between a and b followed by the wildcards.
        if (open)
            m_writer->writeStartElement("xs:sequence");
        if (particles)
            writeGroup(elementType, order, QString(), QString(), false, false);
        if (open) {
            writeWildcards(false);
            m_writer->writeEndElement();
        }
    }

    // Calls itself for nested groups, which get no wildcards of their own. A "many" group drops
    // its own limits, because zero to unbounded already covers them. ignoreOccurs leaves out the
    // limits of element references at any depth, while a nested "seq" or "one" group still writes
    // its own.
    void writeGroup(const xmlNode *group, const QString &order, const QString &minOccurs, const QString &maxOccurs,
                    bool ignoreOccurs, bool withWildcard)
    {
        if (order == u"many") {
            m_writer->writeStartElement("xs:choice");
            m_writer->writeAttribute("minOccurs", "0");
            m_writer->writeAttribute("maxOccurs", "unbounded");
        } else {
            // Any order other than "many" and "one" is written as a sequence.
            m_writer->writeStartElement(order == u"one" ? "xs:choice" : "xs:sequence");
            writeOccurs(minOccurs, maxOccurs);
        }
        for (const xmlNode *child = group->children; child; child = child->next) {
            if (isXdr(child, "element")) {
                m_writer->writeEmptyElement("xs:element");
                m_writer->writeAttribute("ref", elementReference(child));
                if (!ignoreOccurs)
                    writeOccurs(attribute(child, "minOccurs"), attribute(child, "maxOccurs"));
            } else if (isXdr(child, "group")) {
                const QString childOrder = attribute(child, "order");
                // A nested group without an order is a sequence, even inside a "many" group; it
                // does not inherit the outer order.
                writeGroup(child, childOrder.isEmpty() ? QStringLiteral("seq") : childOrder,
                           attribute(child, "minOccurs"), attribute(child, "maxOccurs"), ignoreOccurs, false);
            }
        }
        if (withWildcard)
            writeWildcards(true);
        m_writer->writeEndElement();
    }

    void writeOccurs(const QString &minOccurs, const QString &maxOccurs)
    {
        // Both limits default to 1 in XML Schema, so a missing value or "1" is left out. "0" and
        // "*" give minOccurs="0" and maxOccurs="unbounded"; other values are copied as they stand.
        if (!minOccurs.isEmpty() && minOccurs != u"1")
            m_writer->writeAttribute("minOccurs", minOccurs);
        if (maxOccurs == u"*")
            m_writer->writeAttribute("maxOccurs", "unbounded");
        else if (!maxOccurs.isEmpty() && maxOccurs != u"1")
            m_writer->writeAttribute("maxOccurs", maxOccurs);
    }

    void writeWildcards(bool inRepeatedChoice)
    {
        // Without a target namespace, "##other" covers the elements of any namespace, so one
        // wildcard is enough. With a target namespace it leaves out elements of no namespace,
        // which is why "##local" is added below.
        if (m_current.isEmpty()) {
            writeWildcard("##other");
            return;
        }
        // Two wildcards in a row would force all elements of other namespaces ahead of those of
        // none. The repeated choice lets them mix; inside a "many" group the surrounding choice
        // already does this.
        if (!inRepeatedChoice) {
            m_writer->writeStartElement("xs:choice");
            m_writer->writeAttribute("minOccurs", "0");
            m_writer->writeAttribute("maxOccurs", "unbounded");
        }
        writeWildcard("##other");
        writeWildcard("##local");
        if (!inRepeatedChoice)
            m_writer->writeEndElement();
    }

    void writeWildcard(const char *namespaces)
    {
        m_writer->writeEmptyElement("xs:any");
        m_writer->writeAttribute("namespace", namespaces);
        // With "skip" the matched elements need no declaration in any schema.
        m_writer->writeAttribute("processContents", "skip");
        m_writer->writeAttribute("minOccurs", "0");
        m_writer->writeAttribute("maxOccurs", "unbounded");
    }

    const xmlNode *attributeType(const xmlNode *elementType, const QString &name) const
    {
        // A declaration inside the element type hides a global one of the same name. Names are
        // compared as written, prefix included, so the use and the declaration must spell the
        // prefix alike.
        for (const xmlNode *local : xdrChildren(elementType, "AttributeType"))
            if (attribute(local, "name") == name)
                return local;
        const xmlNode *global = m_globalAttributes.value(name);
        if (!global)
            fail(E_FAIL, QStringLiteral("The attribute type \"%1\" is not declared.").arg(name));
        return global;
    }

    void writeAttributes(const xmlNode *elementType, const QList<const xmlNode *> &attributes, bool open)
    {
        for (const xmlNode *use : attributes) {
            const QString name = attribute(use, "type");
            const QualifiedName qualifiedName = resolve(use, name, QString());
            if (qualifiedName.namespaceURI == xsiNamespace)
                continue;
            const xmlNode *declaration = attributeType(elementType, name);
            // The use overrides the declaration when it has the attribute at all, even an empty
            // one; that is why presence is tested and not the value. An AttributeType with
            // required="yes" used with required="no" becomes optional.
            const QString required =
                xmlHasProp(use, BAD_CAST "required") ? attribute(use, "required") : attribute(declaration, "required");
            const QString defaultValue =
                xmlHasProp(use, BAD_CAST "default") ? attribute(use, "default") : attribute(declaration, "default");
            m_writer->writeEmptyElement("xs:attribute");
            // An attribute of a namespace is declared in that namespace's schema.
            if (qualifiedName.namespaceURI.isEmpty()) {
                m_writer->writeAttribute("name", name);
                m_writer->writeAttribute("type", typeName(dataTypeOf(declaration)));
            } else {
                // A reference takes its type from the global declaration, and XML Schema does not
                // allow a type beside "ref".
                m_writer->writeAttribute("ref", qualified(qualifiedName.namespaceURI, qualifiedName.localName));
            }
            // A required attribute is always given, so its default never applies.
            if (required == u"yes")
                m_writer->writeAttribute("use", "required");
            else if (!defaultValue.isNull())
                m_writer->writeAttribute("default", defaultValue);
        }
        // The attribute wildcard has to follow the declared attributes.
        if (open) {
            m_writer->writeEmptyElement("xs:anyAttribute");
            m_writer->writeAttribute("namespace", "##any");
            m_writer->writeAttribute("processContents", "skip");
        }
    }

    const xmlNode *m_schema;
    QString m_targetNamespace;
    QHash<QString, const xmlNode *> m_globalAttributes;
    QStringList m_namespaces; // the key's first
    // Prefix by namespace URI, with no entry for the empty one.
    QHash<QString, QString> m_prefixes;
    QHash<QString, QList<const xmlNode *>> m_elementTypes;
    // Keys made by keyOf for the element types of the whole XDR, whatever their namespace.
    QSet<QString> m_declared;
    // By namespace, each attribute's local name with the AttributeType that describes it, in order
    // of first use.
    QHash<QString, QList<std::pair<QString, const xmlNode *>>> m_namespaceAttributes;
    // The schema being written.
    QXmlStreamWriter *m_writer = nullptr;
    QString m_current;
    // The values of each enumeration met so far in the schema being written; the position gives
    // the type its name.
    QList<QStringList> m_enumerations;
};

// Gives null for text that is not well-formed. Network access is off and libxml2 prints nothing,
// so the callers decide what a failure means.
std::unique_ptr<xmlDoc, XmlDocFree> parseSchema(const QByteArray &image)
{
    return std::unique_ptr<xmlDoc, XmlDocFree>(
        xmlReadMemory(image.constData(), static_cast<int>(image.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

} // namespace

bool isXdrSchema(const QByteArray &image)
{
    const auto doc = parseSchema(image);
    // Text that does not parse is simply not an XDR schema; nothing is raised.
    return doc && isXdr(xmlDocGetRootElement(doc.get()), "Schema");
}

QList<SchemaSource> xdrToXsd(const QByteArray &xdr, const QString &targetNamespace)
{
    const auto doc = parseSchema(xdr);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // The root is null when parsing failed, so unreadable text and a foreign document raise the
    // same error.
    if (!isXdr(root, "Schema"))
        fail(E_FAIL, QStringLiteral("The document is not an XDR schema."));
    // The tree lives until the translation is done, and the sources returned hold written text and
    // no pointers into it.
    return Translator(root, targetNamespace).translate();
}

} // namespace dom::detail
