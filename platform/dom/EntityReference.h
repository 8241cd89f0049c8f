#pragma once

#include "platform/dom/Node.h"

namespace dom {

// An entity reference; its children are the entity's content and cannot be changed.
class EntityReference : public Node
{
public:
    EntityReference(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}
};

} // namespace dom
