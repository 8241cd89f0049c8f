#pragma once

#include "platform/dom/Node.h"

namespace dom {

// A fragment: inserting it inserts its children.
class DocumentFragment : public Node
{
public:
    DocumentFragment(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}
};

} // namespace dom
