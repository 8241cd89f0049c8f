#pragma once

#include "platform/dom/SchemaCompiler.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dom::detail {

inline constexpr char xdrNamespace[] = "urn:schemas-microsoft-com:xml-data";
inline constexpr char xdrDatatypesNamespace[] = "urn:schemas-microsoft-com:datatypes";

// True when the image's document element is an XDR <Schema>.
bool isXdrSchema(const QByteArray &image);

// The XML Schemas that validate what the XDR schema describes, one per namespace, the first for
// targetNamespace (empty: no namespace). An element type named without a prefix is of
// targetNamespace; a name with a prefix (of an element type or an attribute type) is of the
// namespace the XDR binds the prefix to; attributes of the schema-instance namespace are known
// to every validator and left out. Raises ComError for an XDR that cannot be read, an unknown
// data type, a prefix the XDR does not bind or a reference to an undeclared type.
QList<SchemaSource> xdrToXsd(const QByteArray &xdr, const QString &targetNamespace);

} // namespace dom::detail
