#pragma once

#include "ParseError.h"
#include "Prolog.h"

#include <QByteArray>
#include <QString>
#include <libxml/tree.h>

namespace dom::detail {

struct ParseOptions {
    bool validate = true;           // against the DOCTYPE's DTD, when there is one
    bool resolveExternals = true;   // read the external DTD and entities
    bool fromText = false;          // the bytes are UTF-8 text whatever the declaration says
    bool substituteEntities = false; // entity references replaced by their content
};

struct ParseOutcome {
    xmlDoc *doc = nullptr; // null when the parse failed; then error holds the first error
    ParseError error;
    Prolog prolog;
};

// Parses a document image with its own error context. libxml2 never touches the network:
// http(s) DTDs and entities come through our fetcher, with its limits; other external
// resources are local files. Entity-expansion limits stay on.
ParseOutcome parseBytes(const QByteArray &bytes, const QString &baseUrl, const ParseOptions &options);

} // namespace dom::detail
