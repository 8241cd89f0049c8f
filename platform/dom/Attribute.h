#pragma once

#include "platform/dom/Node.h"

namespace dom {

// An attribute (IXMLDOMAttribute): no parent and no siblings. A namespace declaration is
// an attribute too; it stands for the libxml2 namespace record it declares.
class Attribute : public Node
{
public:
    Attribute(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}
    Attribute(TreeStore *tree, _xmlNs *declaration) : Node(tree, nullptr, declaration) {}

    QString name() const { return nodeName(); }
    QString value() const { return nodeValue(); }
    void setValue(const QString &value) { setNodeValue(value); }
    bool specified() const { return true; }
    bool isNamespaceDeclaration() const { return namespaceDeclaration() != nullptr; }

    // For the layer: the element a namespace declaration stands on (null when removed),
    // and a new value for it (the old record stays for the nodes that use it).
    _xmlNode *declarationOwner() const { return m_declarationOwner; }
    void setDeclarationOwner(_xmlNode *element) { m_declarationOwner = element; }
    void setDeclarationValue(const QString &uri);

private:
    _xmlNode *m_declarationOwner = nullptr;
};

} // namespace dom
