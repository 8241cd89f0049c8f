#pragma once

#include "platform/dom/ElementView.h"

#include <QByteArray>
#include <QString>

struct _xmlTextReader;
struct _xmlError;

namespace dom {

// Reads an XML file one child element of its document element at a time, for loaders of files
// too large to hold whole: only the child being read is in memory, and its memory serves the
// next. Text and comments between the children are passed over. A file that is not
// well-formed raises, naming the reason and the line.
class ChildStream
{
public:
    // Reads up to the document element.
    explicit ChildStream(const QString &path);
    ~ChildStream();
    ChildStream(const ChildStream &) = delete;
    ChildStream &operator=(const ChildStream &) = delete;

    // A file with a document type declaration may define entities and defaults that this
    // reading does not apply: such a file is for a whole-document load.
    bool hasDoctype() const { return m_doctype; }
    // The document element's name as written ("p:Data").
    QString rootName() const { return m_rootName; }
    // The next child element, or a null view after the last. The view of the child before is
    // no longer valid.
    ElementView next();

private:
    [[noreturn]] void failRead() const;
    static void keepError(void *stream, _xmlError *error);

    QString m_path;
    _xmlTextReader *m_reader = nullptr;
    QString m_rootName;
    bool m_doctype = false;
    bool m_onChild = false; // the reader stands on the child handed out last
    bool m_done = false;
    QString m_error; // the reader's first error
    int m_errorLine = 0;
};

} // namespace dom
