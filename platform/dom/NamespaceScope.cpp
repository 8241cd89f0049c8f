#include "platform/dom/NamespaceScope.h"

#include "platform/dom/Internal.h"
#include "platform/dom/Node.h"

namespace dom {

using namespace detail;

namespace {

xmlNode *scopeElement(const Node &node)
{
    xmlNode *raw = node.rawNode();
    if (!raw)
        return nullptr;
    switch (raw->type) {
    case XML_ELEMENT_NODE: return raw;
    case XML_ATTRIBUTE_NODE: return raw->parent;
    case XML_DOCUMENT_NODE: return xmlDocGetRootElement(reinterpret_cast<xmlDoc *>(raw));
    default: return nullptr;
    }
}

} // namespace

QString namespaceInScope(const Node &node, const QString &prefix)
{
    xmlNode *element = scopeElement(node);
    if (!element)
        return prefix == u"xml" ? QString::fromUtf8(reinterpret_cast<const char *>(XML_XML_NAMESPACE)) : QString();
    const QByteArray utf8 = prefix.toUtf8();
    const xmlNs *bound = xmlSearchNs(element->doc, element, prefix.isEmpty() ? nullptr : xmlText(utf8));
    if (!bound)
        return QString();
    return bound->href ? toQString(bound->href) : QStringLiteral("");
}

} // namespace dom
