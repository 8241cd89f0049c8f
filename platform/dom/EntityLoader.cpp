#include "platform/dom/EntityLoader.h"

#include "platform/catalog/Catalog.h"
#include "platform/net/HttpFetch.h"

#include <QFile>
#include <QFileInfo>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <mutex>

namespace dom::detail {

namespace {

thread_local const QHash<QByteArray, QByteArray> *servedTexts = nullptr;
thread_local const LoadFailures::Report *failureReport = nullptr;
xmlExternalEntityLoader fileLoader = nullptr;

xmlParserInput *fromMemory(const QByteArray &data, const QByteArray &url, xmlParserCtxt *context)
{
    xmlParserInputBuffer *buffer =
        xmlParserInputBufferCreateMem(data.constData(), static_cast<int>(data.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInput *input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (input)
        input->filename = reinterpret_cast<char *>(xmlStrdup(reinterpret_cast<const xmlChar *>(url.constData())));
    else
        xmlFreeParserInputBuffer(buffer);
    return input;
}

xmlParserInput *failed(xmlParserCtxt *context, const QString &address, const QString &why)
{
    if (failureReport)
        (*failureReport)(context, address, why);
    return nullptr;
}

// Where a relative identifier resolves: the input that names it. libxml2 makes identifiers
// absolute itself, except against a base it cannot parse as a URI (a folder named "a #1").
QString baseOf(const xmlParserCtxt *context)
{
    if (context && context->input && context->input->filename)
        return QString::fromUtf8(context->input->filename);
    return QString();
}

xmlParserInput *load(const char *url, const char *id, xmlParserCtxt *context)
{
    if (url && servedTexts) {
        const auto served = servedTexts->constFind(QByteArray(url));
        if (served != servedTexts->constEnd())
            return fromMemory(*served, QByteArray(url), context);
    }
    const QString publicId = QString::fromUtf8(id);
    const QString systemId = QString::fromUtf8(url);
    if (systemId.isEmpty() && catalog::resolve(publicId, QString()).isEmpty())
        return failed(context, publicId, QStringLiteral("no system identifier, and no catalog names it"));
    const QString location = catalog::locate(publicId, systemId, baseOf(context));
    if (net::isHttpUrl(location) || catalog::hasScheme(location)) {
        const net::FetchResult read = readLocated(location);
        return read.ok ? fromMemory(read.data, location.toUtf8(), context) : failed(context, location, read.error);
    }
    // Local files are left to libxml2, which reads them in chunks rather than whole.
    const QFileInfo file(location);
    if (!file.isFile())
        return failed(context, location, QStringLiteral("No such file"));
    if (!file.isReadable())
        return failed(context, location, QStringLiteral("Permission denied"));
    return fileLoader(QFile::encodeName(location).constData(), id, context);
}

} // namespace

net::FetchResult readLocated(const QString &location)
{
    if (net::isHttpUrl(location))
        return net::fetchUrl(location);
    net::FetchResult read;
    if (catalog::hasScheme(location)) {
        read.error = QStringLiteral("only local files and http(s) addresses are read");
        return read;
    }
    QFile file(location);
    if (!QFileInfo(location).isFile())
        read.error = QStringLiteral("No such file");
    else if (!file.open(QIODevice::ReadOnly))
        read.error = file.errorString();
    else
        read.data = file.readAll();
    read.ok = read.error.isEmpty();
    return read;
}

void installEntityLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        fileLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(load);
    });
}

ServedTexts::ServedTexts(const QHash<QByteArray, QByteArray> *texts) : m_previous(servedTexts)
{
    servedTexts = texts;
}

ServedTexts::~ServedTexts()
{
    servedTexts = m_previous;
}

LoadFailures::LoadFailures(Report report) : m_report(std::move(report)), m_previous(failureReport)
{
    failureReport = &m_report;
}

LoadFailures::~LoadFailures()
{
    failureReport = m_previous;
}

} // namespace dom::detail
