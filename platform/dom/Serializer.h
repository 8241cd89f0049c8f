#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

struct _xmlNode;

namespace dom {

// Our own writer of the DOM: the declaration node as it stands, the DOCTYPE and its internal
// subset as they were read, namespace declarations where they stand plus any a moved node needs,
// and the layout of the text the tree was read from (FileLayout.h): its white space between
// nodes, start tags' spacing and quotes, and line ends. One pass into one buffer, UTF-8.
class Serializer
{
public:
    // Hands the text to the sink in pieces of about a megabyte, so that saving a large
    // document never holds a second copy of it.
    static void write(const _xmlNode *node, const std::function<void(QByteArrayView)> &sink);
    static QByteArray serialize(const _xmlNode *node);
    static QString escapeAttribute(const QString &value);

    // The indented layout of the source view: one line per element, comment, CDATA section
    // and processing instruction, each nesting level one TAB deeper; text stays trimmed on the
    // line of its start tag. Line breaks go only where white space is no content, so whatever
    // would not read back the same is written as it stands: an element whose character data
    // (text, CDATA sections, entity references) stands beside other nodes, an element with no
    // element that holds more than text (a CDATA section, a comment), an element under
    // xml:space="preserve".
    // Every element keeps its own namespace declarations. The text (UTF-8, LF line ends) goes
    // to the sink in pieces of about a megabyte.
    struct Layout
    {
        // Lines (from 0) of the start and end tags of the elements that hold elements.
        QList<int> blockStarts;
        QList<int> blockEnds;
    };
    static Layout layout(const _xmlNode *node, const std::function<void(QByteArrayView)> &sink);
};

} // namespace dom
