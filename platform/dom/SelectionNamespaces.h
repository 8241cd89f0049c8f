#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace dom {

// One entry of the "SelectionNamespaces" property: xmlns:p='uri' (prefix empty for xmlns='uri').
struct NamespaceBinding
{
    QByteArray prefix;
    QByteArray uri;
};

// Parses the property's text: blank-separated xmlns or xmlns:p pseudo-attributes in ' or "
// quotes, with the predefined entities and character references decoded. A prefixed entry
// without "=value" binds nothing. Raises ComError(E_FAIL) on any other text.
QList<NamespaceBinding> parseSelectionNamespaces(const QString &text);

} // namespace dom
