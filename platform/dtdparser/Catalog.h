#pragma once

#include <QString>

namespace dtd {

// The address the system's XML catalogs (libxml2's, from XML_CATALOG_FILES or /etc/xml/catalog)
// give for an external identifier; empty when they give none.
QString resolveFromCatalog(const QString &publicId, const QString &systemId);

} // namespace dtd
