#pragma once

#include <QString>

namespace catalog {

// The address the XML catalogs give for an external identifier, by its system identifier, its
// public identifier or its URI, and by the public identifier alone where the system
// identifier's delegated catalogs name nothing; empty when they give none. The catalogs are those of
// XML_CATALOG_FILES, when it is set, then the system's /etc/xml/catalog.
QString resolve(const QString &publicId, const QString &systemId);

// Where the text an external identifier names is read: the catalogs' address first, else the
// system identifier, a relative one against base (the file or URL that names it). A local
// path, or a URL of another scheme (file: URLs come back as paths).
QString locate(const QString &publicId, const QString &systemId, const QString &base);

// A scheme of two letters or more; "C:" is a drive, not a scheme.
bool hasScheme(const QString &reference);

} // namespace catalog
