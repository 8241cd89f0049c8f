#pragma once

#include "platform/dtdparser/DTDDocument.h"
#include "platform/dtdparser/Subset.h"

#include <QString>
#include <memory>

namespace dtd {

// Reads a DTD file into a DTDDocument. External parameter entities and subsets are read from
// files next to the DTD, through the system's XML catalogs, or, when the network is allowed,
// over http(s) through the project's fetcher.
class Parser
{
public:
    Parser(const QString &path, bool allowNetwork);
    ~Parser();

    // Null when the file cannot be read; DTDParseException when its text breaks the grammar or
    // the parser's limits. With guessRoot the document names the element a document of this
    // DTD most likely starts with.
    std::unique_ptr<DTDDocument> parse(bool guessRoot);

    // A DTD given as text; relative references resolve against baseUri (a file or URL) and
    // errors name it. A document's internal subset is read by the stricter rules XML sets there.
    static std::unique_ptr<DTDDocument> parseText(const QString &text, const QString &baseUri, bool allowNetwork,
                                                  bool guessRoot = true, Subset subset = Subset::External);

private:
    QString m_path;
    bool m_allowNetwork;
};

} // namespace dtd
