#pragma once

#include "platform/dtdparser/TextSource.h"
#include "platform/net/HttpFetch.h"

#include <QString>
#include <memory>

namespace dtd {

// Finds and opens the texts that external identifiers name: a catalog entry first, then the
// system identifier, relative ones against the file or URL the declaration stands in. Local
// files are read directly; http and https only through the project's fetcher, with its limits,
// and only when the network is allowed. Other URL schemes are refused.
class ExternalResolver
{
public:
    explicit ExternalResolver(bool allowNetwork, net::FetchLimits limits = {});

    // A local path or an http(s) URL.
    QString locate(const QString &publicId, const QString &systemId, const QString &base) const;
    // Null, with a reason, when the text cannot be had.
    std::unique_ptr<TextSource> open(const QString &location, QString &error) const;

private:
    bool m_allowNetwork;
    net::FetchLimits m_limits;
};

} // namespace dtd
