#pragma once

#include "platform/dom/Node.h"

namespace dom {

// The DOCTYPE node (IXMLDOMDocumentType). It shows no children; its declarations are
// written back as they were read.
class DocumentType : public Node
{
public:
    DocumentType(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}

    QString name() const { return nodeName(); }
    QString publicId() const;
    QString systemId() const;
    // The internal subset's text between "[" and "]", as read.
    QString internalSubset() const;
    // General entities of the internal, then the external subset, in declaration order.
    NamedNodeMapPtr entities() const;

    // An attribute the DTD gives a value (a default or #FIXED) where an element goes without it.
    struct AttributeDefault
    {
        QString element;   // the element's name as written, prefix included
        QString attribute; // likewise
        QString value;
    };
    // Those of the internal, then the external subset, in declaration order; the first
    // declaration of an attribute binds, as XML reads them.
    QList<AttributeDefault> attributeDefaults() const;
};

// An entity declaration (IXMLDOMEntity).
class Entity : public Node
{
public:
    Entity(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}

    QString publicId() const;
    QString systemId() const;
    QString notationName() const;
};

} // namespace dom
