#pragma once

#include "platform/dom/Handles.h"
#include "platform/dom/NodeType.h"
#include "platform/dom/RefCounted.h"

#include <QString>

struct _xmlNode;
struct _xmlNs;
struct _xmlDoc;

namespace dom {

class TreeStore;
class Selection;

// A node of a document, shaped after MSXML's IXMLDOMNode. One wrapper exists per libxml2
// node that a handle reaches; it keeps its document alive, and a node removed from its tree
// lives as long as a handle holds it.
class Node : public RefCounted
{
public:
    NodeType nodeType() const;
    QString nodeName() const;
    QString baseName() const;
    QString prefix() const;
    QString namespaceURI() const;

    // Null for kinds that have no value (element, document, fragment, ...).
    QString nodeValue() const;
    void setNodeValue(const QString &value);
    QString text() const;
    void setText(const QString &text);
    QString xml() const;

    NodePtr parentNode() const;
    NodePtr firstChild() const;
    NodePtr lastChild() const;
    NodePtr previousSibling() const;
    NodePtr nextSibling() const;
    NodeListPtr childNodes() const;
    NamedNodeMapPtr attributes() const; // null for every kind but elements
    DocumentPtr ownerDocument() const;  // null for a document
    bool hasChildNodes() const;

    NodePtr appendChild(const NodePtr &newChild);
    NodePtr insertBefore(const NodePtr &newChild, const NodePtr &refChild);
    NodePtr removeChild(const NodePtr &oldChild);
    NodePtr replaceChild(const NodePtr &newChild, const NodePtr &oldChild);
    NodePtr cloneNode(bool deep) const;

    // XPath 1.0 under this node (see XPath.h); the selection lists the nodes in document order.
    Ptr<Selection> selectNodes(const QString &expression) const;
    NodePtr selectSingleNode(const QString &expression) const;

    // The libxml2 node behind this one, for the layer's own XPath and validation code.
    // Null for a namespace declaration attribute (see namespaceDeclaration()).
    _xmlNode *rawNode() const noexcept { return m_node; }
    _xmlNs *namespaceDeclaration() const noexcept { return m_ns; }

    // The wrapper of a libxml2 node (created on first use); null for null.
    static NodePtr wrap(_xmlNode *node);
    // For the layer: the storage the node lives in and the document that owns it.
    TreeStore *tree() const noexcept { return m_tree; }
    Document *document() const noexcept;

protected:
    Node(TreeStore *tree, _xmlNode *node, _xmlNs *declaration = nullptr);
    ~Node() override;
    void lastReleased() noexcept override;
    void requireWritable() const;

private:
    friend class TreeStore;
    friend class Document;
    friend class Attribute;
    TreeStore *m_tree;
    _xmlNode *m_node;
    _xmlNs *m_ns;
};

} // namespace dom
