#include "platform/dom/Element.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Internal.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

namespace {

using Slot = TreeStore::AttributeSlot;

qsizetype findSlot(const TreeStore *tree, const QList<Slot> &order, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    for (qsizetype i = 0; i < order.size(); ++i)
        if (tree->slotName(order[i]) == utf8)
            return i;
    return -1;
}

NodePtr wrapSlot(const Slot &slot, xmlNode *element)
{
    return slot.declaration ? wrapDeclaration(TreeStore::of(element), slot.declaration, element)
                            : Node::wrap(asNode(slot.attribute));
}

bool isDeclarationName(const QString &name)
{
    return name == u"xmlns" || name.startsWith(u"xmlns:");
}

// The prefix of a declaration, null for the default namespace.
QByteArray declaredPrefix(const QString &name)
{
    return name == u"xmlns" ? QByteArray() : name.mid(6).toUtf8();
}

void appendDeclaration(xmlNode *element, xmlNs *ns)
{
    ns->next = nullptr;
    xmlNs **tail = &element->nsDef;
    while (*tail)
        tail = &(*tail)->next;
    *tail = ns;
}

void removeDeclaration(xmlNode *element, xmlNs *ns)
{
    for (xmlNs **link = &element->nsDef; *link; link = &(*link)->next)
        if (*link == ns) {
            *link = ns->next;
            ns->next = nullptr;
            return;
        }
}

void removeSlot(TreeStore *tree, xmlNode *element, QList<Slot> &order, qsizetype index)
{
    const Slot slot = order.takeAt(index);
    if (slot.declaration) {
        removeDeclaration(element, slot.declaration);
        tree->keepNamespace(slot.declaration);
        if (auto *wrapper = static_cast<Attribute *>(slot.declaration->_private))
            wrapper->setDeclarationOwner(nullptr);
    } else {
        tree->unlinkAttribute(slot.attribute);
        tree->discard(asNode(slot.attribute));
    }
    tree->setAttributeOrder(element, order);
    tree->touch();
}

xmlAttr *newAttribute(TreeStore *tree, xmlNode *scope, const QString &name)
{
    const QByteArray qname = name.toUtf8();
    const qsizetype colon = qname.indexOf(':');
    const QByteArray prefix = colon < 0 ? QByteArray() : qname.left(colon);
    const QByteArray local = colon < 0 ? qname : qname.mid(colon + 1);
    xmlAttr *attr = xmlNewDocProp(tree->xml(), xmlText(local), nullptr);
    if (!prefix.isEmpty()) {
        attr->ns = scope ? xmlSearchNs(tree->xml(), scope, xmlText(prefix)) : nullptr;
        if (!attr->ns)
            tree->setUnboundPrefix(asNode(attr), prefix);
    }
    return attr;
}

} // namespace

namespace detail {

// A prefix an element or one of its attributes uses for another URI cannot be redeclared on it.
void checkPrefixFree(const xmlNode *element, const xmlChar *prefix, const xmlChar *uri)
{
    auto clashes = [&](const xmlNs *ns) {
        return ns && xmlStrEqual(ns->prefix, prefix) && !xmlStrEqual(ns->href, uri);
    };
    bool clash = clashes(element->ns);
    for (const xmlAttr *attr = element->properties; attr && !clash; attr = attr->next)
        clash = clashes(attr->ns);
    if (clash)
        fail(E_FAIL,
             QStringLiteral("The namespace prefix \"%1\" is already bound to another namespace on this element.")
                 .arg(toQString(prefix)));
}

AttributePtr newDetachedAttribute(TreeStore *tree, const QString &name)
{
    if (isDeclarationName(name)) {
        const QByteArray prefix = declaredPrefix(name);
        if (prefix == "xml" || prefix == "xmlns")
            fail(E_FAIL, QStringLiteral("The prefix \"%1\" cannot be declared.").arg(QString::fromUtf8(prefix)));
        xmlNs *ns = tree->newNamespace(QByteArray(""), prefix);
        return AttributePtr(wrapDeclaration(tree, ns, nullptr));
    }
    xmlNode *attr = asNode(newAttribute(tree, nullptr, name));
    tree->adopt(attr);
    return AttributePtr(Node::wrap(attr));
}

} // namespace detail

QString Element::getAttribute(const QString &name) const
{
    const QList<Slot> order = tree()->attributeOrder(rawNode());
    const qsizetype index = findSlot(tree(), order, name);
    return index < 0 ? QString() : wrapSlot(order[index], rawNode())->nodeValue();
}

