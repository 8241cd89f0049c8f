/*
 * Edits the links of a libxml2 tree by hand and decides when detached nodes may be freed. An
 * unlinked node enters the orphan set and leaves it when it is linked again or when discard()
 * finds no handle into its branch; the destructor frees what remains. Namespace records outlive
 * their elements in a pool. Link edits also give the tree a new version, which invalidates the
 * cached attribute index unless the edit itself updates the index and stamps it with the new
 * version.
 */
#include "platform/dom/TreeStore.h"

#include "platform/dom/Internal.h"

#include <atomic>
#include <utility>

namespace dom {

// The first version handed out is 1, so 0 never equals a current version and can mark an index as
// stale.
quint64 TreeStore::nextVersion()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

TreeStore::TreeStore(Document *owner, xmlDocPtr xml) : m_owner(owner), m_xml(xml)
{
    m_xml->_private = this;
}

TreeStore::~TreeStore()
{
    // Orphans first: freeing them consults the document's dictionary and ID table.
    for (xmlNode *orphan : m_orphans)
        freeOrphan(orphan);
    // Freeing the orphans adds their namespace records to this pool, so it has to be emptied after
    // them.
    for (xmlNs *ns : m_namespaces)
        xmlFreeNs(ns);
    xmlFreeDoc(m_xml);
}

// Empties the document but keeps the store. Branches that a handle reaches stay behind as orphans,
// as does a DOCTYPE, and wrapperGone() returns true once the last wrapper is gone.
void TreeStore::retire()
{
    m_retired = true;
    for (xmlNode *child = m_xml->children; child;) {
        // unlink() clears the sibling links, so the next node is read first. It also lets
        // selections wrap their nodes, and discard() must see those handles before it decides to
        // free anything.
        xmlNode *next = child->next;
        unlink(child);
        discard(child);
        child = next;
    }
}

// Drops one wrapper from the count and may free the orphan branch it pointed into. While the
// node's _private is still set, discard() sees it as a handle and keeps the branch.
bool TreeStore::wrapperGone(xmlNode *node)
{
    --m_wrappers;
    // The handle may have been the last one into a branch taken out of the tree, held from
    // inside after its top's handle went.
    if (node) {
        xmlNode *top = branchTop(node);
        if (!top->parent && m_orphans.count(top))
            discard(top);
    }
    return m_retired && m_wrappers == 0;
}

xmlNode *TreeStore::branchTop(xmlNode *node)
{
    while (node->parent && node->parent->type != XML_DOCUMENT_NODE)
        node = node->parent;
    return node;
}

// Inserts child in front of before, which must be a child of parent, or at the end when before is
// null. Leaving the orphan set matters: a linked node still listed there would be freed once as an
// orphan and again with the tree.
void TreeStore::link(xmlNode *parent, xmlNode *child, xmlNode *before)
{
    m_orphans.erase(child);
    child->parent = parent;
    child->next = before;
    child->prev = before ? before->prev : parent->last;
    if (child->prev)
        child->prev->next = child;
    else
        parent->children = child;
    if (before)
        before->prev = child;
    else
        parent->last = child;
    touch();
}

void TreeStore::wrapHeldNodes()
{
    // The table is swapped out before the callbacks run, so a callback that registers or forgets a
    // holder does not change the table being iterated.
    const auto lists = std::exchange(m_unwrapped, {});
    for (const auto &wrapAll : lists)
        wrapAll();
}

void TreeStore::unlink(xmlNode *node)
{
    if (!m_unwrapped.isEmpty())
        wrapHeldNodes();
    if (node->type == XML_ATTRIBUTE_NODE) {
        unlinkAttribute(reinterpret_cast<xmlAttr *>(node));
        return;
    }
    if (xmlNode *parent = node->parent) {
        if (parent->children == node)
            parent->children = node->next;
        if (parent->last == node)
            parent->last = node->prev;
        // The document also points to its internal subset directly. Left in place, that pointer
        // would make xmlFreeDoc() free a DTD that the orphan set already owns.
        if (parent->type == XML_DOCUMENT_NODE && node->type == XML_DTD_NODE
            && parent->doc->intSubset == reinterpret_cast<xmlDtd *>(node))
            parent->doc->intSubset = nullptr;
    }
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->parent = node->prev = node->next = nullptr;
    m_orphans.insert(node);
    touch();
}

void TreeStore::linkAttribute(xmlNode *element, xmlAttr *attr, xmlAttr *before)
{
    // Without before, the walk ends at the last attribute; with it, the new one goes between
    // before and its predecessor, which is null at the front.
    xmlAttr *last = before ? before->prev : element->properties;
    while (!before && last && last->next)
        last = last->next;
    spliceAttribute(element, attr, last, before);
}

void TreeStore::linkAttributeAfter(xmlNode *element, xmlAttr *attr, xmlAttr *prev)
{
    spliceAttribute(element, attr, prev, prev ? prev->next : element->properties);
}

// Joins attr between two neighbours, which must be adjacent in the element's list; a null prev
// makes it the first attribute and a null next the last.
void TreeStore::spliceAttribute(xmlNode *element, xmlAttr *attr, xmlAttr *prev, xmlAttr *next)
{
    m_orphans.erase(reinterpret_cast<xmlNode *>(attr));
    attr->parent = element;
    attr->prev = prev;
    attr->next = next;
    if (next)
        next->prev = attr;
    if (prev)
        prev->next = attr;
    else
        element->properties = attr;
    touch();
}

void TreeStore::unlinkAttribute(xmlAttr *attr)
{
    if (!m_unwrapped.isEmpty())
        wrapHeldNodes();
    if (attr->parent && attr->parent->properties == attr)
        attr->parent->properties = attr->next;
    if (attr->prev)
        attr->prev->next = attr->next;
    if (attr->next)
        attr->next->prev = attr->prev;
    attr->parent = nullptr;
    attr->prev = attr->next = nullptr;
    m_orphans.insert(reinterpret_cast<xmlNode *>(attr));
    touch();
}

void TreeStore::discard(xmlNode *node)
{
    // A DOCTYPE holds the entities that entity references in the tree point to.
    if (node->type == XML_DTD_NODE || reachedByHandle(node))
        return;
    m_orphans.erase(node);
    freeOrphan(node);
}

// The record is attached to no element and belongs to the pool. An empty prefix is passed as null,
// which is how libxml2 marks a default namespace.
xmlNs *TreeStore::newNamespace(const QByteArray &uri, const QByteArray &prefix)
{
    xmlNs *ns =
        detail::made(xmlNewNs(nullptr, reinterpret_cast<const xmlChar *>(uri.constData()),
                              prefix.isEmpty() ? nullptr : reinterpret_cast<const xmlChar *>(prefix.constData())));
    keepNamespace(ns);
    return ns;
}

QByteArray TreeStore::slotName(const AttributeSlot &slot) const
{
    if (slot.declaration)
        return slot.declaration->prefix
                   ? "xmlns:" + QByteArray(reinterpret_cast<const char *>(slot.declaration->prefix))
                   : QByteArray("xmlns");
    const xmlAttr *attr = slot.attribute;
    QByteArray prefix = attr->ns ? QByteArray(reinterpret_cast<const char *>(attr->ns->prefix))
                                 : unboundPrefix(reinterpret_cast<const xmlNode *>(attr));
    const QByteArray local(reinterpret_cast<const char *>(attr->name));
    return prefix.isEmpty() ? local : prefix + ':' + local;
}

QByteArray TreeStore::unboundPrefix(const xmlNode *node) const
{
    return m_unboundPrefixes.isEmpty() ? QByteArray() : m_unboundPrefixes.value(node);
}

void TreeStore::setUnboundPrefix(const xmlNode *node, const QByteArray &prefix)
{
    if (prefix.isEmpty())
        m_unboundPrefixes.remove(node);
    else
        m_unboundPrefixes.insert(node, prefix);
}

QList<TreeStore::AttributeSlot> TreeStore::attributeOrder(const xmlNode *element) const
{
    auto explicitOrder = m_attributeOrders.constFind(element);
    if (explicitOrder != m_attributeOrders.cend())
        return *explicitOrder;
    QList<AttributeSlot> order;
    for (xmlNs *ns = element->nsDef; ns; ns = ns->next)
        order.append({ns, nullptr});
    for (xmlAttr *attr = element->properties; attr; attr = attr->next)
        order.append({nullptr, attr});
    return order;
}

qsizetype TreeStore::attributeCount(const xmlNode *element) const
{
    auto explicitOrder = m_attributeOrders.constFind(element);
    if (explicitOrder != m_attributeOrders.cend())
        return explicitOrder->size();
    qsizetype count = 0;
    for (xmlNs *ns = element->nsDef; ns; ns = ns->next)
        ++count;
    for (xmlAttr *attr = element->properties; attr; attr = attr->next)
        ++count;
    return count;
}

// Counts index down across both lists. With two declarations, index 3 reaches the attributes as 1
// and picks the second one. An index out of range gives a null slot, also when the order is
// stored.
TreeStore::AttributeSlot TreeStore::attributeAt(const xmlNode *element, qsizetype index) const
{
    auto explicitOrder = m_attributeOrders.constFind(element);
    if (explicitOrder != m_attributeOrders.cend())
        return explicitOrder->value(index);
    if (index < 0)
        return {};
    for (xmlNs *ns = element->nsDef; ns; ns = ns->next)
        if (index-- == 0)
            return {ns, nullptr};
    for (xmlAttr *attr = element->properties; attr; attr = attr->next)
        if (index-- == 0)
            return {nullptr, attr};
    return {};
}

// Stores an order only if it differs from the natural one, declarations first and then attributes.
// The old entry is removed first, since attributeOrder() would otherwise return it instead of the
// natural order.
void TreeStore::setAttributeOrder(const xmlNode *element, const QList<AttributeSlot> &order)
{
    m_attributeOrders.remove(element);
    if (attributeOrder(element) != order)
        m_attributeOrders.insert(element, order);
}

// Each name takes the first slot left that carries it, so a repeated name takes the next such
// slot. Slots not named follow at the end: a, b, c with the names c, a becomes c, a, b.
void TreeStore::setAttributeOrder(const xmlNode *element, const QList<QByteArray> &names)
{
    QList<AttributeSlot> natural = attributeOrder(element);
    QList<AttributeSlot> written;
    for (const QByteArray &name : names)
        for (qsizetype i = 0; i < natural.size(); ++i)
            if (slotName(natural[i]) == name) {
                written.append(natural.takeAt(i));
                break;
            }
    setAttributeOrder(element, written + natural);
}

// Returns the single cached index, rebuilt when the element or the version differs. The reference
// is to that one member, so a call for another element overwrites what it shows.
TreeStore::AttributeIndex &TreeStore::attributeIndex(const xmlNode *element)
{
    AttributeIndex &index = m_attributeIndex;
    if (index.element == element && index.version == m_version)
        return index;
    index = AttributeIndex();
    index.element = element;
    index.version = m_version;
    for (const AttributeSlot &slot : attributeOrder(element)) {
        const QByteArray name = slotName(slot);
        if (index.byName.contains(name))
            index.sharedNames = true;
        else
            index.byName.insert(name, slot);
    }
    for (xmlAttr *attr = element->properties; attr; attr = attr->next)
        index.lastAttribute = attr;
    return index;
}

TreeStore::AttributeSlot TreeStore::findAttribute(const xmlNode *element, const QByteArray &name)
{
    return attributeIndex(element).byName.value(name);
}

TreeStore::AttributeSlot TreeStore::attributeNamed(const xmlNode *element, const QByteArray &name) const
{
    if (m_attributeIndex.element == element && m_attributeIndex.version == m_version)
        return m_attributeIndex.byName.value(name);
    for (const AttributeSlot &slot : attributeOrder(element))
        if (slotName(slot) == name)
            return slot;
    return {};
}

// The index is fetched before the splice, because the splice changes the version and a later fetch
// would rebuild it. It is then extended by hand and stamped with the new version, so a run of
// appends never walks the list again. A prefix without a namespace must be recorded beforehand, as
// slotName() reads it here.
void TreeStore::appendAttribute(xmlNode *element, xmlAttr *attr)
{
    AttributeIndex &index = attributeIndex(element);
    spliceAttribute(element, attr, index.lastAttribute, nullptr);
    index.lastAttribute = attr;
    const AttributeSlot slot{nullptr, attr};
    // An order of its own differs from the natural one before the new last slot, so it stays.
    auto own = m_attributeOrders.find(element);
    if (own != m_attributeOrders.end())
        own->append(slot);
    const QByteArray name = slotName(slot);
    if (index.byName.contains(name))
        index.sharedNames = true;
    else
        index.byName.insert(name, slot);
    index.version = m_version;
}

void TreeStore::removeAttributeSlot(xmlNode *element, const AttributeSlot &slot)
{
    AttributeIndex &index = attributeIndex(element);
    // With a shared name the index may hold another slot, and that entry must survive.
    auto indexed = index.byName.find(slotName(slot));
    if (indexed != index.byName.end() && *indexed == slot)
        index.byName.erase(indexed);
    if (slot.declaration) {
        for (xmlNs **link = &element->nsDef; *link; link = &(*link)->next)
            if (*link == slot.declaration) {
                *link = slot.declaration->next;
                slot.declaration->next = nullptr;
                break;
            }
        keepNamespace(slot.declaration);
    } else {
        // This has to precede the unlinking, which clears prev.
        if (index.lastAttribute == slot.attribute)
            index.lastAttribute = slot.attribute->prev;
        unlinkAttribute(slot.attribute);
    }
    auto own = m_attributeOrders.constFind(element);
    if (own != m_attributeOrders.cend()) {
        // Works on a copy, since setAttributeOrder() removes the stored entry. If the remaining
        // slots are in natural order, no entry is put back.
        QList<AttributeSlot> order = *own;
        order.removeOne(slot);
        setAttributeOrder(element, order);
    }
    touch();
    // A name another slot shares now belongs to that slot; the index is rebuilt to find it.
    index.version = index.sharedNames ? 0 : m_version;
}

// Call this after the edit, with the version read before it; an index that was already stale then
// stays stale.
void TreeStore::keepAttributeIndex(const xmlNode *element, quint64 indexedAt)
{
    if (m_attributeIndex.element == element && m_attributeIndex.version == indexedAt)
        m_attributeIndex.version = m_version;
}

// A null text changes nothing, while an empty one is stored, so a subset read as empty differs
// from one not read.
void TreeStore::setRawSubset(const xmlNode *dtd, const QString &text)
{
    if (!text.isNull())
        m_rawSubsets.insert(dtd, text);
}

// Searches the node, its attributes, its declarations and its descendants, stopping at the first
// handle. Entity references are not entered, as their children belong to the entity's declaration.
bool TreeStore::reachedByHandle(xmlNode *node) const
{
    if (node->_private)
        return true;
    if (node->type == XML_ATTRIBUTE_NODE || node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_FRAG_NODE) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttr *attr = node->properties; attr; attr = attr->next)
                if (reachedByHandle(reinterpret_cast<xmlNode *>(attr)))
                    return true;
            for (xmlNs *ns = node->nsDef; ns; ns = ns->next)
                if (ns->_private)
                    return true;
        }
        for (xmlNode *child = node->children; child; child = child->next)
            if (reachedByHandle(child))
                return true;
    }
    return false;
}

