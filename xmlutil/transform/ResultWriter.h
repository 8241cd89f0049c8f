#pragma once

#include <QString>

struct _xmlDoc;
struct _xsltStylesheet;

namespace xslt {

// Writes a transformation's result to the file as the stylesheet's xsl:output says: through a
// temporary file beside it, renamed over it only once everything is written. Raises
// HVXException when the file cannot be written; the file is then left as it was.
void writeResult(_xmlDoc *result, _xsltStylesheet *stylesheet, const QString &path);

} // namespace xslt
