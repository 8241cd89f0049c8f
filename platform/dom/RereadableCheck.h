#pragma once

#include <QString>

struct _xmlNode;

namespace dom::detail {

// Raises ComError, before anything is written, when a document written in this encoding could
// not be read again: what our reader's limits refuse (see ReadLimits.h), an encoding that XML
// readers do not read back (UTF-7), or a character the encoding lacks where no character
// reference can stand in for it (a name, a comment, a processing instruction, a CDATA section,
// the DOCTYPE). The message names the character and where it is. Text and attribute values
// take character references and pass.
void requireRereadable(const _xmlNode *document, const QString &encoding);

} // namespace dom::detail
