/*
 * Resolves the prefix of a name a client passes before the node is made. Where a prefix needs a
 * namespace, the node is created against a scope node: the document element, or the element itself
 * when it already binds the prefix. Names that need no lookup go straight to the plain DOM calls.
 * Apart from that, a client's node type argument is brought to its number.
 */
#include "automation/ScopedNames.h"

#include "automation/VariantIndex.h"
#include "platform/dom/NamespaceScope.h"

namespace {

QString prefixOf(const QString &name)
{
    return name.contains(u':') ? name.section(u':', 0, 0) : QString();
}

// Where the name of a node not placed yet is read: the document element, below which a new
// node most likely goes; the document itself when it has none (only "xml" is bound there).
dom::NodePtr documentScope(const dom::DocumentPtr &dom)
{
    const dom::ElementPtr root = dom->documentElement();
    return root ? dom::NodePtr(root) : dom::NodePtr(dom);
}

} // namespace

dom::NodePtr createNamedNode(const dom::DocumentPtr &dom, int type, const QString &name, const QString &namespaceURI)
{
    // A given namespace, or a name without a prefix, leaves nothing to look up.
    if (!namespaceURI.isEmpty() || prefixOf(name).isEmpty())
        return dom->createNode(type, name, namespaceURI);
    if (type == dom::NODE_ELEMENT)
        return dom::createElementAt(documentScope(dom), name);
    if (type == dom::NODE_ATTRIBUTE)
        return dom::createAttributeOn(documentScope(dom), name);
    return dom->createNode(type, name, namespaceURI);
}

void setNamedAttribute(const dom::ElementPtr &element, const QString &name, const QString &value)
{
    const QString prefix = prefixOf(name);
    // An attribute already there just gets its new value, and "xmlns:p" declares a prefix instead
    // of using one, so neither needs a lookup.
    if (prefix.isEmpty() || prefix == u"xmlns" || !element->getAttribute(name).isNull()) {
        element->setAttribute(name, value);
        return;
    }
    // The element's own scope first: it may declare the prefix before it is placed.
    const bool bound = !dom::namespaceInScope(element, prefix).value_or(QString()).isEmpty();
    const dom::AttributePtr attribute =
        dom::createAttributeOn(bound ? dom::NodePtr(element) : documentScope(element->ownerDocument()), name);
    attribute->setValue(value);
    element->setAttributeNode(attribute);
}

std::optional<int> nodeTypeArgument(const QVariant &type)
{
    if (type.typeId() != QMetaType::QString)
        return variantIndex(type);
    // The position in the list is the type number: "element" is 1, "attribute" 2, "notation" 12.
    // The empty entry fills place 0, which the test below refuses along with the -1 of an unknown
    // name. Digits in a string are not in the list either: "1" gives nothing, while the number 1
    // is taken.
    static const QStringList names = {QString(),
                                      QStringLiteral("element"),
                                      QStringLiteral("attribute"),
                                      QStringLiteral("text"),
                                      QStringLiteral("cdatasection"),
                                      QStringLiteral("entityreference"),
                                      QStringLiteral("entity"),
                                      QStringLiteral("processinginstruction"),
                                      QStringLiteral("comment"),
                                      QStringLiteral("document"),
                                      QStringLiteral("documenttype"),
                                      QStringLiteral("documentfragment"),
                                      QStringLiteral("notation")};
    const qsizetype found = names.indexOf(type.toString().trimmed().toLower());
    return found > 0 ? std::optional<int>(int(found)) : std::nullopt;
}
