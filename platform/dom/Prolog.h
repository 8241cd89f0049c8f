#pragma once

#include <QByteArray>
#include <QString>

namespace dom::detail {

// What libxml2 does not keep of a document's prolog: the XML declaration's text and the
// internal subset as written. Null strings when the document has none.
struct Prolog
{
    QString declaration;    // between "<?xml" and "?>", trimmed
    QString internalSubset; // between "[" and "]"
    bool hasDoctype = false;
    bool complete = true; // false when the bytes ended inside the prolog
};

// Reads the prolog of raw document bytes (the whole document, or its beginning) (any BOM, UTF-8, UTF-16 or an
// ASCII-compatible encoding, decoded with the declared encoding).
Prolog scanProlog(const QByteArray &bytes);

} // namespace dom::detail
