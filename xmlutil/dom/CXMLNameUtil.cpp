/*
 * Turns an ElementKind table entry and a list of strings into one DOM element, and holds the
 * naming rules this depends on. Build picks the element name, plain or with the document element's
 * prefix, then walks attributes and values in step, leaving out empty optional values and
 * qualifying built-in type names. No state is kept between calls: the prefix is read from the
 * document each time, so the root must be in place before prefixed elements are built.
 */
#include "xmlutil/dom/CXMLNameUtil.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/ElementKind.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <algorithm>
#include <array>

namespace {

// clang-format off
constexpr std::array<const char *, 12> PrimitiveTypes{
    "string", "float", "decimal", "double", "boolean", "duration",
    "dateTime", "time", "date", "hexBinary", "base64Binary", "anyURI",
};
// clang-format on

// clang-format off
constexpr std::array<const char *, 25> DerivedTypes{
    "normalizedString", "token", "language", "IDREFS", "ENTITIES", "NMTOKEN", "NMTOKENS",
    "Name", "NCName", "ID", "IDREF", "ENTITY", "integer", "nonPositiveInteger",
    "negativeInteger", "long", "int", "short", "byte", "nonNegativeInteger",
    "unsignedLong", "unsignedInt", "unsignedShort", "unsignedByte", "positiveInteger",
};
// clang-format on

template <std::size_t N>
bool listed(const std::array<const char *, N> &names, const QString &name)
{
    // The whole name must match in exact case: "string" is found, "String" and "xsd:string" are
    // not.
    return std::ranges::any_of(names, [&](const char *listedName) { return name == QLatin1String(listedName); });
}

constexpr QLatin1String XmlSchemaInstanceNamespace("http://www.w3.org/2001/XMLSchema-instance");

} // namespace

long CXMLNameUtil::SetStringAttribute(const dom::ElementPtr &element, const QString &name, const QString &value)
{
    try {
        element->setAttribute(name, value);
        return S_OK;
    }
    // The macro leaves by throwing, so no return follows it, and callers can ignore the S_OK
    // result.
    LEXARA_CATCH_AND_RETHROW
}

bool CXMLNameUtil::IsXSDPrimitiveType(const QString &name)
{
    return listed(PrimitiveTypes, name);
}

bool CXMLNameUtil::IsXSDDerivedType(const QString &name)
{
    return listed(DerivedTypes, name);
}

int CXMLNameUtil::IsSchemaNode(const dom::NodePtr &node)
{
    return node->baseName() == QLatin1String("schema") ? 1 : 0;
}

QString CXMLNameUtil::getTypeNamespace()
{
    return QStringLiteral("hvx");
}

QString CXMLNameUtil::GetRootNS(const dom::DocumentPtr &doc)
{
    return doc->documentElement()->prefix();
}

QString CXMLNameUtil::GetElementNameWithRootNS(const dom::DocumentPtr &doc, const QString &localName)
{
    const QString prefix = GetRootNS(doc);
    // Without the test a root that has no prefix would give ":element", which is no valid
    // qualified name.
    return prefix.isEmpty() ? localName : prefix + u':' + localName;
}

QString CXMLNameUtil::AutoNameSpaceGenerator(const dom::DocumentPtr &doc, const QString &type, const QString &prefix)
{
    // The prefix is joined as it stands, so it must bring its own colon: "po:" and "Address" give
    // "po:Address".
    if (!prefix.isEmpty())
        return prefix + type;
    // Under an "xs:schema" root "int" becomes "xs:int"; under a bare "schema" it stays "int".
    if (IsXSDPrimitiveType(type) || IsXSDDerivedType(type))
        return GetElementNameWithRootNS(doc, type);
    return type;
}

// Under an "xsd:schema" root, the XSD element kind with the values "qty", "int", "0" and "" gives
// xsd:element with name="qty", type="xsd:int" and minOccurs="0", and no maxOccurs.
dom::ElementPtr CXMLNameUtil::Build(const dom::DocumentPtr &doc, const elementkind::ElementKind &kind,
                                    std::initializer_list<QString> values)
{
    using elementkind::Rule;
    Q_ASSERT(values.size() == std::size_t(kind.attributeCount()));
    const QString name = QLatin1String(kind.name);
    dom::ElementPtr element =
        doc->createElement(kind.naming == elementkind::Naming::RootPrefix ? GetElementNameWithRootNS(doc, name) : name);
    // The assertion is gone from release builds; taking the smaller count keeps the loop inside
    // both lists there.
    const int count = std::min(kind.attributeCount(), int(values.size()));
    const QString *value = values.begin();
    for (int i = 0; i < count; ++i, ++value) {
        const elementkind::Attribute &attribute = kind.attributes[i];
        // Skipping still advances the value pointer in the loop header, so later values stay
        // paired with their attributes.
        if (attribute.rule == Rule::OnlyIfNotEmpty && value->isEmpty())
            continue;
        const QString text = attribute.rule == Rule::TypeName ? AutoNameSpaceGenerator(doc, *value, QString()) : *value;
        SetStringAttribute(element, QLatin1String(attribute.name), text);
    }
    return element;
}

dom::ElementPtr CXMLNameUtil::CreateXMLRootWithNamespace(const dom::DocumentPtr &doc, const QString &rootName,
                                                         const QString &namespaceName, const QString &schemaLocation)
{
    if (!namespaceName.isEmpty()) {
        dom::ElementPtr root = doc->createElement(QStringLiteral("x:") + rootName);
        SetStringAttribute(root, QStringLiteral("xmlns:x"), namespaceName);
        return root;
    }
    dom::ElementPtr root = doc->createElement(rootName);
    SetStringAttribute(root, QStringLiteral("xmlns:xsi"), XmlSchemaInstanceNamespace);
    SetStringAttribute(root, QStringLiteral("xsi:noNamespaceSchemaLocation"), schemaLocation);
    return root;
}