// Clears what the store knows about a subtree that is about to be freed, and moves its
// namespace records to the pool, since nodes elsewhere may still point to them.
void TreeStore::forget(xmlNode *node)
{
    m_layout.forget(node);
    if (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) {
        m_unboundPrefixes.remove(node);
        if (node->type == XML_ELEMENT_NODE) {
            m_attributeOrders.remove(node);
            if (m_attributeIndex.element == node)
                m_attributeIndex = {};
            for (xmlAttr *attr = node->properties; attr; attr = attr->next)
                m_unboundPrefixes.remove(reinterpret_cast<xmlNode *>(attr));
            for (xmlNs *ns = node->nsDef; ns; ns = ns->next)
                keepNamespace(ns);
            // The records now belong to the pool; still attached, they would be freed with the
            // element as well.
            node->nsDef = nullptr;
        }
    }
    // The children of an entity reference are not its own and outlive it, so their records must
    // stay.
    if (node->type != XML_ENTITY_REF_NODE)
        for (xmlNode *child = node->children; child; child = child->next)
            forget(child);
}

void TreeStore::freeOrphan(xmlNode *node)
{
    forget(node);
    if (node->type == XML_ATTRIBUTE_NODE)
        xmlFreeProp(reinterpret_cast<xmlAttr *>(node));
    else if (node->type == XML_DTD_NODE)
        xmlFreeDtd(reinterpret_cast<xmlDtd *>(node));
    else
        xmlFreeNode(node);
}

} // namespace dom
