#pragma once

#include "platform/dom/Handles.h"

#include <QByteArrayView>
#include <QString>

struct _xmlNode;
struct _xmlAttr;

namespace dom {

class TreeStore;

// A read-only look at an element, with no handle and no bookkeeping: its name, its attributes,
// its child elements and its text, for code that reads many elements once (the bulk loader).
// Names are UTF-8 as the document holds them. A view stays valid while its tree keeps the
// element; it must not outlive a change to it.
class ElementView
{
public:
    // An attribute of the element, in document order; namespace declarations are not among them.
    class Attribute
    {
    public:
        explicit operator bool() const { return m_attr != nullptr; }
        QByteArrayView localName() const;
        bool hasPrefix() const;
        QString value() const;
        Attribute next() const;

    private:
        friend class ElementView;
        Attribute(const _xmlAttr *attr, const TreeStore *store) : m_attr(attr), m_store(store) {}
        const _xmlAttr *m_attr;
        const TreeStore *m_store;
    };

    ElementView() = default;
    explicit ElementView(const ElementPtr &element);
    // For the layer: a node of element type (null for anything else) in a tree of this layer's
    // store, or in one of libxml2's own (no store).
    ElementView(const _xmlNode *node, const TreeStore *store);

    explicit operator bool() const { return m_node != nullptr; }
    QByteArrayView localName() const;
    // The name with its prefix, as written.
    QString qualifiedName() const;
    Attribute firstAttribute() const;
    ElementView firstChildElement() const;
    ElementView nextSiblingElement() const;
    // Its text and CDATA children (and what entity references among them stand for), joined
    // as they are: nothing trimmed or collapsed.
    QString text() const;

private:
    const _xmlNode *m_node = nullptr;
    const TreeStore *m_store = nullptr; // prefixes no declaration binds live there
};

} // namespace dom
