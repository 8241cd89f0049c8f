#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <memory>

namespace dtd {
class DTDDocument;
}

// The DTD a document's DOCTYPE gives it, its internal subset and the external subset it names
// (found through the XML catalogs, or as a local file), as the DTD parser reads it. Null when
// the document has no DOCTYPE, or the parser cannot read its DTD or finds nothing usable in it:
// the document's DTD questions are then answered from the inferred DTD.
std::unique_ptr<dtd::DTDDocument> parseDoctypeDtd(const dom::DocumentPtr &xml, const QString &documentPath);
