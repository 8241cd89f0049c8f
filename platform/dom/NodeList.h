#pragma once

#include "platform/dom/Handles.h"
#include "platform/dom/RefCounted.h"

#include <QList>

namespace dom {

// A list of nodes (IXMLDOMNodeList). childNodes is live: it follows the tree's changes.
// Other lists (getElementsByTagName, selections) hold the nodes found when they were made.
class NodeList : public RefCounted
{
public:
    virtual long length() const = 0;
    // Null outside 0..length-1.
    virtual NodePtr item(long index) const = 0;
    // Iteration from the current position; null at the end.
    NodePtr nextNode();
    void reset() { m_position = 0; }

    // A list holding exactly these nodes.
    static NodeListPtr fromNodes(QList<NodePtr> nodes);

private:
    long m_position = 0;
};

} // namespace dom
