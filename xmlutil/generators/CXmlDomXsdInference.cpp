// A W3C XML Schema inferred from one instance: a complex type per element name that has child
// elements or attributes, declarations in sequences in order of first occurrence, simple content
// for text with attributes. One pass over the instance; what the run has built is found again
// through hash maps, never through queries on the output.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/GeneratorFrame.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QHash>
#include <QSet>

namespace {

const QString TypeSuffix = QStringLiteral("Type");
const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("type");
const QString MaxOccurs = QStringLiteral("maxOccurs");

bool isNamed(const dom::NodePtr &node, QLatin1StringView localName)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->baseName() == localName;
}

bool isNamespaceDeclaration(const dom::NodePtr &attribute)
{
    return attribute->prefix() == u"xmlns" || attribute->baseName() == u"xmlns";
}

// The local names of the element's attributes, namespace declarations left out.
QStringList attributeNames(const dom::ElementPtr &element)
{
    QStringList names;
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        if (!isNamespaceDeclaration(attribute))
            names << attribute->baseName();
    }
    return names;
}

// What a complex type holds, as the inference builds it.
struct TypeParts
{
    dom::ElementPtr sequence;
    QHash<QString, dom::ElementPtr> declarations; // in the sequence, by name
    dom::ElementPtr simpleContent;
    dom::ElementPtr extension;
};

class XsdInference
{
public:
    XsdInference(const dom::DocumentPtr &out, const QString &instancePrefix);

    // Describes one instance element under the schema element of its parent; returns the
    // complex type its children are described under (null when it has none).
    dom::ElementPtr describe(const dom::ElementPtr &element, const dom::ElementPtr &parent);

private:
    void index(const dom::ElementPtr &schema);
    void indexType(const dom::ElementPtr &type);
    dom::ElementPtr complexTypeFor(const QString &localName, const dom::ElementPtr &parent);
    QStringList dropSimpleContent(const dom::ElementPtr &type);
    void declare(const QString &localName, const QString &typeName, bool typeExisted, bool needsType,
                 const dom::ElementPtr &parent);
    void declareAttributes(const dom::ElementPtr &type, const QStringList &names, bool hasChildElement);
    void declareAttribute(const dom::ElementPtr &target, const QString &name);

    dom::DocumentPtr m_out;
    QString m_typePrefix; // qualifies references to the schema's own types
    QString m_stringType;
    QHash<QString, dom::ElementPtr> m_types; // by their name attribute
    QHash<const dom::Node *, TypeParts> m_parts;
    QHash<const dom::Node *, QSet<QString>> m_attributes; // per complex type or extension
};

XsdInference::XsdInference(const dom::DocumentPtr &out, const QString &instancePrefix) : m_out(out)
{
    const dom::ElementPtr schema = generators::required(out->documentElement());
    m_stringType = schema->prefix().isEmpty() ? QStringLiteral("string") : schema->prefix() + QStringLiteral(":string");
    // A type is referenced through the prefix that names the target namespace. Any other
    // prefix (one declared below the instance root, or one the schema keeps for itself)
    // would point outside the schema and stop it compiling.
    const QString targetNamespace = schema->getAttribute(QStringLiteral("targetNamespace"));
    if (!instancePrefix.isEmpty() && !targetNamespace.isNull()
        && schema->getAttribute(QStringLiteral("xmlns:") + instancePrefix) == targetNamespace)
        m_typePrefix = instancePrefix + QLatin1Char(':');
    index(schema);
}

void XsdInference::index(const dom::ElementPtr &schema)
{
    for (dom::NodePtr child = schema->firstChild(); child; child = child->nextSibling())
        if (isNamed(child, QLatin1StringView("complexType")))
            indexType(dom::ElementPtr(child));
}

