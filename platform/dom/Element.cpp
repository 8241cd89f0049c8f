/*
 * Reads and edits an element's attributes and collects its descendant elements, straight on the
 * libxml2 tree. libxml2 keeps namespace declarations and attributes in two separate lists, so the
 * code handles both through a slot that holds one or the other, and the TreeStore finds slots by
 * qualified name and keeps their common order. The editing methods check that the node is writable
 * and validate their input before they change the element. A declaration set by name ends up in
 * setAttributeNode, which holds the binding checks and the code that keeps a replaced slot's
 * place.
 */
#include "platform/dom/Element.h"

#include "platform/dom/Attribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Internal.h"
#include "platform/dom/LayoutEdit.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

namespace {

using Slot = TreeStore::AttributeSlot;

// A declaration is an xmlNs, not a node, and has no link back to its element, so its wrapper is
// given the element; an attribute is wrapped like other nodes.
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
    // Six characters are the length of "xmlns:", so "xmlns:p" gives "p".
    return name == u"xmlns" ? QByteArray() : name.mid(6).toUtf8();
}

void appendDeclaration(xmlNode *element, xmlNs *ns)
{
    // The record becomes the last in the list, so its own link must be null, or the list would run
    // on into whatever it pointed to before.
    ns->next = nullptr;
    xmlNs **tail = &element->nsDef;
    while (*tail)
        tail = &(*tail)->next;
    *tail = ns;
}

// Takes the slot off the element, then settles what is left of it. An attribute goes to the tree's
// discard. A declaration's wrapper, if there is one, loses its owner, which is how
// setAttributeNode later knows that the declaration is free to be attached again.
void removeSlot(TreeStore *tree, xmlNode *element, const Slot &slot)
{
    tree->removeAttributeSlot(element, slot);
    if (!slot.declaration)
        tree->discard(asNode(slot.attribute));
    else if (auto *wrapper = static_cast<Attribute *>(slot.declaration->_private))
        wrapper->setDeclarationOwner(nullptr);
}

