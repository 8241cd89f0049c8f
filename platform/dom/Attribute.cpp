/*
 * Gives a namespace declaration a single wrapper and changes its value by exchanging libxml2
 * records. The record's _private field leads to its wrapper, so wrapDeclaration hands the same
 * Attribute out again; setDeclarationValue moves that link and m_ns to the new record and leaves
 * the old one in the store's keeping.
 */
#include "platform/dom/Attribute.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

namespace dom {

using namespace detail;

namespace detail {

NodePtr wrapDeclaration(TreeStore *tree, xmlNs *declaration, xmlNode *element)
{
    if (declaration->_private)
        return NodePtr(static_cast<Node *>(declaration->_private));
    auto *attribute = new Attribute(tree, declaration);
    attribute->setDeclarationOwner(element);
    return NodePtr(attribute);
}

} // namespace detail

// Nodes keep pointing to the old record, so the namespace they were made in does not change.
void Attribute::setDeclarationValue(const QString &uri)
{
    xmlNs *old = m_ns;
    const QByteArray href = uri.toUtf8();
    if (xmlStrEqual(old->href, xmlText(href)))
        return;
    if (m_declarationOwner) {
        checkBinding(old->prefix, xmlText(href));
        checkPrefixFree(m_declarationOwner, old->prefix, xmlText(href));
    }
    xmlNs *fresh = made(xmlNewNs(nullptr, xmlText(href), old->prefix));
    if (m_declarationOwner) {
        // Slots name declarations by address, so the slot with the old record is redirected and
        // the declaration keeps its place among the attributes.
        QList<TreeStore::AttributeSlot> order = m_tree->attributeOrder(m_declarationOwner);
        for (auto &slot : order)
            if (slot.declaration == old)
                slot.declaration = fresh;
        for (xmlNs **link = &m_declarationOwner->nsDef; *link; link = &(*link)->next)
            if (*link == old) {
                fresh->next = old->next;
                *link = fresh;
                // Otherwise the removed record would still lead into the element's list.
                old->next = nullptr;
                break;
            }
        m_tree->setAttributeOrder(m_declarationOwner, order);
    } else {
        m_tree->keepNamespace(fresh);
    }
    m_tree->keepNamespace(old);
    old->_private = nullptr;
    fresh->_private = this;
    m_ns = fresh;
    m_tree->touch();
}

} // namespace dom
