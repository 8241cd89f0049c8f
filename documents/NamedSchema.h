#pragma once

#include "platform/dom/Dom.h"

#include <QString>

// The local file of the schema that the document element's xsi:schemaLocation names for the
// element's own namespace (or its xsi:noNamespaceSchemaLocation), found as validation finds
// it: through the XML catalogs, else relative to the document. Empty when the document names
// none, or names it by a web address.
QString namedSchemaPath(const dom::DocumentPtr &xml, const QString &documentPath);