// Splits the name at its first colon: "p:name" gives prefix "p" and local name "name", and a name
// without a colon has no prefix. The attribute comes back without a value and linked to no
// element.
xmlAttr *newAttribute(TreeStore *tree, xmlNode *scope, const QString &name)
{
    const QByteArray qname = name.toUtf8();
    const qsizetype colon = qname.indexOf(':');
    const QByteArray prefix = colon < 0 ? QByteArray() : qname.left(colon);
    const QByteArray local = colon < 0 ? qname : qname.mid(colon + 1);
    xmlAttr *attr = made(xmlNewDocProp(tree->xml(), xmlText(local), nullptr));
    if (!prefix.isEmpty()) {
        // The prefix is looked up from the scope element outwards. With no scope, or no
        // declaration in reach, the store remembers the prefix instead, so that it is not lost
        // from the name.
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
    // Two null prefixes compare equal, so the default namespace is covered too. With "p" in use
    // for one URI, declaring "p" for the same URI passes and for another URI clashes. A node
    // without a namespace does not clash.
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

// Raises an error unless this prefix may stand for this URI. An empty URI is accepted only without
// a prefix, which is how a default namespace is switched off.
void checkBinding(const xmlChar *prefix, const xmlChar *uri)
{
    const bool xmlPrefix = xmlStrEqual(prefix, BAD_CAST "xml");
    const QString shown = toQString(uri);
    // The inequality catches both mistakes at once: the prefix "xml" with another URI, and the XML
    // namespace with another prefix.
    if (xmlStrEqual(uri, XML_XML_NAMESPACE) != xmlPrefix)
        fail(E_FAIL, xmlPrefix
                         ? QStringLiteral("The prefix \"xml\" stands for %1 only.").arg(toQString(XML_XML_NAMESPACE))
                         : QStringLiteral("The namespace %1 belongs to the prefix \"xml\" only.").arg(shown));
    if (xmlStrEqual(uri, BAD_CAST XmlnsNamespace))
        fail(E_FAIL, QStringLiteral("The namespace %1 is reserved for namespace declarations.").arg(shown));
    if (xmlStrlen(prefix) > 0 && xmlStrlen(uri) == 0)
        fail(E_FAIL, QStringLiteral("The prefix \"%1\" cannot stand for no namespace: XML 1.0 has no way to "
                                    "undeclare a prefix.")
                         .arg(toQString(prefix)));
}

// Makes an attribute or declaration that belongs to no element yet, for setAttributeNode to
// attach.
AttributePtr newDetachedAttribute(TreeStore *tree, const QString &name)
{
    if (isDeclarationName(name)) {
        const QByteArray prefix = declaredPrefix(name);
        if (prefix == "xml" || prefix == "xmlns")
            fail(E_FAIL, QStringLiteral("The prefix \"%1\" cannot be declared.").arg(QString::fromUtf8(prefix)));
        // The declaration starts with an empty URI, which checkBinding would refuse for a prefix.
        // That check runs when the declaration is attached, so its value has to be set before
        // then.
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
    const Slot slot = tree()->attributeNamed(rawNode(), name.toUtf8());
    return !slot.isNull() ? wrapSlot(slot, rawNode())->nodeValue() : QString();
}

// Takes one of three ways: an existing slot gets the new value in place, a new declaration goes
// through setAttributeNode, and a new plain attribute is built here and appended.
void Element::setAttribute(const QString &name, const QString &value)
{
    requireWritable();
    checkQualifiedName(name);
    checkCharacters(value);
    TreeStore *store = tree();
    _xmlNode *element = rawNode();
    const Slot found = store->findAttribute(element, name.toUtf8());
    if (!found.isNull()) {
        // The version is read before the edit, because keepAttributeIndex needs to know which
        // state of the tree the index matched.
        const quint64 indexedAt = store->version();
        wrapSlot(found, element)->setNodeValue(value);
        // A declaration's new value is a new namespace record, so only attributes keep the index.
        if (found.attribute)
            store->keepAttributeIndex(element, indexedAt);
        return;
    }
    // The value is set first because the checks in setAttributeNode read the URI. If they fail,
    // nothing has been attached to the element.
    if (isDeclarationName(name)) {
        AttributePtr declaration = newDetachedAttribute(store, name);
        declaration->setNodeValue(value);
        setAttributeNode(declaration);
        return;
    }
    // Made whole before it is linked: a failure leaves the element as it was.
    xmlAttr *attr = newAttribute(store, element, name);
    store->adopt(asNode(attr));
    // An empty value gets no text node; an attribute without children reads as an empty string.
    if (!value.isEmpty()) {
        const quint64 indexedAt = store->version();
        store->link(asNode(attr), made(xmlNewDocText(store->xml(), xmlText(value.toUtf8()))), nullptr);
        store->keepAttributeIndex(element, indexedAt);
    }
    store->appendAttribute(element, attr);
}

void Element::removeAttribute(const QString &name)
{
    requireWritable();
    const Slot slot = tree()->findAttribute(rawNode(), name.toUtf8());
    if (!slot.isNull())
        removeSlot(tree(), rawNode(), slot);
}

AttributePtr Element::getAttributeNode(const QString &name) const
{
    const Slot slot = tree()->attributeNamed(rawNode(), name.toUtf8());
    return !slot.isNull() ? AttributePtr(wrapSlot(slot, rawNode())) : AttributePtr();
}

// Attaches a free attribute or declaration, taking the place of one with the same qualified name.
// All checks come before the first change to the element, so a refused attribute leaves it as it
// was.
AttributePtr Element::setAttributeNode(const AttributePtr &attribute)
{
    requireWritable();
    if (!attribute)
        fail(E_INVALIDARG, QStringLiteral("No attribute was given."));
    AttributePtr incoming = attribute;
    // An attribute from another tree is copied into this one and the copy is attached; the
    // caller's handle still refers to the original.
    if (incoming->tree() != tree())
        incoming = AttributePtr(copyInto(tree(), incoming, true));
    TreeStore *store = tree();
    _xmlNode *element = rawNode();
    xmlNs *declaration = incoming->namespaceDeclaration();
    // A declaration has no parent pointer, so its wrapper's owner tells whether it is in use.
    const bool attached =
        declaration ? incoming->declarationOwner() != nullptr : incoming->rawNode()->parent != nullptr;
    if (attached) {
        // Setting an attribute that is already on this element changes nothing, and null is
        // returned because nothing was replaced.
        if ((declaration ? incoming->declarationOwner() : incoming->rawNode()->parent) == element)
            return {};
        fail(E_FAIL, QStringLiteral("The attribute belongs to another element; remove or clone it first."));
    }
    if (declaration) {
        checkBinding(declaration->prefix, declaration->href);
        checkPrefixFree(element, declaration->prefix, declaration->href);
    } else if (incoming->rawNode()->ns) {
        checkPrefixFree(element, incoming->rawNode()->ns->prefix, incoming->rawNode()->ns->href);
    }

    const Slot found = store->findAttribute(element, incoming->nodeName().toUtf8());
    // A new plain attribute simply goes last. A new declaration has to go on, since it must be put
    // into the element's declaration list and into the common order.
    if (found.isNull() && !declaration) {
        store->appendAttribute(element, asAttr(incoming->rawNode()));
        return {};
    }
    QList<Slot> order = store->attributeOrder(element);
    const qsizetype at = found.isNull() ? order.size() : order.indexOf(found);
    // The handle is taken while the slot is still on the element, because the removal below
    // discards the attribute or detaches the declaration's wrapper.
    AttributePtr replaced = found.isNull() ? AttributePtr() : AttributePtr(wrapSlot(found, element));
    if (!found.isNull()) {
        removeSlot(store, element, found);
        order.removeAt(at);
    }
    if (declaration) {
        store->adoptNamespace(declaration);
        appendDeclaration(element, declaration);
        incoming->setDeclarationOwner(element);
        order.insert(at, {declaration, nullptr});
    } else {
        auto *attr = asAttr(incoming->rawNode());
        // The property list holds attributes only, so the neighbour to link before is the next
        // slot that is not a declaration. Replacing "a" in the order a, xmlns:p, b leaves xmlns:p,
        // b with the position 0; the loop passes over xmlns:p and links the new attribute before
        // b. If no attribute follows, this stays null.
        xmlAttr *before = nullptr;
        for (qsizetype i = at; i < order.size() && !before; ++i)
            before = order[i].attribute;
        store->linkAttribute(element, attr, before);
        order.insert(at, {nullptr, attr});
    }
    // The common order is stored last, once the libxml2 lists already hold the new slot.
    store->setAttributeOrder(element, order);
    store->touch();
    return replaced;
}

// Removes exactly this attribute, not merely one of the same name: the slot is built from the
// handle's own record and compared with what the element holds. A namesake from another element is
// therefore refused.
AttributePtr Element::removeAttributeNode(const AttributePtr &attribute)
{
    requireWritable();
    if (!attribute)
        fail(E_INVALIDARG, QStringLiteral("No attribute was given."));
    xmlNs *declaration = attribute->namespaceDeclaration();
    const Slot slot = declaration ? Slot{declaration, nullptr} : Slot{nullptr, asAttr(attribute->rawNode())};
    // The index holds the first slot of a name; a later namesake is looked for in the order.
    if (tree()->findAttribute(rawNode(), attribute->nodeName().toUtf8()) == slot
        || tree()->attributeOrder(rawNode()).contains(slot)) {
        removeSlot(tree(), rawNode(), slot);
        return attribute;
    }
    fail(E_INVALIDARG, QStringLiteral("The attribute does not belong to this element."));
}

// Does nothing when the other element is null or belongs to another tree.
void Element::takeLayoutOf(const ElementPtr &other)
{
    if (other && other->tree() == tree())
        LayoutEdit(*tree()).copyOwnLayout(other->rawNode(), rawNode());
}

namespace detail {

// Adds a matching element before going into its children, which yields document order; the
// starting node itself is not tested. Elements that do not match are still searched. Nodes of
// other types are skipped with everything below them, so elements inside an entity reference are
// not found. The recursion goes as deep as the elements are nested.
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
