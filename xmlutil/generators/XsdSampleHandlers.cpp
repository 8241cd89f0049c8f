#include "xmlutil/generators/XsdSampleHandlers.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/NamespaceCopy.h"

namespace {

const QString textPlaceholder = QStringLiteral("enter text here");

// The element's name is taken by one of the elements that hold it: expanding it again would
// not end on a recursive schema.
bool nameOnPath(const dom::ElementPtr &element)
{
    const QString name = element->baseName();
    for (dom::NodePtr up = element->parentNode(); up && up->nodeType() == dom::NODE_ELEMENT; up = up->parentNode()) {
        if (up->baseName() == name)
            return true;
    }
    return false;
}

} // namespace

QString XsdSampleHandlers::placeholder(const som::Type &type)
{
    if (type.kind != som::ItemKind::SimpleType)
        return CXmlDom::GetDefValueForXSDDataType(int(type.kind));
    QString joined;
    for (const som::Type *base : type.baseTypes)
        joined += placeholder(*base);
    return joined;
}

dom::ElementPtr XsdSampleHandlers::CreateXMLRootFromXSDElement(SchemaWalk &walk, const som::Element &element,
                                                               const dom::NodePtr &output)
{
    if (!element.type || element.type->kind != som::ItemKind::ComplexType)
        return {};
    const dom::DocumentPtr doc = HVXmlDom::GetOwnerDocument(output);
    walk.countElement();
    dom::ElementPtr made;
    if (const dom::ElementPtr root = doc->documentElement()) {
        made = doc->createElement(qualifiedName(doc, element));
        root->appendChild(made);
        ProcessXSDPrimitiveType(element.type, made);
    } else {
        made =
            CXMLNameUtil::CreateXMLRootWithNamespace(doc, element.name, m_context.targetNamespace, m_context.location);
        doc->appendChild(made);
    }
    copyNamespaceDeclarations(m_context.schemaRoot, made);
    ProcessXSDTypeForXML(walk, element, made);
    return made;
}

void XsdSampleHandlers::ProcessXSDElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &parent)
{
    const dom::DocumentPtr doc = parent->ownerDocument();
    if (!doc)
        return;
    walk.countElement();
    const dom::ElementPtr made = doc->createElement(qualifiedName(doc, element));
    parent->appendChild(made);
    ProcessXSDPrimitiveType(element.type, made);
    ProcessXSDTypeForXML(walk, element, made);
}

void XsdSampleHandlers::ProcessXSDTypeForXML(SchemaWalk &walk, const som::Element &element, const dom::ElementPtr &made)
{
    if (made && !nameOnPath(made))
        walk.expandElement(element, made);
}

void XsdSampleHandlers::ProcessXSDPrimitiveType(const som::Type *type, const dom::ElementPtr &element)
{
    if (type)
        element->appendChild(element->ownerDocument()->createTextNode(placeholder(*type)));
}

void XsdSampleHandlers::attribute(const som::Attribute &attribute, const dom::ElementPtr &target)
{
    if (!target || attribute.name.isEmpty())
        return;
    QString value = attribute.fixedValue;
    if (value.isEmpty())
        value = attribute.defaultValue;
    if (value.isEmpty() && attribute.type)
        value = placeholder(*attribute.type);
    HVXmlDom::SetStringAttribute(target, attribute.name, value, 0);
}

void XsdSampleHandlers::textOnly(const dom::ElementPtr &target)
{
    HVXmlDom::SetElementText(target, textPlaceholder);
}

// SetDefaultValue: an attribute keeps a value it has; an element's text is replaced.
void XsdSampleHandlers::dataType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName)
{
    if (!attributeName.isEmpty())
        HVXmlDom::SetStringAttribute(target, attributeName, placeholder(type), 0);
    else
        HVXmlDom::SetElementText(target, placeholder(type));
}

QString XsdSampleHandlers::qualifiedName(const dom::DocumentPtr &doc, const som::Element &element)
{
    const QString prefix = element.namespaceURI.isEmpty()
                               ? QString()
                               : HVXmlDom::GetPrefixFromNamespaceURI(doc->documentElement(), element.namespaceURI);
    return prefix.isEmpty() ? element.name : prefix + QLatin1Char(':') + element.name;
}
