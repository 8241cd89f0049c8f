/*
 * Builds the elements of an XDR schema from constant tables, one for each element kind, which
 * Build in CXMLNameUtil.cpp reads. A table's attribute order is the contract with its builder:
 * values are matched by position, so both must change together. No attribute here is marked
 * OnlyIfNotEmpty or TypeName, so values are written as passed, empty ones included.
 */
#include "xmlutil/dom/CXMLNameUtil.h"

#include "xmlutil/dom/ElementKind.h"

// XDR elements carry fixed, unprefixed names and never look at the document element.
namespace {

using elementkind::ElementKind;
using enum elementkind::Naming;

// The third value declares the dt prefix that the dt:type attribute of a datatype element relies
// on.
constexpr ElementKind Schema{"Schema", Fixed, {{{"name"}, {"xmlns"}, {"xmlns:dt"}}}};
constexpr ElementKind ElementType{"ElementType", Fixed, {{{"name"}, {"content"}, {"model"}}}};
// The type is the name of an ElementType and gets no prefix, unlike the type of an XSD element.
constexpr ElementKind Element{"element", Fixed, {{{"type"}, {"minOccurs"}, {"maxOccurs"}}}};
constexpr ElementKind AttributeType{"AttributeType", Fixed, {{{"name"}}}};
constexpr ElementKind Attribute{"attribute", Fixed, {{{"type"}}}};
constexpr ElementKind Datatype{"datatype", Fixed, {{{"dt:type"}}}};
constexpr ElementKind Description{"description", Fixed};
// These constants share names such as Group and Element with the XSD and XSLT tables; the unnamed
// namespace keeps each set private to its own source file.
constexpr ElementKind Group{"group", Fixed, {{{"minOccurs"}, {"maxOccurs"}, {"order"}}}};

} // namespace

dom::ElementPtr CXMLNameUtil::CreateXDRSchema(const dom::DocumentPtr &doc, const QString &name,
                                              const QString &defaultNamespace, const QString &dataTypeNamespace)
{
    return Build(doc, Schema, {name, defaultNamespace, dataTypeNamespace});
}

dom::ElementPtr CXMLNameUtil::CreateXDRElementType(const dom::DocumentPtr &doc, const QString &name,
                                                   const QString &content, const QString &model)
{
    return Build(doc, ElementType, {name, content, model});
}

dom::ElementPtr CXMLNameUtil::CreateXDRelement(const dom::DocumentPtr &doc, const QString &type,
                                               const QString &minOccurs, const QString &maxOccurs)
{
    return Build(doc, Element, {type, minOccurs, maxOccurs});
}

dom::ElementPtr CXMLNameUtil::CreateXDRAttributeType(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, AttributeType, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXDRattribute(const dom::DocumentPtr &doc, const QString &type)
{
    return Build(doc, Attribute, {type});
}

dom::ElementPtr CXMLNameUtil::CreateXDRdatatype(const dom::DocumentPtr &doc, const QString &dataType)
{
    return Build(doc, Datatype, {dataType});
}

dom::ElementPtr CXMLNameUtil::CreateXDRdescription(const dom::DocumentPtr &doc)
{
    return Build(doc, Description);
}

dom::ElementPtr CXMLNameUtil::CreateXDRgroup(const dom::DocumentPtr &doc, const QString &minOccurs,
                                             const QString &maxOccurs, const QString &order)
{
    return Build(doc, Group, {minOccurs, maxOccurs, order});
}
