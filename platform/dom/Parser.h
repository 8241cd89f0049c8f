#pragma once

#include "platform/dom/FileLayout.h"
#include "platform/dom/ParseError.h"
#include "platform/dom/Prolog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <libxml/tree.h>

namespace dom::detail {

struct ParseOptions
{
    bool validate = true;            // against the DOCTYPE's DTD, when there is one
    bool resolveExternals = true;    // read the external DTD and entities; else nothing external
    bool fromText = false;           // the bytes are UTF-8 text whatever the declaration says
    bool substituteEntities = false; // entity references replaced by their content
    bool schemaCache = false;        // a schema cache will validate the tree (with validate)
    // White-space-only text outside xml:space="preserve" never made (WhiteSpace.h). A parse
    // that validates against the DTD or against schemas keeps it: the grammar judges the text
    // as written.
    bool dropBlanks = false;
};

// The attribute names of an element as written, where libxml2 loses their order.
struct AttributeOrder
{
    xmlNode *element;
    QList<QByteArray> names;
};

struct ParseOutcome
{
    xmlDoc *doc = nullptr; // null when the parse failed; then error holds the first error
    ParseError error;
    Prolog prolog;
    QList<AttributeOrder> attributeOrders;
    QList<const xmlNs *> defaultedDeclarations; // supplied by the DTD, not written
    bool blanksDropped = false;                 // the parse dropped blank text itself
    FileLayout layout;
    // The end of the text (its last 64 KB), where the nodes after the document element stand;
    // null when it was not read (UTF-16).
    QByteArray tail;
    // What could not be read of the DTD and entities ("address: why"); no validity error counts
    // then. A load failure of its own never fails the parse.
    QStringList unread;
};

// Parses a document image with its own error context. External DTDs and entities come through
// the one entity loader (EntityLoader.h): the XML catalogs, local files, then our fetcher under
// the read policy (ExternalReads.h); libxml2 never touches the network, and without
// resolveExternals nothing external is read. Entity-expansion limits stay on; text nodes may
// pass libxml2's 10 MB limit.
ParseOutcome parseBytes(const QByteArray &bytes, const QString &baseUrl, const ParseOptions &options);
// The same for a local file, read by libxml2 in chunks rather than held whole in memory.
ParseOutcome parseFile(const QString &path, const ParseOptions &options);

} // namespace dom::detail
