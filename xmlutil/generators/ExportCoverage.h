#pragma once

#include "platform/dom/Dom.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Whether an export of a document into tables keeps every value. The export writes one row per
// element named like a table; a row takes the element's attributes, its own text (in a column
// named like the element) and the text of child elements named like its columns. Every text
// and attribute value inside such an element must reach a column, or the export stops before
// writing and names what it cannot place.
namespace exportcoverage {

// An element's text: its text and CDATA children, joined (empty, never null, when it has
// none). Blank text (the layout between elements) counts as none where values are looked for.
QString ownText(const dom::NodePtr &element);

// The names among these whose elements hold text of their own somewhere under the root.
QSet<QString> namesWithText(const dom::ElementPtr &root, const QSet<QString> &names);

// What the export into these tables (name -> columns) would leave out, each said in a few
// words, in document order and each kind once; empty when every value has a place. Values the
// field choices leave out on purpose (no element fields, no attributes) are not counted.
QStringList unplacedValues(const dom::ElementPtr &root, const QHash<QString, QStringList> &tables, bool fromElements,
                           bool fromAttributes);

} // namespace exportcoverage
