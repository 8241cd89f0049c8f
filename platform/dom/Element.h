#pragma once

#include "platform/dom/Node.h"

namespace dom {

// An element (IXMLDOMElement). Attribute names are qualified names as written ("p:name");
// "xmlns" and "xmlns:p" are namespace declarations, listed and edited like attributes.
class Element : public Node
{
public:
    Element(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}

    QString tagName() const { return nodeName(); }
    // A null QString when the element has no such attribute.
    QString getAttribute(const QString &name) const;
    // Replacing a value keeps the attribute's place; a new attribute goes last.
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    AttributePtr getAttributeNode(const QString &name) const;
    // Returns the attribute it replaced, or null.
    AttributePtr setAttributeNode(const AttributePtr &attribute);
    AttributePtr removeAttributeNode(const AttributePtr &attribute);
    // Descendant elements named so ("*" for all), in document order.
    NodeListPtr getElementsByTagName(const QString &name) const;

    // Not MSXML's: this element is written with the white space another element of the same
    // document had inside and after it and with its start tag's spacing, so that an element
    // that replaces another under a new name keeps the file's layout.
    void takeLayoutOf(const ElementPtr &other);
};

} // namespace dom
