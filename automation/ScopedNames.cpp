#include "automation/ScopedNames.h"

#include "automation/VariantIndex.h"
#include "platform/dom/NamespaceScope.h"

namespace {

QString prefixOf(const QString &name)
{
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? QString() : name.left(colon);
}

// Prefixes that need no declaration: none, "xml", and "xmlns" of a declaration itself.
bool needsDeclaration(const QString &prefix)
{
    return !prefix.isEmpty() && prefix != u"xml" && prefix != u"xmlns";
}

// The namespace the prefix has at the element; empty when none (or no element).
QString declaredAt(const dom::ElementPtr &element, const QString &prefix)
{
    return element ? dom::namespaceInScope(element, prefix).value_or(QString()) : QString();
}

[[noreturn]] void refuseUndeclared(const QString &name, const QString &where)
{
    throw dom::ComError(
        E_FAIL, QStringLiteral("automation"),
        QStringLiteral("The prefix \"%1\" of \"%2\" is not declared %3.").arg(prefixOf(name), name.left(200), where));
}

} // namespace

dom::NodePtr createNamedNode(const dom::DocumentPtr &dom, int type, const QString &name, const QString &namespaceURI)
{
    const bool named = type == dom::NODE_ELEMENT || type == dom::NODE_ATTRIBUTE;
    const QString prefix = prefixOf(name);
    if (!named || !namespaceURI.isEmpty() || !needsDeclaration(prefix))
        return dom->createNode(type, name, namespaceURI);
    const QString declared = declaredAt(dom->documentElement(), prefix);
    if (declared.isEmpty())
        refuseUndeclared(name, QStringLiteral("on the document element: createNode makes a node in a namespace"));
    return dom->createNode(type, name, declared);
}

void setNamedAttribute(const dom::ElementPtr &element, const QString &name, const QString &value)
{
    const QString prefix = prefixOf(name);
    if (!needsDeclaration(prefix) || !element->getAttribute(name).isNull()) {
        element->setAttribute(name, value);
        return;
    }
    QString declared = declaredAt(element, prefix);
    if (declared.isEmpty())
        declared = declaredAt(element->ownerDocument()->documentElement(), prefix);
    if (declared.isEmpty())
        refuseUndeclared(name, QStringLiteral("where the element stands, nor on the document element"));
    const dom::AttributePtr attribute(element->ownerDocument()->createNode(dom::NODE_ATTRIBUTE, name, declared));
    attribute->setValue(value);
    element->setAttributeNode(attribute);
}

std::optional<int> nodeTypeArgument(const QVariant &type)
{
    if (type.typeId() != QMetaType::QString)
        return variantIndex(type);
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
