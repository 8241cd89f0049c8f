#include "Parser.h"

#include "HttpFetch.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <limits>
#include <mutex>

namespace dom::detail {

namespace {

// The first error of one parse; warnings do not count.
struct ErrorCollector {
    bool found = false;
    int code = 0;
    int line = 0;
    int column = 0;
    QString reason;
    QString file;
};

void collectError(void *userData, xmlError *error)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *collector = context ? static_cast<ErrorCollector *>(context->_private) : nullptr;
    if (!collector || collector->found || error->level < XML_ERR_ERROR)
        return;
    collector->found = true;
    collector->code = error->code;
    collector->line = error->line;
    collector->column = error->int2;
    collector->reason = QString::fromUtf8(error->message).trimmed();
    collector->file = QString::fromUtf8(error->file);
}

xmlExternalEntityLoader defaultLoader = nullptr;

xmlParserInput *fromMemory(const QByteArray &data, const char *url, xmlParserCtxt *context)
{
    xmlParserInputBuffer *buffer =
        xmlParserInputBufferCreateMem(data.constData(), static_cast<int>(data.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInput *input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (input)
        input->filename = reinterpret_cast<char *>(xmlStrdup(reinterpret_cast<const xmlChar *>(url)));
    else
        xmlFreeParserInputBuffer(buffer);
    return input;
}

xmlParserInput *loadExternal(const char *url, const char *id, xmlParserCtxt *context)
{
    if (!url || !net::isHttpUrl(QString::fromUtf8(url)))
        return defaultLoader(url, id, context);
    net::FetchResult fetched = net::fetchUrl(QString::fromUtf8(url));
    if (fetched.ok)
        return fromMemory(fetched.data, url, context);
    auto *collector = context ? static_cast<ErrorCollector *>(context->_private) : nullptr;
    if (collector && !collector->found && context->validate) {
        collector->found = true;
        collector->code = XML_IO_LOAD_ERROR;
        collector->reason = QStringLiteral("failed to load external entity \"%1\": %2")
                                .arg(QString::fromUtf8(url), fetched.error);
        collector->file = QString::fromUtf8(url);
    }
    return nullptr;
}

void installLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(loadExternal);
    });
}

QString lineOf(const QByteArray &bytes, int line)
{
    qsizetype start = 0;
    for (int current = 1; current < line && start >= 0; ++current) {
        start = bytes.indexOf('\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return QString();
    const qsizetype end = bytes.indexOf('\n', start);
    return QString::fromUtf8(bytes.mid(start, (end < 0 ? bytes.size() : end) - start)).trimmed();
}

} // namespace

ParseOutcome parseBytes(const QByteArray &bytes, const QString &baseUrl, const ParseOptions &options)
{
    installLoader();
    ParseOutcome outcome;
    if (bytes.size() > std::numeric_limits<int>::max()) {
        outcome.error = {E_OUTOFMEMORY, baseUrl, QStringLiteral("The document is larger than 2 GB."), {}, 0, 0, 0};
        return outcome;
    }
    outcome.prolog = scanProlog(bytes);
    xmlParserCtxt *context = xmlNewParserCtxt();
    if (!context) {
        outcome.error = {E_OUTOFMEMORY, baseUrl, QStringLiteral("Out of memory."), {}, 0, 0, 0};
        return outcome;
    }
    ErrorCollector collector;
    context->_private = &collector;
    context->sax->serror = collectError;
    context->sax->warning = nullptr;
    context->vctxt.warning = nullptr;

    int flags = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
    if (options.resolveExternals)
        flags |= XML_PARSE_DTDLOAD;
    if (options.validate && outcome.prolog.hasDoctype)
        flags |= XML_PARSE_DTDVALID;
    if (options.fromText)
        flags |= XML_PARSE_IGNORE_ENC;
    if (options.substituteEntities)
        flags |= XML_PARSE_NOENT;
    const QByteArray url = baseUrl.toUtf8();
    xmlDoc *doc = xmlCtxtReadMemory(context, bytes.constData(), static_cast<int>(bytes.size()),
                                    url.isEmpty() ? nullptr : url.constData(),
                                    options.fromText ? "UTF-8" : nullptr, flags);
    const bool failed = collector.found || !doc || !context->wellFormed;
    xmlFreeParserCtxt(context);
    if (!failed) {
        outcome.doc = doc;
        return outcome;
    }
    xmlFreeDoc(doc);
    ParseError &error = outcome.error;
    error.errorCode = hresultFromBits(0xC00CE000u + std::uint32_t(collector.code));
    error.reason = collector.found ? collector.reason : QStringLiteral("The document could not be parsed.");
    error.url = collector.file.isEmpty() ? baseUrl : collector.file;
    error.line = collector.line;
    error.linepos = collector.column;
    if (collector.line > 0)
        error.srcText = lineOf(bytes, collector.line);
    return outcome;
}

} // namespace dom::detail
