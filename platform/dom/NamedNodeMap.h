#pragma once

#include "platform/dom/Handles.h"
#include "platform/dom/RefCounted.h"

#include <QString>

namespace dom {

// The attributes of an element (IXMLDOMNamedNodeMap), namespace declarations included, in
// the order the element shows them; live. Also the entities of a document type (read-only).
class NamedNodeMap : public RefCounted
{
public:
    virtual long length() const = 0;
    virtual NodePtr item(long index) const = 0;
    virtual NodePtr getNamedItem(const QString &name) const;
    // Adds or replaces an attribute; returns the attribute it replaced, or null.
    virtual NodePtr setNamedItem(const NodePtr &node) = 0;
    virtual NodePtr removeNamedItem(const QString &name) = 0;
    NodePtr nextNode();
    void reset() { m_position = 0; }

private:
    long m_position = 0;
};

} // namespace dom
