#include "platform/dom/NamespaceScope.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/HResult.h"
#include "platform/dom/NamedNodeMap.h"

namespace dom {

namespace {

const QString XmlPrefix = QStringLiteral("xml");
const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

QString prefixOf(const QString &qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? QString() : qualifiedName.left(colon);
}

bool isDeclarationName(const QString &name)
{
    return name == u"xmlns" || name.startsWith(u"xmlns:");
}

// What the element's own declaration attributes bind the prefix to.
std::optional<QString> declaredOn(const ElementPtr &element, const QString &prefix)
{
    const QString name = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    if (const AttributePtr declaration = element->getAttributeNode(name))
        return declaration->nodeValue();
    return std::nullopt;
}

// What the names of the element's attributes bind the prefix to: an attribute in a namespace
// is declared where it stands when the document is written.
std::optional<QString> boundByAttributes(const ElementPtr &element, const QString &prefix)
{
    if (prefix.isEmpty())
        return std::nullopt;
    const NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const NodePtr attribute = attributes->item(i);
        if (attribute->prefix() == prefix && !attribute->namespaceURI().isEmpty())
            return attribute->namespaceURI();
    }
    return std::nullopt;
}

// What the element's own name binds the prefix to. An unprefixed element is in the default
// namespace at its place, whatever that is; a prefix kept without a namespace binds nothing.
std::optional<QString> boundByName(const ElementPtr &element, const QString &prefix)
{
    if (element->prefix() != prefix || (!prefix.isEmpty() && element->namespaceURI().isEmpty()))
        return std::nullopt;
    return element->namespaceURI();
}

std::optional<QString> boundAt(const ElementPtr &element, const QString &prefix)
{
    if (std::optional<QString> declared = declaredOn(element, prefix))
        return declared;
    if (std::optional<QString> named = boundByName(element, prefix))
        return named;
    return boundByAttributes(element, prefix);
}

[[noreturn]] void refuseUnbound(const QString &prefix)
{
    throw ComError(E_INVALIDARG, QStringLiteral("dom"),
                   QStringLiteral("The prefix \"%1\" is not declared here. Declare it first (xmlns:%1=\"...\") "
                                  "on this element or on one that contains it.")
                       .arg(prefix));
}

// A prefixed name needs a namespace; "xmlns:p" with an empty value binds none.
QString requireBound(const std::optional<QString> &uri, const QString &prefix)
{
    if (!uri || (!prefix.isEmpty() && uri->isEmpty()))
        refuseUnbound(prefix);
    return *uri;
}

DocumentPtr documentOf(const NodePtr &node)
{
    return node->nodeType() == NODE_DOCUMENT ? DocumentPtr(node) : node->ownerDocument();
}

} // namespace

std::optional<QString> namespaceInScope(const NodePtr &node, const QString &prefix)
{
    if (prefix == XmlPrefix)
        return XmlNamespace;
    for (NodePtr at = node; at; at = at->parentNode()) {
        if (const ElementPtr element{at}) {
            if (std::optional<QString> uri = boundAt(element, prefix))
                return uri;
        }
    }
    return prefix.isEmpty() ? std::optional<QString>(QString()) : std::nullopt;
}

QString elementNamespaceAt(const NodePtr &parent, const QString &qualifiedName, const ElementPtr &declarations)
{
    const QString prefix = prefixOf(qualifiedName);
    std::optional<QString> uri;
    if (declarations && prefix != XmlPrefix) {
        uri = declaredOn(declarations, prefix);
        // The element's attributes go with it; its name is the one being replaced, and an
        // unprefixed new name takes the default namespace of its place.
        if (!uri && !prefix.isEmpty())
            uri = boundByAttributes(declarations, prefix);
        if (!uri && !prefix.isEmpty())
            uri = boundByName(declarations, prefix);
    }
    if (!uri)
        uri = namespaceInScope(parent, prefix);
    return requireBound(uri, prefix);
}

ElementPtr createElementAt(const NodePtr &parent, const QString &qualifiedName, const ElementPtr &declarations)
{
    const QString uri = elementNamespaceAt(parent, qualifiedName, declarations);
    const DocumentPtr document = parent ? documentOf(parent) : declarations->ownerDocument();
    return ElementPtr(document->createNode(NODE_ELEMENT, qualifiedName, uri));
}

AttributePtr createAttributeOn(const NodePtr &at, const QString &qualifiedName)
{
    const QString prefix = prefixOf(qualifiedName);
    const DocumentPtr document = documentOf(at);
    if (prefix.isEmpty() || isDeclarationName(qualifiedName))
        return document->createAttribute(qualifiedName);
    const QString uri = requireBound(namespaceInScope(at, prefix), prefix);
    return AttributePtr(document->createNode(NODE_ATTRIBUTE, qualifiedName, uri));
}

} // namespace dom
