#include "platform/dom/ChildStream.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/Internal.h"

#include <QFile>
#include <libxml/xmlreader.h>
#include <libxml/xmlsave.h>

namespace dom {

namespace {

QByteArray escapedAttribute(const xmlChar *value)
{
    QByteArray text = value ? QByteArray(reinterpret_cast<const char *>(value)) : QByteArray();
    text.replace('&', "&amp;").replace('<', "&lt;").replace('"', "&quot;");
    text.replace('\t', "&#9;").replace('\n', "&#10;").replace('\r', "&#13;");
    return text;
}

} // namespace

ChildStream::ChildStream(const QString &path) : m_path(path), m_child(Document::create())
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
    const QByteArray name(reinterpret_cast<const char *>(xmlTextReaderConstName(m_reader)));
    m_rootName = QString::fromUtf8(name);
    m_empty = xmlTextReaderIsEmptyElement(m_reader) == 1;
    m_rootStart = '<' + name;
    for (int more = xmlTextReaderMoveToFirstAttribute(m_reader); more == 1;
         more = xmlTextReaderMoveToNextAttribute(m_reader)) {
        if (xmlTextReaderIsNamespaceDecl(m_reader) == 1)
            m_rootStart += ' ' + QByteArray(reinterpret_cast<const char *>(xmlTextReaderConstName(m_reader))) + "=\""
                           + escapedAttribute(xmlTextReaderConstValue(m_reader)) + '"';
    }
    xmlTextReaderMoveToElement(m_reader);
    m_rootStart += '>';
    m_rootEnd = "</" + name + '>';
}

ChildStream::~ChildStream()
{
    xmlFreeTextReader(m_reader);
}

ElementPtr ChildStream::next()
{
    if (m_empty)
        return {};
    for (;;) {
        // After a child the reader already stands on what follows it.
        const int status = m_onNext ? 1 : xmlTextReaderRead(m_reader);
        m_onNext = false;
        if (status == 0)
            return {};
        if (status != 1)
            failRead();
        const int depth = xmlTextReaderDepth(m_reader);
        const int type = xmlTextReaderNodeType(m_reader);
        if (depth == 0 && type == XML_READER_TYPE_END_ELEMENT) {
            m_empty = true;
            return {};
        }
        if (depth != 1 || type != XML_READER_TYPE_ELEMENT)
            continue;
        xmlNode *node = xmlTextReaderExpand(m_reader);
        if (!node)
            failRead();
        xmlBuffer *buffer = xmlBufferCreate();
        xmlNodeDump(buffer, node->doc, node, 0, 0);
        const QByteArray text =
            m_rootStart
            + QByteArray::fromRawData(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer))
            + m_rootEnd;
        xmlBufferFree(buffer);
        // The child read before goes with this load, and its memory serves this one.
        if (!m_child->loadUtf8(text))
            detail::fail(E_FAIL, QStringLiteral("The data file '%1' cannot be read: %2")
                                     .arg(m_path, m_child->parseError().reason.trimmed()));
        // Past the child, so the reader lets its nodes go.
        const int after = xmlTextReaderNext(m_reader);
        if (after == -1)
            failRead();
        m_onNext = after == 1;
        m_empty = after == 0;
        return ElementPtr(m_child->documentElement()->firstChild());
    }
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
    if (self->m_error.isEmpty() && error && error->level >= XML_ERR_ERROR) {
        self->m_error = QString::fromUtf8(error->message).trimmed();
        self->m_errorLine = error->line;
    }
}

} // namespace dom
