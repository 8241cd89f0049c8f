#pragma once

#include "platform/dom/Node.h"

namespace dom {

// A processing instruction; the XML declaration is one, with the target "xml".
class ProcessingInstruction : public Node
{
public:
    ProcessingInstruction(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}

    QString target() const { return nodeName(); }
    QString data() const { return nodeValue(); }
    void setData(const QString &data) { setNodeValue(data); }
};

} // namespace dom
