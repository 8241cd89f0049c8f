/*
 * Drives libxml2's pull reader over a data file. The constructor moves to the document element and
 * notes a doctype on the way; next() then moves on to an element at depth 1, has the reader build
 * its subtree and returns a view into the reader's own nodes. Parse errors arrive through
 * keepError, which stores the text and line that failRead raises once a read fails.
 */
#include "platform/dom/ChildStream.h"

#include "platform/dom/Internal.h"

#include <QFile>
#include <libxml/xmlreader.h>

namespace dom {

ChildStream::ChildStream(const QString &path) : m_path(path)
{
    m_reader = xmlReaderForFile(QFile::encodeName(path).constData(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES);
    if (!m_reader)
        detail::fail(E_FAIL, QStringLiteral("The data file '%1' cannot be read").arg(path));
    xmlTextReaderSetStructuredErrorHandler(m_reader, &ChildStream::keepError, this);
    int status = 0;
    while ((status = xmlTextReaderRead(m_reader)) == 1) {
        const int type = xmlTextReaderNodeType(m_reader);
        if (type == XML_READER_TYPE_DOCUMENT_TYPE)
            m_doctype = true;
        if (type == XML_READER_TYPE_ELEMENT)
            break;
    }
    if (status != 1)
        failRead();
    m_rootName = QString::fromUtf8(reinterpret_cast<const char *>(xmlTextReaderConstName(m_reader)));
    // An empty document element, such as <Data/>, has no end tag to stop at, so the stream is
    // finished at once.
    m_done = xmlTextReaderIsEmptyElement(m_reader) == 1;
}

ChildStream::~ChildStream()
{
    xmlFreeTextReader(m_reader);
}

ElementView ChildStream::next()
{
    while (!m_done) {
        // Past the child handed out last, so the reader lets its nodes go.
        const int status = m_onChild ? xmlTextReaderNext(m_reader) : xmlTextReaderRead(m_reader);
        m_onChild = false;
        if (status == -1)
            failRead();
        if (status == 0)
            break;
        const int depth = xmlTextReaderDepth(m_reader);
        const int type = xmlTextReaderNodeType(m_reader);
        if (depth == 0 && type == XML_READER_TYPE_END_ELEMENT)
            break;
        if (depth != 1 || type != XML_READER_TYPE_ELEMENT)
            continue;
        // Reads the child to its end and builds its nodes, which the reader owns; the view stays
        // good only until the reader moves again.
        const xmlNode *child = xmlTextReaderExpand(m_reader);
        if (!child)
            failRead();
        m_onChild = true;
        return ElementView(child, nullptr);
    }
    m_done = true;
    return {};
}

void ChildStream::failRead() const
{
    detail::fail(E_FAIL, QStringLiteral("The data file '%1' cannot be read: %2 (line %3)")
                             .arg(m_path, m_error.isEmpty() ? QStringLiteral("it is not well-formed") : m_error)
                             .arg(m_errorLine));
}

void ChildStream::keepError(void *stream, xmlError *error)
{
    auto *self = static_cast<ChildStream *>(stream);
    // Warnings are passed over. Later errors often just follow from the first, so they do not
    // replace it.
    if (self->m_error.isEmpty() && error && error->level >= XML_ERR_ERROR) {
        self->m_error = QString::fromUtf8(error->message).trimmed();
        self->m_errorLine = error->line;
    }
}

} // namespace dom
