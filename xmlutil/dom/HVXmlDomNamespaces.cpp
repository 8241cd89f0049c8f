/*
 * Recognises namespace declarations by the spelling of attribute names and values, and cuts out
 * their prefixes. Nothing is looked up in enclosing elements, and a prefix that is not found comes
 * back as a null string.
 */
#include "xmlutil/dom/HVXmlDom.h"

namespace {
const QString XmlnsPrefix = QStringLiteral("xmlns:");
const QString XmlSchemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
} // namespace

QString HVXmlDom::GetPrefixFromNamespaceURI(const dom::ElementPtr &element, const QString &namespaceURI)
{
    if (!element)
        return {};
    dom::NamedNodeMapPtr attributes;
    // This overload keeps the namespace declarations, which the "@*" selection would drop.
    getAllAttributes(element, attributes);
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const QString name = attribute->nodeName();
        // A default declaration has no prefix to give and is skipped, even when its value matches.
        // The first match in list order wins.
        if (attribute->nodeValue() == namespaceURI && name.startsWith(XmlnsPrefix))
            return name.mid(XmlnsPrefix.size());
    }
    return {};
}

bool HVXmlDom::IsNamespaceAttribute(const dom::AttributePtr &attribute)
{
    return attribute->name().startsWith(u"xmlns");
}

QString HVXmlDom::GetNamespaceAttributePrefix(const dom::AttributePtr &attribute)
{
    const QString name = attribute->name();
    const qsizetype colon = name.indexOf(u':');
    // In "xmlns:xs" the colon is at 5, which gives "xs"; plain "xmlns" has no colon and gives a
    // null string.
    return colon > 0 ? name.mid(colon + 1) : QString();
}

bool HVXmlDom::IsNamespaceWithPrefixAttribute(const dom::AttributePtr &attribute)
{
    return !GetNamespaceAttributePrefix(attribute).isEmpty();
}

bool HVXmlDom::IsAttributeTargetNamespace(const dom::AttributePtr &attribute, const dom::ElementPtr &element)
{
    if (!IsNamespaceAttribute(attribute))
        return false;
    if (attribute->name() == u"xmlns")
        return true;
    // For an element written as xs:schema, "xmlns:xs" matches its prefix and "xmlns:tns" does not.
    const QString declared = GetNamespaceAttributePrefix(attribute);
    return !declared.isEmpty() && declared == element->prefix();
}

bool HVXmlDom::IsAttributeXSDNamespace(const dom::AttributePtr &attribute)
{
    return attribute->value() == XmlSchemaNamespace;
}
