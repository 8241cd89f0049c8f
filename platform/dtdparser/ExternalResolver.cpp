#include "platform/dtdparser/ExternalResolver.h"

#include "platform/dtdparser/Catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace dtd {

namespace {

// A scheme of two letters or more; "C:" is a drive, not a scheme.
bool hasScheme(const QString &reference)
{
    const qsizetype colon = reference.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i)
        if (!reference[i].isLetterOrNumber() && reference[i] != u'+' && reference[i] != u'-' && reference[i] != u'.')
            return false;
    return true;
}

QString localOrAddress(const QString &reference)
{
    if (reference.startsWith(u"file:", Qt::CaseInsensitive))
        return QUrl(reference).toLocalFile();
    return reference;
}

} // namespace

ExternalResolver::ExternalResolver(bool allowNetwork, net::FetchLimits limits)
    : m_allowNetwork(allowNetwork)
    , m_limits(limits)
{}

QString ExternalResolver::locate(const QString &publicId, const QString &systemId, const QString &base) const
{
    const QString catalogued = resolveFromCatalog(publicId, systemId);
    if (!catalogued.isEmpty())
        return localOrAddress(catalogued);
    if (hasScheme(systemId))
        return localOrAddress(systemId);
    if (net::isHttpUrl(base))
        return QUrl(base).resolved(QUrl(systemId)).toString();
    QString relative = systemId;
    relative.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(relative))
        return QDir::cleanPath(relative);
    const QString folder = base.isEmpty() ? QDir::currentPath() : QFileInfo(base).absolutePath();
    return QDir::cleanPath(QDir(folder).filePath(relative));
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
    if (hasScheme(location)) {
        error = QStringLiteral("Cannot read \"%1\": only files and http(s) addresses can be read").arg(location);
        return nullptr;
    }
    return TextSource::openFile(location, error);
}

} // namespace dtd
