/*
 * Copies a node into a tree store, the same one or another. The copier makes each libxml2 node
 * afresh in the target document, then carries over what the stores keep beside the tree: layout
 * marks, prefixes without a namespace, the doctype's text and the attribute order. Records met on
 * the way go into a map from source namespace to copied namespace, which the names below then use,
 * so one copier serves one copy from its top node down.
 */
#include "platform/dom/Clone.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

#include <QHash>
#include <libxml/entities.h>

namespace dom::detail {

namespace {

class Copier
{
public:
    Copier(const xmlNode *root, TreeStore *target)
        : m_source(TreeStore::of(root))
        , m_target(target)
        , m_doc(target->xml())
    {}

    // Null for a kind that is not copied. The copy's top is the store's from the start, so a
    // copy that fails half way is freed with the store.
    xmlNode *copy(const xmlNode *node, bool deep)
    {
        xmlNode *result = make(node);
        if (!result)
            return nullptr;
        // Only the first node made is adopted; those below it belong to the store through their
        // parent once they are linked.
        if (!m_top)
            m_target->adopt(m_top = result);
        copyLayout(node, result);
        if (node->type == XML_ELEMENT_NODE)
            copyElementParts(node, result);
        if (node->type == XML_ATTRIBUTE_NODE)
            copyName(node, result);
        // An attribute's children are its value, so they are copied even when the copy is not
        // deep. A doctype's content has already come with xmlCopyDtd, and an entity reference gets
        // its content from the target's own declaration.
        if (node->type == XML_ATTRIBUTE_NODE
            || (deep && node->type != XML_ENTITY_REF_NODE && node->type != XML_DTD_NODE))
            for (const xmlNode *child = node->children; child; child = child->next)
                if (xmlNode *copied = copy(child, true))
                    m_target->link(result, copied, nullptr);
        return result;
    }

private:
    xmlNode *make(const xmlNode *node)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE: return made(xmlNewDocNode(m_doc, nullptr, node->name, nullptr));
        case XML_ATTRIBUTE_NODE: return made(asNode(xmlNewDocProp(m_doc, node->name, nullptr)));
        case XML_TEXT_NODE: return made(xmlNewDocText(m_doc, node->content));
        case XML_CDATA_SECTION_NODE: return made(xmlNewCDataBlock(m_doc, node->content, xmlStrlen(node->content)));
        case XML_COMMENT_NODE: return made(xmlNewDocComment(m_doc, node->content));
        case XML_PI_NODE: return made(xmlNewDocPI(m_doc, node->name, node->content));
        case XML_ENTITY_REF_NODE: return made(xmlNewReference(m_doc, node->name));
        case XML_DOCUMENT_FRAG_NODE: return made(xmlNewDocFragment(m_doc));
        case XML_DTD_NODE: {
            xmlDtd *dtd = made(xmlCopyDtd(reinterpret_cast<xmlDtd *>(const_cast<xmlNode *>(node))));
            // xmlCopyDtd takes no document, so the copy has to be told which one it belongs to.
            dtd->doc = m_doc;
            m_target->setRawSubset(reinterpret_cast<xmlNode *>(dtd), m_source->rawSubset(node));
            if (const FileLayout::DoctypeText *text = m_source->layout().doctypeText(node))
                m_target->layout().setDoctypeText(reinterpret_cast<xmlNode *>(dtd), FileLayout::DoctypeText(*text));
            return reinterpret_cast<xmlNode *>(dtd);
        }
        default: return nullptr;
        }
    }

    // The white space around and inside the node and its start tag as read, so that a copy
    // writes as the original did.
    void copyLayout(const xmlNode *node, xmlNode *result)
    {
        const FileLayout &from = m_source->layout();
        FileLayout &to = m_target->layout();
        for (FileLayout::Place place : {FileLayout::After, FileLayout::Inside})
            if (const QByteArray *run = from.run(node, place))
                to.setRun(result, place, run);
        if (const FileLayout::StartTag *tag = from.startTag(node))
            to.setStartTag(result, FileLayout::StartTag(*tag)); // a copy: the table may grow
    }

    // A name is either bound to a namespace record or has its prefix noted in the store; both are
    // carried over.
    void copyName(const xmlNode *node, xmlNode *result)
    {
        result->ns = mapNamespace(node->ns, result);
        m_target->setUnboundPrefix(result, m_source->unboundPrefix(node));
    }

    // The order matters: declarations come first, so that the element's name and its attributes
    // find the copied records. In <p:a xmlns:p="u" p:b="1"/> the record for p is copied and
    // mapped, and then both a and b point to the copy, not to the source element's record.
    void copyElementParts(const xmlNode *node, xmlNode *result)
    {
        // Points to the link to fill next, so the declarations keep their order and the first
        // needs no special case.
        xmlNs **tail = &result->nsDef;
        for (const xmlNs *ns = node->nsDef; ns; ns = ns->next) {
            *tail = made(xmlNewNs(nullptr, ns->href, ns->prefix));
            m_namespaces.insert(ns, *tail);
            tail = &(*tail)->next;
        }
        copyName(node, result);
        QHash<const xmlAttr *, xmlAttr *> copiedAttributes;
        xmlAttr *last = nullptr;
        for (const xmlAttr *attr = node->properties; attr; attr = attr->next) {
            xmlAttr *copied = asAttr(copy(asNode(const_cast<xmlAttr *>(attr)), true));
            m_target->linkAttributeAfter(result, copied, last);
            copiedAttributes.insert(attr, copied);
            last = copied;
        }
        // The slots still hold the source's pointers. Each is exchanged for its copy through the
        // two maps, and a null side stays null.
        QList<TreeStore::AttributeSlot> order = m_source->attributeOrder(node);
        for (auto &slot : order) {
            slot.declaration = slot.declaration ? m_namespaces.value(slot.declaration) : nullptr;
            slot.attribute = slot.attribute ? copiedAttributes.value(slot.attribute) : nullptr;
        }
        m_target->setAttributeOrder(result, order);
    }

    // Within one store a namespace record declared outside the copy stays valid (records are
    // never freed before the store); across stores the target gets its own record.
    xmlNs *mapNamespace(xmlNs *ns, xmlNode *result)
    {
        if (!ns)
            return nullptr;
        if (xmlNs *mapped = m_namespaces.value(ns))
            return mapped;
        if (m_source == m_target)
            return ns;
        // The prefix xml needs no declaration: libxml2 keeps a record for it with the document,
        // and the search returns that one.
        xmlNs *own = xmlStrEqual(ns->prefix, BAD_CAST "xml")
                         ? made(xmlSearchNs(m_doc, result, ns->prefix))
                         : m_target->newNamespace(QByteArray(reinterpret_cast<const char *>(ns->href)),
                                                  QByteArray(reinterpret_cast<const char *>(ns->prefix)));
        // Remembered, so that a thousand elements in one outside namespace share a single new
        // record.
        m_namespaces.insert(ns, own);
        return own;
    }

    TreeStore *m_source;
    TreeStore *m_target;
    xmlDoc *m_doc;
    xmlNode *m_top = nullptr;
    // From a source record to the one that stands for it in the copy.
    QHash<const xmlNs *, xmlNs *> m_namespaces;
};

} // namespace

xmlNode *copyNode(const xmlNode *source, TreeStore *target, bool deep)
{
    return Copier(source, target).copy(source, deep);
}

} // namespace dom::detail
