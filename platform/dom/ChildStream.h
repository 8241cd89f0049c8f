#pragma once

#include "platform/dom/Handles.h"

#include <QByteArray>
#include <QString>

struct _xmlTextReader;
struct _xmlError;

namespace dom {

// Reads an XML file one child element of its document element at a time, for loaders of files
// too large to hold whole: each child comes in a small document of its own, under a document
// element that stands for the file's (its name and namespace declarations), and the memory of
// one child is reused for the next. Text and comments between the children are passed over.
// A file that is not well-formed raises, naming the reason and the line.
class ChildStream
{
public:
    // Reads up to the document element.
    explicit ChildStream(const QString &path);
    ~ChildStream();
    ChildStream(const ChildStream &) = delete;
    ChildStream &operator=(const ChildStream &) = delete;

    // A file with a document type declaration may define entities and defaults that a child
    // read alone would miss: such a file is for a whole-document load.
    bool hasDoctype() const { return m_doctype; }
    // The document element's name as written ("p:Data").
    QString rootName() const { return m_rootName; }
    // The next child element, or null after the last; the child read before is gone.
    ElementPtr next();

private:
    [[noreturn]] void failRead() const;
    static void keepError(void *stream, _xmlError *error);

    QString m_path;
    _xmlTextReader *m_reader = nullptr;
    QString m_rootName;
    QByteArray m_rootStart; // the document element's start tag, with its namespace declarations
    QByteArray m_rootEnd;
    bool m_doctype = false;
    bool m_empty = false;  // no child is left
    bool m_onNext = false; // the reader stands on the node after the child read last
    QString m_error;       // the reader's first error
    int m_errorLine = 0;
    DocumentPtr m_child;
};

} // namespace dom