void XsdInference::indexType(const dom::ElementPtr &type)
{
    const QString name = type->getAttribute(NameAttribute);
    if (m_types.contains(name))
        return;
    m_types.insert(name, type);
    TypeParts &parts = m_parts[type.get()];
    for (dom::NodePtr child = type->firstChild(); child; child = child->nextSibling()) {
        if (isNamed(child, QLatin1StringView("sequence"))) {
            parts.sequence = dom::ElementPtr(child);
            for (dom::NodePtr item = child->firstChild(); item; item = item->nextSibling())
                if (isNamed(item, QLatin1StringView("element")))
                    parts.declarations.insert(dom::ElementPtr(item)->getAttribute(NameAttribute),
                                              dom::ElementPtr(item));
        } else if (isNamed(child, QLatin1StringView("simpleContent"))) {
            parts.simpleContent = dom::ElementPtr(child);
            parts.extension = generators::firstChildElement(child);
        } else if (isNamed(child, QLatin1StringView("attribute"))) {
            m_attributes[type.get()].insert(dom::ElementPtr(child)->getAttribute(NameAttribute));
        }
    }
    if (parts.extension)
        for (dom::NodePtr child = parts.extension->firstChild(); child; child = child->nextSibling())
            if (isNamed(child, QLatin1StringView("attribute")))
                m_attributes[parts.extension.get()].insert(dom::ElementPtr(child)->getAttribute(NameAttribute));
}

dom::ElementPtr XsdInference::describe(const dom::ElementPtr &element, const dom::ElementPtr &parent)
{
    generators::required(parent);
    const QString localName = element->baseName();
    const bool hasChildElement = bool(generators::firstChildElement(element));
    const bool needsType = hasChildElement || element->attributes()->length() > 0;

    const bool typeExisted = m_types.contains(localName + TypeSuffix);
    dom::ElementPtr type;
    QStringList carried;
    if (needsType) {
        type = complexTypeFor(localName, parent);
        // Children end simple content; the attributes declared in it stay declared, so the
        // schema still accepts the earlier occurrences.
        if (hasChildElement)
            carried = dropSimpleContent(type);
    }
    declare(localName, needsType ? m_typePrefix + localName + TypeSuffix : QStringLiteral("string"), typeExisted,
            needsType, parent);
    if (type)
        declareAttributes(type, carried + attributeNames(element), hasChildElement);
    return type;
}

// The complex type of the name; a new one stands before the type of the parent, so the types of
// descendants precede those of their ancestors.
dom::ElementPtr XsdInference::complexTypeFor(const QString &localName, const dom::ElementPtr &parent)
{
    const QString name = localName + TypeSuffix;
    if (const dom::ElementPtr existing = m_types.value(name))
        return existing;
    const dom::ElementPtr type = CXMLNameUtil::CreateXSDcomplexType(m_out, localName);
    const dom::NodePtr holder = parent->parentNode();
    if (generators::required(holder)->nodeType() == dom::NODE_DOCUMENT)
        parent->appendChild(type);
    else
        holder->insertBefore(type, parent);
    m_types.insert(name, type);
    m_parts.insert(type.get(), TypeParts());
    return type;
}

// Removes the type's simple content and answers the attribute names declared in it.
QStringList XsdInference::dropSimpleContent(const dom::ElementPtr &type)
{
    TypeParts &parts = m_parts[type.get()];
    QStringList names;
    if (!parts.simpleContent)
        return names;
    if (parts.extension)
        for (dom::NodePtr child = parts.extension->firstChild(); child; child = child->nextSibling())
            if (isNamed(child, QLatin1StringView("attribute")))
                names << dom::ElementPtr(child)->getAttribute(NameAttribute);
    type->removeChild(parts.simpleContent);
    m_attributes.remove(parts.extension.get());
    parts.simpleContent = {};
    parts.extension = {};
    return names;
}

