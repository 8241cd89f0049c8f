#pragma once

#include "platform/dom/FileLayout.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <functional>
#include <libxml/tree.h>
#include <unordered_set>
#include <vector>

namespace dom {

class Document;

// The storage behind one libxml2 document: the tree, the nodes unlinked from it, the namespace
// records nodes may still point to, and what libxml2 has no field for (prefixes without a
// namespace, the order of attributes and namespace declarations, the layout of the text the
// tree was read from). The layer links and unlinks nodes only through here, so libxml2 never
// merges or frees a node behind a handle. Everything is freed together when the store goes.
class TreeStore
{
public:
    TreeStore(Document *owner, xmlDocPtr xml);
    ~TreeStore();
    TreeStore(const TreeStore &) = delete;
    TreeStore &operator=(const TreeStore &) = delete;

    static TreeStore *of(const xmlNode *node) { return static_cast<TreeStore *>(node->doc->_private); }

    Document *owner() const { return m_owner; }
    xmlDocPtr xml() const { return m_xml; }
    bool isRetired() const { return m_retired; }
    void retire();

    // Wrapper bookkeeping: a retired store is freed when its last wrapper goes.
    void wrapperCreated() { ++m_wrappers; }
    int wrapperCount() const { return m_wrappers; }
    // node: the node the wrapper stood for (for a namespace declaration, its element).
    bool wrapperGone(xmlNode *node); // true when the store itself should now be freed
    // Nodes taken out of the tree and not yet freed: a branch goes when no handle reaches it.
    size_t orphanCount() const { return m_orphans.size(); }

    // Tree edits. link() takes a node that has no parent; unlink() keeps the node alive.
    void link(xmlNode *parent, xmlNode *child, xmlNode *before);
    void unlink(xmlNode *node);
    void linkAttribute(xmlNode *element, xmlAttr *attr, xmlAttr *before);
    // Links an attribute with no parent right after prev (nullptr: first); a copy that builds an
    // element's attributes in order passes the one it linked last instead of walking the list.
    void linkAttributeAfter(xmlNode *element, xmlAttr *attr, xmlAttr *prev);
    void unlinkAttribute(xmlAttr *attr);
    // Lists that hold nodes without handles (selections) wrap them all before any node leaves
    // the tree, so that none is freed under them; a list is asked once, then forgotten.
    void holdBeforeUnlink(const void *list, std::function<void()> wrapAll) { m_unwrapped.insert(list, wrapAll); }
    void forgetHolder(const void *list) { m_unwrapped.remove(list); }
    // A node made outside the tree: freed with the store unless it gets linked.
    void adopt(xmlNode *node) { m_orphans.insert(node); }
    // Drops an unlinked node: freed now when no handle reaches into it, else kept as an orphan.
    void discard(xmlNode *node);
    // Namespace records no element declares any more; nodes may still point to them.
    void keepNamespace(xmlNs *ns) { m_namespaces.insert(ns); }
    void adoptNamespace(xmlNs *ns) { m_namespaces.erase(ns); }
    xmlNs *newNamespace(const QByteArray &uri, const QByteArray &prefix);

    QByteArray unboundPrefix(const xmlNode *node) const;
    void setUnboundPrefix(const xmlNode *node, const QByteArray &prefix);

    // Attribute order of an element: declarations (xmlNs*) and attributes (xmlAttr*) as shown.
    struct AttributeSlot
    {
        xmlNs *declaration = nullptr;
        xmlAttr *attribute = nullptr;
        bool isNull() const { return !declaration && !attribute; }
        friend bool operator==(const AttributeSlot &, const AttributeSlot &) = default;
    };
    QList<AttributeSlot> attributeOrder(const xmlNode *element) const;
    // The same slots in order, without building the list.
    template <class Visit>
    void forEachAttribute(const xmlNode *element, Visit visit) const
    {
        if (hasOwnOrder(element)) {
            for (const AttributeSlot &slot : m_attributeOrders.value(element))
                visit(slot);
            return;
        }
        for (xmlNs *ns = element->nsDef; ns; ns = ns->next)
            visit(AttributeSlot{ns, nullptr});
        for (xmlAttr *attr = element->properties; attr; attr = attr->next)
            visit(AttributeSlot{nullptr, attr});
    }
    // One slot of that order and the slot count, without building the list (attribute maps
    // are read item by item while a document is walked).
    qsizetype attributeCount(const xmlNode *element) const;
    AttributeSlot attributeAt(const xmlNode *element, qsizetype index) const;
    // "xmlns", "xmlns:p", or the attribute's qualified name.
    QByteArray slotName(const AttributeSlot &slot) const;
    void setAttributeOrder(const xmlNode *element, const QList<AttributeSlot> &order);
    // The order given by qualified names as written; names not found keep their natural place.
    void setAttributeOrder(const xmlNode *element, const QList<QByteArray> &names);
    bool hasOwnOrder(const xmlNode *element) const
    {
        return !m_attributeOrders.isEmpty() && m_attributeOrders.contains(element);
    }

