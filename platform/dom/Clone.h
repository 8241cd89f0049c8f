#pragma once

#include <libxml/tree.h>

namespace dom {
class TreeStore;
}

namespace dom::detail {

// A copy of a node (with its attributes, and with its descendants when deep) made in the
// target store and left unlinked there. Namespaces, prefixes without a namespace, attribute
// order and white-space marks are copied; entity references are resolved in the target.
xmlNode *copyNode(const xmlNode *source, TreeStore *target, bool deep);

} // namespace dom::detail
