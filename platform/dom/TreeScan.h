#pragma once

#include "platform/dom/NodeType.h"

#include <QStringList>

namespace dom {

class Node;

// Reads for the tree windows of big documents: they go over the libxml2 tree and wrap no node
// they do not hand out.

// A set of node kinds, one bit per NodeType.
using NodeKinds = unsigned;
constexpr NodeKinds kindBit(NodeType type)
{
    return 1u << unsigned(type);
}

// Whether the node has an attribute (NODE_ATTRIBUTE in kinds) or a child of one of the kinds.
bool hasMemberOfKinds(const Node &node, NodeKinds kinds);

// The attributes at and below an element or document whose names begin with "xmlns" and whose
// values are not empty, in document order, each written as name="value". Elements are entered,
// entity references are not.
QStringList namespaceDeclarationTexts(const Node &top);

} // namespace dom
