#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

struct _xmlNode;

namespace dom {

// Our own writer of the DOM: the declaration node as it stands, the DOCTYPE's internal subset
// as it was read, namespace declarations where they stand plus any a moved node needs, and
// a newline where the parser dropped white space. One pass into one buffer, UTF-8.
class Serializer
{
public:
    // Hands the text to the sink in pieces of about a megabyte, so that saving a large
    // document never holds a second copy of it.
    static void write(const _xmlNode *node, const std::function<void(QByteArrayView)> &sink);
    static QByteArray serialize(const _xmlNode *node);
    static QString escapeAttribute(const QString &value);
};

} // namespace dom
