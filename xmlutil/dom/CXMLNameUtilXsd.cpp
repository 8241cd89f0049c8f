/*
 * Builds the elements of an XML Schema document. Apart from the schema root, each builder hands a
 * constant table and its values to Build, which matches them by position and names the element
 * with the prefix of the document element. The root is written by hand because its attributes
 * depend on the arguments. A caller therefore creates the schema element first, makes it the
 * document element, and then builds and inserts the rest.
 */
#include "xmlutil/dom/CXMLNameUtil.h"

#include "xmlutil/dom/ElementKind.h"

namespace {

using elementkind::ElementKind;
using enum elementkind::Naming;
using enum elementkind::Rule;

constexpr ElementKind All{"all", RootPrefix};
constexpr ElementKind Annotation{"annotation", RootPrefix};
// Empty occurrence limits are left out, which lets the schema default of 1 apply; an empty string
// would be no valid count. The namespace and processContents are written even when empty.
constexpr ElementKind Any{
    "any",
    RootPrefix,
    {{{"namespace"}, {"minOccurs", OnlyIfNotEmpty}, {"maxOccurs", OnlyIfNotEmpty}, {"processContents"}}}};
constexpr ElementKind AnyAttribute{"anyAttribute", RootPrefix, {{{"namespace"}, {"processContents"}}}};
constexpr ElementKind Appinfo{"appinfo", RootPrefix};
// TypeName qualifies a built-in name with the root's prefix: "date" becomes "xsd:date" under
// "xsd:schema". Other names pass unchanged, so a type of the schema's own must come with the
// prefix it needs.
constexpr ElementKind Attribute{"attribute", RootPrefix, {{{"name"}, {"type", TypeName}}}};
// Just a name is written, which is the form of a definition; a reference to an attribute group
// would need a ref attribute instead.
constexpr ElementKind AttributeGroup{"attributeGroup", RootPrefix, {{{"name"}}}};
// The occurrence limits of a choice are not covered here; a caller that needs them adds them with
// SetStringAttribute.
constexpr ElementKind Choice{"choice", RootPrefix};
constexpr ElementKind ComplexContent{"complexContent", RootPrefix};
constexpr ElementKind ComplexType{"complexType", RootPrefix, {{{"name"}}}};
constexpr ElementKind Documentation{"documentation", RootPrefix};
constexpr ElementKind Element{
    "element",
    RootPrefix,
    {{{"name"}, {"type", TypeName}, {"minOccurs", OnlyIfNotEmpty}, {"maxOccurs", OnlyIfNotEmpty}}}};
// The base follows the type rule, so "decimal" is enough for a built-in type.
constexpr ElementKind Extension{"extension", RootPrefix, {{{"base", TypeName}}}};
constexpr ElementKind Field{"field", RootPrefix, {{{"xpath"}}}};
constexpr ElementKind Group{"group", RootPrefix, {{{"name"}}}};
// The location of the imported schema is not among the attributes; a caller can add it with
// SetStringAttribute.
constexpr ElementKind Import{"import", RootPrefix, {{{"namespace"}}}};
constexpr ElementKind Include{"include", RootPrefix, {{{"schemaLocation"}}}};
constexpr ElementKind Key{"key", RootPrefix, {{{"name"}}}};
// Here refer is a qualified name in XML Schema, and it is stored as passed, with no prefix added.
constexpr ElementKind Keyref{"keyref", RootPrefix, {{{"name"}, {"refer"}}}};
// The item type does not follow the type rule: "int" stays "int", so the caller passes the name
// already qualified.
constexpr ElementKind List{"list", RootPrefix, {{{"itemType"}}}};
constexpr ElementKind Notation{"notation", RootPrefix, {{{"name"}, {"public"}, {"system"}}}};
constexpr ElementKind Redefine{"redefine", RootPrefix, {{{"schemaLocation"}}}};
// In contrast to Extension, the base is stored as passed, so the caller supplies the prefix of a
// built-in type.
constexpr ElementKind Restriction{"restriction", RootPrefix, {{{"base"}}}};
constexpr ElementKind Selector{"selector", RootPrefix, {{{"xpath"}}}};
constexpr ElementKind Sequence{"sequence", RootPrefix};
constexpr ElementKind SimpleContent{"simpleContent", RootPrefix};
constexpr ElementKind SimpleType{"simpleType", RootPrefix, {{{"name"}}}};
// The member types form one whitespace-separated string that is not split, so each name in it must
// already be qualified, as in "xsd:int xsd:date".
constexpr ElementKind Union{"union", RootPrefix, {{{"memberTypes"}}}};
constexpr ElementKind Unique{"unique", RootPrefix, {{{"name"}}}};

} // namespace

