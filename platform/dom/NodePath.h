#pragma once

#include <QString>

struct _xmlNode;

namespace dom::detail {

// Where a node stands, for messages: "the element /r/a[2]" for the element it is or stands in,
// "the document" above the document element. Long names and deep paths are shortened in the
// middle, so the place stays readable when a name or the nesting is what is wrong.
QString placeOf(const _xmlNode *node);

} // namespace dom::detail
