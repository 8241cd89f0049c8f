#pragma once

#include "platform/dom/Handles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct _xmlNode;

namespace dom {

// Appends elements that each hold one text (the fields of a record set's rows) under parent
// elements, many at a time and without a handle per node: a row of ten fields costs eleven
// nodes, not eleven handles and their bookkeeping. The names are checked once, as
// Document::createElement checks them, when the writer is made.
class TextElementWriter
{
public:
    TextElementWriter(const DocumentPtr &document, const QStringList &names);
    ~TextElementWriter();
    TextElementWriter(const TextElementWriter &) = delete;
    TextElementWriter &operator=(const TextElementWriter &) = delete;

    // A new element named names[name], appended to the parent, holding the text as a text node
    // (or a CDATA section); an empty text gives an empty element. A text XML cannot hold is
    // refused, as every text of the document is.
    void append(const ElementPtr &parent, int name, const QString &text, bool cdata = false);

private:
    // Null when memory ran out.
    _xmlNode *textNode(const QByteArray &utf8) const;

    DocumentPtr m_document;
    std::vector<ElementPtr> m_prototypes; // one checked element per name, never inserted
    std::vector<QByteArray> m_prefixes;   // a prefix no declaration binds, per name
};

} // namespace dom
