#pragma once

#include "platform/dom/FileLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace dom::detail {

// How a start tag's text ("<name a='1' xmlns:p='u' ...", up to its closing ">" or "/>") is
// written: its attribute names in the order written, namespace declarations included, with the
// white space and quotes around each, the text of a value the writer would write otherwise, and
// the white space before the end. libxml2 keeps
// declarations apart from attributes and none of the spacing, so this is where they come from.
FileLayout::StartTag startTagOf(QByteArrayView tag);

// Whether a tag is written the plain way: one blank before each attribute, "=" alone, the
// quote given, each value as the writer writes it, and nothing before the end.
bool isPlainStartTag(const FileLayout::StartTag &tag, char quote);
// The same read from the text, without taking it apart.
bool isPlainStartTag(QByteArrayView tag, char quote);
// The quote of the tag's first attribute ('"' when it has none).
char firstQuote(QByteArrayView tag);

} // namespace dom::detail
