#pragma once

#include <QByteArray>
#include <QString>

namespace dom::detail {

inline constexpr char xdrNamespace[] = "urn:schemas-microsoft-com:xml-data";
inline constexpr char xdrDatatypesNamespace[] = "urn:schemas-microsoft-com:datatypes";

// True when the image's document element is an XDR <Schema>.
bool isXdrSchema(const QByteArray &image);

// The XML Schema that validates what the XDR schema describes, with its element types in
// targetNamespace (empty: no namespace). Raises ComError for an XDR that cannot be read, an
// unknown data type or a reference to an undeclared type.
QByteArray xdrToXsd(const QByteArray &xdr, const QString &targetNamespace);

} // namespace dom::detail
