/*
 * Turns the identifiers of an external text into a location, and a location into a TextSource. The
 * string from locate() is meant for open(), which fetches http(s) addresses whole into memory,
 * refuses other schemes and treats the rest as file paths.
 */
#include "platform/dtdparser/ExternalResolver.h"

#include "platform/catalog/Catalog.h"

namespace dtd {

ExternalResolver::ExternalResolver(bool allowNetwork, net::FetchLimits limits)
    : m_allowNetwork(allowNetwork)
    , m_limits(limits)
{}

QString ExternalResolver::locate(const QString &publicId, const QString &systemId, const QString &base) const
{
    return catalog::locate(publicId, systemId, base);
}

std::unique_ptr<TextSource> ExternalResolver::open(const QString &location, QString &error) const
{
    if (net::isHttpUrl(location)) {
        if (!m_allowNetwork) {
            error = QStringLiteral("Reading \"%1\" needs the network, which is not allowed here").arg(location);
            return nullptr;
        }
        net::FetchResult fetched = net::fetchUrl(location, m_limits);
        if (!fetched.ok) {
            error = fetched.error;
            return nullptr;
        }
        return TextSource::fromBytes(fetched.data, location, error);
    }
    // Has to follow the http(s) branch, since those addresses carry a scheme too and would be
    // refused here.
    if (catalog::hasScheme(location)) {
        error = QStringLiteral("Cannot read \"%1\": only files and http(s) addresses can be read").arg(location);
        return nullptr;
    }
    return TextSource::openFile(location, error);
}

} // namespace dtd
