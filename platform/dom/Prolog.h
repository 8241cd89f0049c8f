#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace dom::detail {

// What libxml2 does not keep of a document's prolog: the XML declaration's text, the internal
// subset and the white space between the nodes, as written. Null strings when the document has
// none.
struct Prolog
{
    QString declaration;    // between "<?xml" and "?>", without the blanks after "<?xml"
    QString internalSubset; // between "[" and "]"
    QString doctypeHead;    // from "<!DOCTYPE" up to "[", or up to ">" without a subset
    QString doctypeTail;    // between "]" and ">"
    bool hasDoctype = false;
    bool complete = true; // false when the bytes ended inside the prolog
    // The white space after each node before the document element, in order: the declaration,
    // comments, processing instructions, the DOCTYPE.
    QList<QByteArray> gaps;
    QByteArray leading; // the white space before the first node, when there is no declaration
    bool crlf = false;          // the first line ends with CR LF
    bool byteOrderMark = false; // UTF-8 with a byte-order mark
    bool wide = false;          // UTF-16
};

// Reads the prolog of raw document bytes (the whole document, or its beginning) (any BOM, UTF-8, UTF-16 or an
// ASCII-compatible encoding, decoded with the declared encoding).
Prolog scanProlog(const QByteArray &bytes);

} // namespace dom::detail