void XsdInference::declare(const QString &localName, const QString &typeName, bool typeExisted, bool needsType,
                           const dom::ElementPtr &parent)
{
    const bool underSchema = parent->parentNode()->nodeType() == dom::NODE_DOCUMENT;
    if (underSchema) {
        parent->appendChild(
            CXMLNameUtil::CreateXSDelement(m_out, localName, typeName, QString(), QString(), QString()));
        return;
    }
    TypeParts &parts = m_parts[parent.get()];
    if (const dom::ElementPtr declaration = parts.declarations.value(localName)) {
        const QString declared = declaration->getAttribute(TypeAttribute);
        if ((typeExisted || declared == m_stringType) && declaration->getAttribute(MaxOccurs).isNull())
            declaration->setAttribute(MaxOccurs, QStringLiteral("unbounded"));
        // First met as plain text, now with children or attributes: the type must allow both.
        if (needsType && declared == m_stringType)
            declaration->setAttribute(TypeAttribute, typeName);
        return;
    }
    const dom::ElementPtr declaration =
        CXMLNameUtil::CreateXSDelement(m_out, localName, typeName, QString(), QString(), QString());
    if (!parts.sequence) {
        parts.sequence = CXMLNameUtil::CreateXSDsequence(m_out);
        parent->insertBefore(parts.sequence, parent->firstChild());
    }
    parts.sequence->appendChild(declaration);
    parts.declarations.insert(localName, declaration);
}

// Text with attributes gets simple content on a string, which later occurrences of the kind
// add to; with children (or other content) the attributes go into the complex type itself,
// after its sequence.
void XsdInference::declareAttributes(const dom::ElementPtr &type, const QStringList &names, bool hasChildElement)
{
    if (names.isEmpty())
        return;
    TypeParts &parts = m_parts[type.get()];
    dom::ElementPtr target = parts.extension ? parts.extension : type;
    if (!parts.extension && !hasChildElement && !type->hasChildNodes()) {
        parts.simpleContent = CXMLNameUtil::CreateXSDsimpleContent(m_out);
        parts.extension = CXMLNameUtil::CreateXSDextension(m_out, QStringLiteral("string"));
        parts.simpleContent->appendChild(parts.extension);
        type->appendChild(parts.simpleContent);
        target = parts.extension;
    }
    for (const QString &name : names)
        declareAttribute(target, name);
}

void XsdInference::declareAttribute(const dom::ElementPtr &target, const QString &name)
{
    QSet<QString> &declared = m_attributes[target.get()];
    if (declared.contains(name))
        return;
    declared.insert(name);
    target->appendChild(CXMLNameUtil::CreateXSDattribute(m_out, name, QStringLiteral("string"), QString()));
}

} // namespace

long CXmlDom::GenerateXSDSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header)
{
    try {
        const dom::ElementPtr root = generators::required(source)->documentElement();
        if (!root)
            throw HVXException(QStringLiteral("Error: XML document does not have a root element."));
        // The walk needs the schema root that only a new output document gets.
        if (out)
            generators::throwMissing();
        dom::ElementPtr schema;
        CreateXSDDocumentRoot(out, root->baseName(), schema, header);
        AddNamespacesFromSourceToTarget(root, schema);
        GenerateXSDSchemaForElement(root, schema, out);
        // The root's declaration is global: occurrence bounds are not allowed on it.
        for (dom::NodePtr child = schema->firstChild(); child; child = child->nextSibling()) {
            if (isNamed(child, QLatin1StringView("element"))) {
                dom::ElementPtr(child)->removeAttribute(QStringLiteral("minOccurs"));
                dom::ElementPtr(child)->removeAttribute(MaxOccurs);
                break;
            }
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateXSDSchemaForElement(const dom::NodePtr &node, const dom::ElementPtr &parent,
                                          dom::DocumentPtr &out)
{
    try {
        const dom::ElementPtr element(generators::required(node));
        if (!element)
            return 0;
        const dom::ElementPtr instanceRoot = element->ownerDocument()->documentElement();
        XsdInference inference(generators::required(out), instanceRoot ? instanceRoot->prefix() : QString());
        generators::walkElements(
            element, generators::required(parent),
            [&](const dom::ElementPtr &at, const dom::ElementPtr &under) { return inference.describe(at, under); },
            [](const dom::ElementPtr &, const dom::ElementPtr &) {});
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
