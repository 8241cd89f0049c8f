#include "platform/catalog/Catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <libxml/catalog.h>
#include <libxml/xmlmemory.h>
#include <mutex>

namespace catalog {

namespace {

constexpr char SystemCatalog[] = "/etc/xml/catalog";

// libxml2 reads XML_CATALOG_FILES in place of the system catalog; we read both, the user's first.
void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitializeCatalog();
        if (!qEnvironmentVariableIsEmpty("XML_CATALOG_FILES") && QFile::exists(QString::fromLatin1(SystemCatalog)))
            xmlLoadCatalog(SystemCatalog);
    });
}

const xmlChar *orNull(const QByteArray &bytes)
{
    return bytes.isEmpty() ? nullptr : reinterpret_cast<const xmlChar *>(bytes.constData());
}

QString taken(xmlChar *found)
{
    if (!found)
        return QString();
    const QString address = QString::fromUtf8(reinterpret_cast<const char *>(found));
    xmlFree(found);
    return address;
}

QString localOrAddress(const QString &reference)
{
    if (reference.startsWith(u"file:", Qt::CaseInsensitive))
        return QUrl(reference).toLocalFile();
    return reference;
}

} // namespace

QString resolve(const QString &publicId, const QString &systemId)
{
    initialise();
    const QByteArray publicBytes = publicId.simplified().toUtf8();
    const QByteArray systemBytes = systemId.toUtf8();
    const QString found = taken(xmlCatalogResolve(orNull(publicBytes), orNull(systemBytes)));
    if (!found.isEmpty() || systemBytes.isEmpty())
        return found;
    // Schema sets are catalogued by URI rather than by system identifier.
    const QString byUri = taken(xmlCatalogResolveURI(orNull(systemBytes)));
    if (!byUri.isEmpty() || publicBytes.isEmpty())
        return byUri;
    // A delegateSystem entry whose catalogs lack the file ends libxml2's search before the public
    // identifier is tried (Debian delegates all of http://www.w3.org/Graphics/SVG/1.1/ to a
    // catalog without svg11-tiny.dtd, which its public identifier names).
    return taken(xmlCatalogResolvePublic(orNull(publicBytes)));
}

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

QString locate(const QString &publicId, const QString &systemId, const QString &base)
{
    const QString catalogued = resolve(publicId, systemId);
    if (!catalogued.isEmpty())
        return localOrAddress(catalogued);
    if (hasScheme(systemId))
        return localOrAddress(systemId);
    if (hasScheme(base) && !base.startsWith(u"file:", Qt::CaseInsensitive))
        return QUrl(base).resolved(QUrl(systemId)).toString();
    QString relative = systemId;
    relative.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(relative))
        return QDir::cleanPath(relative);
    const QString baseFile = localOrAddress(base);
    const QString folder = baseFile.isEmpty() ? QDir::currentPath() : QFileInfo(baseFile).absolutePath();
    return QDir::cleanPath(QDir(folder).filePath(relative));
}

} // namespace catalog
