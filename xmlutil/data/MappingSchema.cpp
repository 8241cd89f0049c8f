/*
 * Reads an annotated XML Schema into a graph of MappedElement objects that tells which table an
 * element fills and which columns its attributes and simple children go to. The constructor works
 * in a fixed order: relationships, then top-level declarations and types by name, then the graph,
 * started from the global elements. elementOf calls readContent, which comes back to elementOf
 * through addChildDeclaration, so nested declarations are followed down and shared ones are read
 * once. Errors go to db::fail, and the code after such a call counts on it not returning.
 */
#include "xmlutil/data/MappingSchema.h"

#include "platform/db/Failure.h"

namespace {

const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Compares namespace and local name, so the prefix a schema chooses for XML Schema does not
// matter. A null node gives false, which lets the constructor pass documentElement without a test.
bool isXsd(const dom::NodePtr &node, const char *localName)
{
    return node && node->nodeType() == dom::NODE_ELEMENT && node->namespaceURI() == xsdNamespace
           && node->baseName() == QLatin1String(localName);
}

QString localPart(const QString &qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

QString prefixPart(const QString &qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : qualifiedName.left(colon);
}

// The namespace a prefix stands for at a node, looking up through its ancestors.
QString namespaceOfPrefix(const dom::NodePtr &node, const QString &prefix)
{
    // A default namespace is declared as plain xmlns, hence the separate name for an empty prefix.
    const QString attribute = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    for (dom::ElementPtr element(node); element; element = dom::ElementPtr(element->parentNode())) {
        // The nearest declaration wins. Testing for the attribute node and not for its text lets
        // an empty xmlns, which cancels the default namespace, end the search as well.
        if (element->getAttributeNode(attribute))
            return element->getAttribute(attribute);
    }
    return {};
}

// Accepts the two true spellings of xsd:boolean; other text, such as TRUE, counts as false.
bool isTrue(const QString &value)
{
    return value == QLatin1String("1") || value == QLatin1String("true");
}

// The mapping annotations of a declaration, checked against what the loader supports.
QHash<QString, QString> annotationsOf(const dom::ElementPtr &declaration)
{
    static const QStringList supported{QStringLiteral("relation"),     QStringLiteral("field"),
                                       QStringLiteral("relationship"), QStringLiteral("key-fields"),
                                       QStringLiteral("is-constant"),  QStringLiteral("mapped"),
                                       QStringLiteral("datatype")};
    QHash<QString, QString> annotations;
    const dom::NamedNodeMapPtr attributes = declaration->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const dom::AttributePtr attribute(attributes->item(i));
        // Plain schema attributes such as name and type are skipped here, so they never reach the
        // check for supported annotations.
        if (attribute->isNamespaceDeclaration() || attribute->namespaceURI() != MappingSchema::mappingNamespace)
            continue;
        // Stored by local name, so lookups work with whatever prefix the schema binds to the
        // mapping namespace.
        const QString name = attribute->baseName();
        if (!supported.contains(name))
            db::fail(QStringLiteral("The mapping annotation '%1' is not supported by the bulk loader")
                         .arg(attribute->name()));
        annotations.insert(name, attribute->value());
    }
    return annotations;
}

// Repeated blanks do no harm: "A  B" with two spaces still gives the two names A and B.
QStringList keyList(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const QString MappingSchema::mappingNamespace = QStringLiteral("urn:schemas-microsoft-com:mapping-schema");

MappingSchema::MappingSchema(const QString &path)
{
    const dom::DocumentPtr doc = dom::Document::create();
    doc->setValidateOnParse(false);
    doc->setResolveExternals(false);
    if (!doc->load(path)) {
        const dom::ParseError error = doc->parseError();
        db::fail(QStringLiteral("The mapping schema '%1' cannot be read (line %2): %3")
                     .arg(path)
                     .arg(error.line)
                     .arg(error.reason.trimmed()));
    }
    const dom::ElementPtr schema = doc->documentElement();
    if (!isXsd(schema, "schema"))
        db::fail(QStringLiteral("'%1' is not an XML Schema").arg(path));
    m_keepAlive = doc;
    // Must come before any element is read: relationshipOf looks names up in m_relationships, and
    // MappedChild keeps pointers into that hash, which a later insert could invalidate.
    readRelationships(doc);
    // Collects the top-level names before following any of them, because a ref or type may point
    // to a declaration further down.
    for (dom::NodePtr child = schema->firstChild(); child; child = child->nextSibling()) {
        const dom::ElementPtr element(child);
        if (isXsd(child, "element"))
            m_globalDeclarations.insert(element->getAttribute(QStringLiteral("name")), element);
        else if (isXsd(child, "complexType"))
            m_complexTypes.insert(element->getAttribute(QStringLiteral("name")), element);
        else if (isXsd(child, "simpleType"))
            m_simpleTypes.insert(element->getAttribute(QStringLiteral("name")), element);
    }
    // elementOf gives null for an element marked mapped="false", so globalElement has no entry for
    // it. The hash is walked in no fixed order, so callers of elements() must not count on one.
    for (auto it = m_globalDeclarations.cbegin(); it != m_globalDeclarations.cend(); ++it) {
        if (MappedElement *element = elementOf(it.value()))
            m_global.insert(it.key(), element);
    }
}

void MappingSchema::readRelationships(const dom::DocumentPtr &doc)
{
    // Searches the whole document because relationships sit inside annotations, not directly under
    // the schema element.
    const dom::NodeListPtr all = doc->getElementsByTagName(QStringLiteral("*"));
    for (long i = 0; i < all->length(); ++i) {
        const dom::ElementPtr element(all->item(i));
        if (element->namespaceURI() != mappingNamespace)
            continue;
        if (element->baseName() != QLatin1String("relationship"))
            db::fail(QStringLiteral("The mapping element '%1' is not supported by the bulk loader")
                         .arg(element->nodeName()));
        MappedRelationship relationship;
        relationship.name = element->getAttribute(QStringLiteral("name"));
        relationship.parent = element->getAttribute(QStringLiteral("parent"));
        relationship.parentKeys = keyList(element->getAttribute(QStringLiteral("parent-key")));
        relationship.child = element->getAttribute(QStringLiteral("child"));
        relationship.childKeys = keyList(element->getAttribute(QStringLiteral("child-key")));
        // A parent-key of "A B" with a child-key of "X" gives 2 names against 1 and is refused.
        // Two empty lists have equal sizes, so emptiness needs its own test.
        if (relationship.name.isEmpty() || relationship.parentKeys.isEmpty()
            || relationship.parentKeys.size() != relationship.childKeys.size())
            db::fail(QStringLiteral("The relationship '%1' needs a name and as many parent keys as child keys")
                         .arg(relationship.name));
        // A later relationship of the same name replaces the earlier one.
        m_relationships.insert(relationship.name, relationship);
    }
}

// Null means that the declaration names no relationship, which is allowed; a name without a
// definition is an error. The pointer leads into m_relationships and must not outlive this object.
const MappedRelationship *MappingSchema::relationshipOf(const dom::ElementPtr &declaration) const
{
    const QString names = annotationsOf(declaration).value(QStringLiteral("relationship"));
    const QStringList chain = keyList(names);
    if (chain.isEmpty())
        return nullptr;
    if (chain.size() > 1)
        db::fail(QStringLiteral("Chains of relationships ('%1') are not supported by the bulk loader").arg(names));
    const auto it = m_relationships.constFind(chain.front());
    if (it == m_relationships.constEnd())
        db::fail(QStringLiteral("The relationship '%1' is not defined in the mapping schema").arg(chain.front()));
    return &it.value();
}

// Follows a declaration to its type step by step. For type="Code", where Code is a simpleType
// restricting xs:string, the first call finds Code in m_simpleTypes and calls itself on that node;
// the node has no type attribute, so its restriction child supplies "string". Callers detect a
// complex type by complexType being set, so they must pass it in empty.
QString MappingSchema::simpleTypeOf(const dom::ElementPtr &declaration, dom::ElementPtr &complexType) const
{
    const QString type = declaration->getAttribute(QStringLiteral("type"));
    if (!type.isEmpty()) {
        // The prefix is resolved where it is used, so a type of the schema's own that shares a
        // local name with a built-in one is not mistaken for it.
        if (namespaceOfPrefix(declaration, prefixPart(type)) == xsdNamespace)
            return localPart(type);
        if (const dom::ElementPtr simple = m_simpleTypes.value(localPart(type)))
            return simpleTypeOf(simple, complexType);
        complexType = m_complexTypes.value(localPart(type));
        if (!complexType)
            db::fail(QStringLiteral("The type '%1' is not defined in the mapping schema").arg(type));
        return {};
    }
    for (dom::NodePtr child = declaration->firstChild(); child; child = child->nextSibling()) {
        if (isXsd(child, "complexType")) {
            complexType = dom::ElementPtr(child);
            return {};
        }
        if (isXsd(child, "simpleType") || isXsd(child, "restriction")) {
            const dom::ElementPtr inner(child);
            const QString base = inner->getAttribute(QStringLiteral("base"));
            if (!base.isEmpty())
                return localPart(base);
            // A simpleType has its base on the restriction inside it, so the search goes one level
            // down.
            return simpleTypeOf(inner, complexType);
        }
    }
    // A declaration with neither a type nor an inline definition is treated as text.
    return QStringLiteral("string");
}

MappedElement *MappingSchema::elementOf(const dom::ElementPtr &declaration)
{
    if (MappedElement *known = m_byDeclaration.value(declaration.get()))
        return known;
    const QHash<QString, QString> annotations = annotationsOf(declaration);
    if (annotations.value(QStringLiteral("mapped")) == QLatin1String("false"))
        return nullptr;
    dom::ElementPtr complexType;
    simpleTypeOf(declaration, complexType);
    // A deque keeps references to its items valid while more are added at the back. Reading the
    // content below does add more, and the hashes and children hold such pointers, so a QList or
    // vector would not do here.
    m_elements.emplace_back();
    MappedElement &element = m_elements.back();
    // Registered before the content is read, so a declaration that contains itself, such as a Part
    // with a ref to Part, finds this entry and does not recurse without end.
    m_byDeclaration.insert(declaration.get(), &element);
    m_declarations.append(declaration);
    element.name = declaration->getAttribute(QStringLiteral("name"));
    element.constant = isTrue(annotations.value(QStringLiteral("is-constant")));
    if (!element.constant)
        element.table = annotations.value(QStringLiteral("relation"), element.name);
    if (complexType)
        readContent(complexType, element);
    // An element that holds no values and names no table only wraps others.
    if (element.columns.isEmpty() && !annotations.contains(QStringLiteral("relation"))) {
        // This can be decided only after readContent has filled the columns.
        element.constant = true;
        element.table.clear();
    }
    return &element;
}

void MappingSchema::readContent(const dom::ElementPtr &complexType, MappedElement &element)
{
    for (dom::NodePtr child = complexType->firstChild(); child; child = child->nextSibling()) {
        if (isXsd(child, "attribute"))
            addAttribute(dom::ElementPtr(child), element);
        else if (isXsd(child, "sequence") || isXsd(child, "all") || isXsd(child, "choice"))
            readParticles(dom::ElementPtr(child), element);
        else if (isXsd(child, "simpleContent") || isXsd(child, "complexContent") || isXsd(child, "group")
                 || isXsd(child, "attributeGroup"))
            db::fail(QStringLiteral("'%1' in the mapping schema is not supported by the bulk loader")
                         .arg(child->nodeName()));
    }
}

// Nested groups are flattened: a sequence of a and a choice of b and c adds a, b and c to the same
// element, in that order.
void MappingSchema::readParticles(const dom::ElementPtr &group, MappedElement &element)
{
    for (dom::NodePtr child = group->firstChild(); child; child = child->nextSibling()) {
        if (isXsd(child, "element"))
            addChildDeclaration(dom::ElementPtr(child), element);
        else if (isXsd(child, "sequence") || isXsd(child, "all") || isXsd(child, "choice"))
            readParticles(dom::ElementPtr(child), element);
    }
}

void MappingSchema::addChildDeclaration(const dom::ElementPtr &local, MappedElement &element)
{
    dom::ElementPtr declaration = local;
    const QString ref = local->getAttribute(QStringLiteral("ref"));
    if (!ref.isEmpty()) {
        // A ref has no name or type of its own, so these come from the global declaration it
        // points to.
        declaration = m_globalDeclarations.value(localPart(ref));
        if (!declaration)
            db::fail(QStringLiteral("The element '%1' is not declared in the mapping schema").arg(ref));
    }
    const QHash<QString, QString> annotations = annotationsOf(declaration);
    if (annotations.value(QStringLiteral("mapped")) == QLatin1String("false"))
        return;
    dom::ElementPtr complexType;
    const QString simpleType = simpleTypeOf(declaration, complexType);
    const QString name = declaration->getAttribute(QStringLiteral("name"));
    // Without a complex type the child holds just a value, so it becomes a column of the enclosing
    // element and gets no MappedElement here.
    if (!complexType) {
        element.columns.append({name, false, annotations.value(QStringLiteral("field"), name), simpleType,
                                annotations.value(QStringLiteral("datatype")), false});
        return;
    }
    // A relationship on the ref itself goes first and that of the global declaration is the
    // fallback, so one shared element can be tied to different parents in different ways.
    const MappedRelationship *relationship = relationshipOf(local);
    if (!relationship && local != declaration)
        relationship = relationshipOf(declaration);
    if (const MappedElement *child = elementOf(declaration)) {
        // Has to be tested before the insert below. A repeated name keeps its first place in
        // childOrder, while the later declaration replaces the earlier child.
        if (!element.children.contains(name))
            element.childOrder.append(name);
        element.children.insert(name, {child, relationship});
    }
}

void MappingSchema::addAttribute(const dom::ElementPtr &declaration, MappedElement &element)
{
    const QHash<QString, QString> annotations = annotationsOf(declaration);
    if (annotations.value(QStringLiteral("mapped")) == QLatin1String("false"))
        return;
    const QString name = declaration->getAttribute(QStringLiteral("name"));
    dom::ElementPtr complexType;
    const QString type = simpleTypeOf(declaration, complexType);
    // Only an attribute can become an id column; addChildDeclaration passes false for simple child
    // elements.
    element.columns.append({name, true, annotations.value(QStringLiteral("field"), name), type,
                            annotations.value(QStringLiteral("datatype")), type == QLatin1String("ID")});
}

// The pointers lead into m_elements, so they are valid only while this schema object lives.
QList<const MappedElement *> MappingSchema::elements() const
{
    QList<const MappedElement *> all;
    for (const MappedElement &element : m_elements)
        all.append(&element);
    return all;
}
