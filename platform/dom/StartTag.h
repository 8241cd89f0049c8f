#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace dom::detail {

// The attribute names of a start tag's text ("<name a='1' xmlns:p='u' ..."), in the order
// written, namespace declarations included. libxml2 keeps declarations apart from
// attributes, so this is where their order comes from.
QList<QByteArray> attributeNamesInTag(QByteArrayView tag);

} // namespace dom::detail
