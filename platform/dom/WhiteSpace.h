#pragma once

#include <libxml/tree.h>

namespace dom::detail {

// Drops white-space-only text outside xml:space="preserve" from a freshly parsed tree,
// marking where it stood so that the writer puts a newline there and words stay apart.
void dropIgnorableWhiteSpace(xmlDoc *doc);

} // namespace dom::detail