// For the name "Orders", the prefix "o" and a target namespace, the result carries
// targetNamespace="urn:Orders" and xmlns:o="urn:Orders".
dom::ElementPtr CXMLNameUtil::CreateXSDschema(const dom::DocumentPtr &doc, const QString &schemaName,
                                              const QString &prefix, bool withTargetNamespace,
                                              const QString &schemaNamespace)
{
    // The prefix is fixed here and bound by the xmlns:xsd attribute below; the two must change
    // together. Once this element is the root, the other builders pick the prefix up from it.
    dom::ElementPtr schema = doc->createElement(QStringLiteral("xsd:schema"));
    SetStringAttribute(schema, QStringLiteral("xmlns:xsd"), schemaNamespace);
    // Worked out before the test because the prefix declaration uses it too, even when no target
    // namespace is written.
    const QString targetNamespace = QStringLiteral("urn:") + schemaName;
    if (withTargetNamespace)
        SetStringAttribute(schema, QStringLiteral("targetNamespace"), targetNamespace);
    // An empty prefix would give the attribute name "xmlns:", which is not valid.
    if (!prefix.isEmpty())
        SetStringAttribute(schema, QStringLiteral("xmlns:") + prefix, targetNamespace);
    // Local elements then belong to the target namespace as well, so instance documents must
    // qualify them.
    SetStringAttribute(schema, QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
    return schema;
}

dom::ElementPtr CXMLNameUtil::CreateXSDall(const dom::DocumentPtr &doc)
{
    return Build(doc, All);
}

dom::ElementPtr CXMLNameUtil::CreateXSDannotation(const dom::DocumentPtr &doc)
{
    return Build(doc, Annotation);
}

dom::ElementPtr CXMLNameUtil::CreateXSDany(const dom::DocumentPtr &doc, const QString &namespaceName,
                                           const QString &minOccurs, const QString &maxOccurs,
                                           const QString &processContents)
{
    return Build(doc, Any, {namespaceName, minOccurs, maxOccurs, processContents});
}

dom::ElementPtr CXMLNameUtil::CreateXSDanyAttribute(const dom::DocumentPtr &doc, const QString &namespaceName,
                                                    const QString &processContents)
{
    return Build(doc, AnyAttribute, {namespaceName, processContents});
}

dom::ElementPtr CXMLNameUtil::CreateXSDappinfo(const dom::DocumentPtr &doc)
{
    return Build(doc, Appinfo);
}

// The unnamed last parameter is accepted and has no effect on the element.
dom::ElementPtr CXMLNameUtil::CreateXSDattribute(const dom::DocumentPtr &doc, const QString &name, const QString &type,
                                                 const QString &)
{
    return Build(doc, Attribute, {name, type});
}

dom::ElementPtr CXMLNameUtil::CreateXSDattributeGroup(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, AttributeGroup, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSDchoice(const dom::DocumentPtr &doc)
{
    return Build(doc, Choice);
}

dom::ElementPtr CXMLNameUtil::CreateXSDcomplexContent(const dom::DocumentPtr &doc)
{
    return Build(doc, ComplexContent);
}

dom::ElementPtr CXMLNameUtil::CreateXSDcomplexType(const dom::DocumentPtr &doc, const QString &name)
{
    // The suffix is added here alone: for "Address" the type is called "AddressType", and an
    // element that uses it must be given that full name.
    return Build(doc, ComplexType, {name + QStringLiteral("Type")});
}

dom::ElementPtr CXMLNameUtil::CreateXSDdocumentation(const dom::DocumentPtr &doc)
{
    return Build(doc, Documentation);
}

// The name and type are written even when empty, while empty occurrence limits are dropped. The
// unnamed last parameter has no effect.
dom::ElementPtr CXMLNameUtil::CreateXSDelement(const dom::DocumentPtr &doc, const QString &name, const QString &type,
                                               const QString &minOccurs, const QString &maxOccurs, const QString &)
{
    return Build(doc, Element, {name, type, minOccurs, maxOccurs});
}

dom::ElementPtr CXMLNameUtil::CreateXSDextension(const dom::DocumentPtr &doc, const QString &base)
{
    return Build(doc, Extension, {base});
}

dom::ElementPtr CXMLNameUtil::CreateXSDfield(const dom::DocumentPtr &doc, const QString &xpath)
{
    return Build(doc, Field, {xpath});
}

dom::ElementPtr CXMLNameUtil::CreateXSDgroup(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Group, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSDimport(const dom::DocumentPtr &doc, const QString &namespaceName)
{
    return Build(doc, Import, {namespaceName});
}

dom::ElementPtr CXMLNameUtil::CreateXSDinclude(const dom::DocumentPtr &doc, const QString &schemaLocation)
{
    return Build(doc, Include, {schemaLocation});
}

dom::ElementPtr CXMLNameUtil::CreateXSDkey(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Key, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSDkeyref(const dom::DocumentPtr &doc, const QString &name, const QString &refer)
{
    return Build(doc, Keyref, {name, refer});
}

dom::ElementPtr CXMLNameUtil::CreateXSDlist(const dom::DocumentPtr &doc, const QString &itemType)
{
    return Build(doc, List, {itemType});
}

dom::ElementPtr CXMLNameUtil::CreateXSDnotation(const dom::DocumentPtr &doc, const QString &name,
                                                const QString &publicId, const QString &systemId)
{
    return Build(doc, Notation, {name, publicId, systemId});
}

dom::ElementPtr CXMLNameUtil::CreateXSDredefine(const dom::DocumentPtr &doc, const QString &schemaLocation)
{
    return Build(doc, Redefine, {schemaLocation});
}

dom::ElementPtr CXMLNameUtil::CreateXSDrestriction(const dom::DocumentPtr &doc, const QString &base)
{
    return Build(doc, Restriction, {base});
}

dom::ElementPtr CXMLNameUtil::CreateXSDselector(const dom::DocumentPtr &doc, const QString &xpath)
{
    return Build(doc, Selector, {xpath});
}

dom::ElementPtr CXMLNameUtil::CreateXSDsequence(const dom::DocumentPtr &doc)
{
    return Build(doc, Sequence);
}

dom::ElementPtr CXMLNameUtil::CreateXSDsimpleContent(const dom::DocumentPtr &doc)
{
    return Build(doc, SimpleContent);
}

dom::ElementPtr CXMLNameUtil::CreateXSDsimpleType(const dom::DocumentPtr &doc, const QString &name)
{
    // The name is used as given, without the "Type" suffix that a complex type gets.
    return Build(doc, SimpleType, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSDunion(const dom::DocumentPtr &doc, const QString &memberTypes)
{
    return Build(doc, Union, {memberTypes});
}

dom::ElementPtr CXMLNameUtil::CreateXSDunique(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Unique, {name});
}
