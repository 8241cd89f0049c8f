/*
 * Walks elements, attributes and text directly on libxml2's structures, without creating node
 * wrappers. Each view passes its store on to the views made from it, so that prefixes without a
 * declaration can still be looked up. A walk ends with a null view, and the accessors use their
 * pointer unchecked, so a view has to be tested before it is read.
 */
#include "platform/dom/ElementView.h"

#include "platform/dom/Element.h"
#include "platform/dom/TreeStore.h"

#include <libxml/tree.h>

namespace dom {

namespace {

// Copies nothing: the result points into the tree's own string and is valid only as long as that
// string.
QByteArrayView viewOf(const xmlChar *text)
{
    return text ? QByteArrayView(reinterpret_cast<const char *>(text)) : QByteArrayView();
}

// The given node itself counts, so callers pass the first child or the next sibling. Text,
// comments and other nodes in between are skipped.
const xmlNode *elementFrom(const xmlNode *node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// Comments, processing instructions and child elements add nothing. An entity reference's child is
// the entity's declaration, and that one's children are the content, hence the two steps down;
// references inside the content are followed by the recursion.
void appendContent(const xmlNode *node, QByteArray &text)
{
    for (const xmlNode *child = node; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            text += viewOf(child->content);
        else if (child->type == XML_ENTITY_REF_NODE && child->children)
            appendContent(child->children->children, text);
    }
}

} // namespace

ElementView::ElementView(const xmlNode *node, const TreeStore *store)
    : m_node(node && node->type == XML_ELEMENT_NODE ? node : nullptr)
    , m_store(store)
{}

ElementView::ElementView(const ElementPtr &element)
    : ElementView(element ? element->rawNode() : nullptr, element ? element->tree() : nullptr)
{}

QByteArrayView ElementView::localName() const
{
    return viewOf(m_node->name);
}

QString ElementView::qualifiedName() const
{
    // A bound prefix comes first, then one the store remembers as unbound; without a store there
    // is only the local name.
    const QByteArray prefix = m_node->ns && m_node->ns->prefix ? viewOf(m_node->ns->prefix).toByteArray()
                              : m_store                        ? m_store->unboundPrefix(m_node)
                                                               : QByteArray();
    const QString local = QString::fromUtf8(localName());
    return prefix.isEmpty() ? local : QString::fromUtf8(prefix) + u':' + local;
}

ElementView::Attribute ElementView::firstAttribute() const
{
    return Attribute(m_node->properties, m_store);
}

ElementView ElementView::firstChildElement() const
{
    return ElementView(elementFrom(m_node->children), m_store);
}

ElementView ElementView::nextSiblingElement() const
{
    return ElementView(elementFrom(m_node->next), m_store);
}

QString ElementView::text() const
{
    const xmlNode *only = m_node->children;
    // The usual case, one text node, without a copy in between.
    if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
        return QString::fromUtf8(viewOf(only->content));
    // Starting from "" rather than a null array makes an element without text give an empty
    // string, not a null one.
    QByteArray text("");
    appendContent(m_node->children, text);
    return QString::fromUtf8(text);
}

QByteArrayView ElementView::Attribute::localName() const
{
    return viewOf(m_attr->name);
}

// True for an unbound prefix as well, which libxml2's own structure does not show.
bool ElementView::Attribute::hasPrefix() const
{
    return (m_attr->ns && m_attr->ns->prefix)
           || (m_store && !m_store->unboundPrefix(reinterpret_cast<const xmlNode *>(m_attr)).isEmpty());
}

QString ElementView::Attribute::value() const
{
    const xmlNode *only = m_attr->children;
    // An attribute with an empty value may have no child at all, so this is an ordinary case and
    // gives an empty string.
    if (!only)
        return QStringLiteral("");
    if (!only->next && only->type == XML_TEXT_NODE)
        return QString::fromUtf8(viewOf(only->content));
    // Several children occur when the value contains entity references; their content is joined
    // in.
    QByteArray text("");
    appendContent(only, text);
    return QString::fromUtf8(text);
}

ElementView::Attribute ElementView::Attribute::next() const
{
    return Attribute(m_attr->next, m_store);
}

} // namespace dom