    // Attribute edits by name. Lookups go through an index of the element last edited, so
    // setting or removing many attributes of one element in a row costs O(1) each.
    AttributeSlot findAttribute(const xmlNode *element, const QByteArray &name);
    // Links an attribute with no parent as the element's last slot.
    void appendAttribute(xmlNode *element, xmlAttr *attr);
    // Unlinks a slot and drops it from the order; a declaration is kept in the pool.
    void removeAttributeSlot(xmlNode *element, const AttributeSlot &slot);
    // A slot found without building the index (reads of many elements in turn).
    AttributeSlot attributeNamed(const xmlNode *element, const QByteArray &name) const;
    // After an edit that changed values but no names: the index, if valid when `indexedAt`
    // was the version, stays valid.
    void keepAttributeIndex(const xmlNode *element, quint64 indexedAt);

    // Changes with every edit. Versions come from one counter for the whole process, so a
    // version names one state of one tree and is never met again, even in another tree.
    quint64 version() const { return m_version; }
    void touch() { m_version = nextVersion(); }

    // Namespace declarations the DTD supplied as attribute defaults: in force, but not written,
    // as no other defaulted attribute is.
    void markDefaulted(const xmlNs *declaration) { m_defaultedDeclarations.insert(declaration); }
    bool isDefaulted(const xmlNs *declaration) const
    {
        return !m_defaultedDeclarations.empty() && m_defaultedDeclarations.count(declaration);
    }

    // The white space, start tags and line ends of the text the tree was read from.
    detail::FileLayout &layout() { return m_layout; }
    const detail::FileLayout &layout() const { return m_layout; }
    void setLayout(detail::FileLayout layout) { m_layout = std::move(layout); }

    // The internal subset's text of a DOCTYPE node as read; null when it was not read.
    QString rawSubset(const xmlNode *dtd) const { return m_rawSubsets.value(dtd); }
    void setRawSubset(const xmlNode *dtd, const QString &text);

private:
    // Names of one element's slots (the first slot of a name wins) and its last attribute.
    struct AttributeIndex
    {
        const xmlNode *element = nullptr;
        quint64 version = 0;
        QHash<QByteArray, AttributeSlot> byName;
        xmlAttr *lastAttribute = nullptr;
        bool sharedNames = false; // a later slot repeats a name
    };
    AttributeIndex &attributeIndex(const xmlNode *element);
    void spliceAttribute(xmlNode *element, xmlAttr *attr, xmlAttr *prev, xmlAttr *next);

    void wrapHeldNodes();
    bool reachedByHandle(xmlNode *node) const;
    // The outermost node of the branch holding node: a child of the document, or an orphan.
    static xmlNode *branchTop(xmlNode *node);
    void forget(xmlNode *node);
    void freeOrphan(xmlNode *node);

    Document *m_owner;
    xmlDocPtr m_xml;
    bool m_retired = false;
    int m_wrappers = 0;
    static quint64 nextVersion();
    quint64 m_version = nextVersion();
    std::unordered_set<xmlNode *> m_orphans;
    std::unordered_set<xmlNs *> m_namespaces;
    QHash<const xmlNode *, QByteArray> m_unboundPrefixes;
    QHash<const xmlNode *, QList<AttributeSlot>> m_attributeOrders;
    AttributeIndex m_attributeIndex;
    QHash<const xmlNode *, QString> m_rawSubsets;
    detail::FileLayout m_layout;
    std::unordered_set<const xmlNs *> m_defaultedDeclarations;
    QHash<const void *, std::function<void()>> m_unwrapped;
};

} // namespace dom