void Element::setAttribute(const QString &name, const QString &value)
{
    requireWritable();
    checkQualifiedName(name);
    TreeStore *store = tree();
    _xmlNode *element = rawNode();
    QList<Slot> order = store->attributeOrder(element);
    const qsizetype index = findSlot(tree(), order, name);
    if (index >= 0) {
        wrapSlot(order[index], element)->setNodeValue(value);
        return;
    }
    if (isDeclarationName(name)) {
        AttributePtr declaration = newDetachedAttribute(store, name);
        declaration->setNodeValue(value);
        setAttributeNode(declaration);
        return;
    }
    xmlAttr *attr = newAttribute(store, element, name);
    if (!value.isEmpty())
        store->link(asNode(attr), xmlNewDocText(store->xml(), xmlText(value.toUtf8())), nullptr);
    store->linkAttribute(element, attr, nullptr);
    order.append({nullptr, attr});
    store->setAttributeOrder(element, order);
}

void Element::removeAttribute(const QString &name)
{
    requireWritable();
    QList<Slot> order = tree()->attributeOrder(rawNode());
    const qsizetype index = findSlot(tree(), order, name);
    if (index >= 0)
        removeSlot(tree(), rawNode(), order, index);
}

AttributePtr Element::getAttributeNode(const QString &name) const
{
    const QList<Slot> order = tree()->attributeOrder(rawNode());
    const qsizetype index = findSlot(tree(), order, name);
    return index < 0 ? AttributePtr() : AttributePtr(wrapSlot(order[index], rawNode()));
}

AttributePtr Element::setAttributeNode(const AttributePtr &attribute)
{
    requireWritable();
    if (!attribute)
        fail(E_INVALIDARG, QStringLiteral("No attribute was given."));
    AttributePtr incoming = attribute;
    if (incoming->tree() != tree())
        incoming = AttributePtr(copyInto(tree(), incoming, true));
    TreeStore *store = tree();
    _xmlNode *element = rawNode();
    xmlNs *declaration = incoming->namespaceDeclaration();
    const bool attached =
        declaration ? incoming->declarationOwner() != nullptr : incoming->rawNode()->parent != nullptr;
    if (attached) {
        if ((declaration ? incoming->declarationOwner() : incoming->rawNode()->parent) == element)
            return {};
        fail(E_FAIL, QStringLiteral("The attribute belongs to another element; remove or clone it first."));
    }
    if (declaration)
        checkPrefixFree(element, declaration->prefix, declaration->href);
    else if (incoming->rawNode()->ns)
        checkPrefixFree(element, incoming->rawNode()->ns->prefix, incoming->rawNode()->ns->href);

    QList<Slot> order = store->attributeOrder(element);
    const qsizetype index = findSlot(store, order, incoming->nodeName());
    AttributePtr replaced = index < 0 ? AttributePtr() : AttributePtr(wrapSlot(order[index], element));
    if (index >= 0)
        removeSlot(store, element, order, index);
    const qsizetype at = index < 0 ? order.size() : index;
    if (declaration) {
        store->adoptNamespace(declaration);
        appendDeclaration(element, declaration);
        incoming->setDeclarationOwner(element);
        order.insert(at, {declaration, nullptr});
    } else {
        auto *attr = asAttr(incoming->rawNode());
        xmlAttr *before = nullptr;
        for (qsizetype i = at; i < order.size() && !before; ++i)
            before = order[i].attribute;
        store->linkAttribute(element, attr, before);
        order.insert(at, {nullptr, attr});
    }
    store->setAttributeOrder(element, order);
    store->touch();
    return replaced;
}

AttributePtr Element::removeAttributeNode(const AttributePtr &attribute)
{
    requireWritable();
    if (!attribute)
        fail(E_INVALIDARG, QStringLiteral("No attribute was given."));
    QList<Slot> order = tree()->attributeOrder(rawNode());
    for (qsizetype i = 0; i < order.size(); ++i) {
        const bool same = attribute->namespaceDeclaration() ? order[i].declaration == attribute->namespaceDeclaration()
                                                            : asNode(order[i].attribute) == attribute->rawNode();
        if (same) {
            removeSlot(tree(), rawNode(), order, i);
            return attribute;
        }
    }
    fail(E_INVALIDARG, QStringLiteral("The attribute does not belong to this element."));
}

namespace detail {

void collectElements(xmlNode *node, const QByteArray &name, QList<NodePtr> &found)
{
    for (xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (name == "*" || qualifiedNameOf(child) == name)
            found.append(Node::wrap(child));
        collectElements(child, name, found);
    }
}

} // namespace detail

NodeListPtr Element::getElementsByTagName(const QString &name) const
{
    QList<NodePtr> found;
    collectElements(rawNode(), name.toUtf8(), found);
    return NodeList::fromNodes(std::move(found));
}

} // namespace dom
