/*
 * Asks libxml2's catalogs to map an external identifier to an address, passing an empty identifier
 * as null.
 */
#include "platform/dtdparser/Catalog.h"

#include <libxml/catalog.h>
#include <libxml/xmlmemory.h>
#include <mutex>

namespace dtd {

QString resolveFromCatalog(const QString &publicId, const QString &systemId)
{
    static std::once_flag once;
    // Concurrent first callers wait here until the catalogs are initialised.
    std::call_once(once, [] { xmlInitializeCatalog(); });
    const QByteArray publicBytes = publicId.simplified().toUtf8();
    const QByteArray systemBytes = systemId.toUtf8();
    xmlChar *found =
        xmlCatalogResolve(publicId.isEmpty() ? nullptr : reinterpret_cast<const xmlChar *>(publicBytes.constData()),
                          systemId.isEmpty() ? nullptr : reinterpret_cast<const xmlChar *>(systemBytes.constData()));
    if (!found)
        return QString();
    const QString address = QString::fromUtf8(reinterpret_cast<const char *>(found));
    // The string libxml2 returns belongs to the caller, so it is freed once its text is copied.
    xmlFree(found);
    return address;
}

} // namespace dtd
