/*
 * Answers libxml2's requests for external entities, DTDs and other resources. A request is first
 * looked up among the texts served from memory, then held against the read policy, then located
 * through the catalog and read as a local file or over http(s). The served texts and the failure
 * report are per thread and are swapped in and out by scope objects, which have to end in the
 * reverse order of their creation. Meanwhile a replaced entity declaration handler notes addresses
 * that come out of entity text, so that the loader can refuse to fetch them.
 */
#include "platform/dom/EntityLoader.h"

#include "platform/catalog/Catalog.h"
#include "platform/dom/ExternalReads.h"
#include "platform/dom/ReadPolicy.h"
#include "platform/net/HttpFetch.h"

#include <QFile>
#include <QFileInfo>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <mutex>

namespace dom::detail {

namespace {

// Neither pointer owns its target: whoever opens the scope keeps the texts alive, and the report
// lives inside its LoadFailures object.
thread_local const QHash<QByteArray, QByteArray> *servedTexts = nullptr;
thread_local const LoadFailures::Report *failureReport = nullptr;
// The loader libxml2 had before ours was installed; load hands local files to it.
xmlExternalEntityLoader fileLoader = nullptr;

xmlParserInput *fromMemory(const QByteArray &data, const QByteArray &url, xmlParserCtxt *context)
{
    xmlParserInputBuffer *buffer =
        xmlParserInputBufferCreateMem(data.constData(), static_cast<int>(data.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInput *input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    // The input carries its address as filename, which is what baseOf later uses to resolve
    // relative identifiers inside this text. Once created, the input owns the buffer; if creation
    // failed, the buffer is freed here.
    if (input)
        input->filename = reinterpret_cast<char *>(xmlStrdup(reinterpret_cast<const xmlChar *>(url.constData())));
    else
        xmlFreeParserInputBuffer(buffer);
    return input;
}

// The null result tells libxml2 that nothing was loaded; the reason reaches only the LoadFailures
// scope, if one is open on this thread.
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

// An input without a buffer of its own is an internal entity's replacement text.
bool readingEntityText(const xmlParserCtxt *context)
{
    return context && context->input && !context->input->buf;
}

// Declares the entity as libxml2 would, then notes its address if the declaration itself stood in
// an internal entity's text. The standard handler has to run first, because the entity looked up
// afterwards exists only then.
void declareEntity(void *userData, const xmlChar *name, int type, const xmlChar *publicId, const xmlChar *systemId,
                   xmlChar *content)
{
    xmlSAX2EntityDecl(userData, name, type, publicId, systemId, content);
    auto *context = static_cast<xmlParserCtxt *>(userData);
    if (!systemId || !readingEntityText(context))
        return;
    noteAddressFromEntityText(QByteArray(reinterpret_cast<const char *>(systemId)));
    // Parameter and general entities are kept in separate tables, so the type decides where to
    // look.
    const bool parameter = type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
    const xmlEntity *entity =
        parameter ? xmlGetParameterEntity(context->myDoc, name) : xmlGetDocEntity(context->myDoc, name);
    // The resolved address is noted besides the one written, because a later request may name the
    // resource by its absolute form.
    if (entity && entity->URI)
        noteAddressFromEntityText(QByteArray(reinterpret_cast<const char *>(entity->URI)));
}

xmlParserInput *load(const char *url, const char *id, xmlParserCtxt *context)
{
    // Done before any return, so the context is armed even when its text comes from memory or the
    // request is refused.
    armContext(context);
    // Served texts come before the policy check, so sources held in memory can be read even where
    // external reads are refused.
    if (url && servedTexts) {
        const auto served = servedTexts->constFind(QByteArray(url));
        if (served != servedTexts->constEnd())
            return fromMemory(*served, QByteArray(url), context);
    }
    const QString publicId = QString::fromUtf8(id);
    const QString systemId = QString::fromUtf8(url);
    if (externalReadRefused(QByteArray(url)))
        return failed(context, systemId.isEmpty() ? publicId : systemId,
                      QStringLiteral("external resources are not read for this document"));
    // In this state the parser is inside an entity's value, and what is loaded becomes part of it.
    // The note is made before the read, so if the location turns out to be http(s), this very
    // request is refused too.
    if (context && context->instate == XML_PARSER_ENTITY_VALUE)
        noteOutsideTextInEntityValue();
    if (systemId.isEmpty() && catalog::resolve(publicId, QString()).isEmpty())
        return failed(context, publicId, QStringLiteral("no system identifier, and no catalog names it"));
    const QString location = catalog::locate(publicId, systemId, baseOf(context));
    if (net::isHttpUrl(location) || catalog::hasScheme(location)) {
        // The test uses the address as requested, since that is the form that was noted; the
        // catalog may have turned it into another location, which networkRefusal checks for
        // itself.
        const net::FetchResult read = readLocated(location, url && isAddressFromEntityText(QByteArray(url)));
        return read.ok ? fromMemory(read.data, location.toUtf8(), context) : failed(context, location, read.error);
    }
    // Local files are left to libxml2, which reads them in chunks rather than whole.
    const QFileInfo file(location);
    // The file is tested first so that a failure can be reported with its reason.
    if (!file.isFile())
        return failed(context, location, QStringLiteral("No such file"));
    if (!file.isReadable())
        return failed(context, location, QStringLiteral("Permission denied"));
    return fileLoader(QFile::encodeName(location).constData(), id, context);
}

// libxml2 prints what a context without handlers of its own meets, with the line of the input
// it stood on: a line of whatever file was read. Such a parse reports its failure otherwise.
void dropMessage(void *, const char *, ...) {}

} // namespace

// Replaces only libxml2's standard handler, so a context with its own handler is left alone and a
// second call changes nothing.
void armContext(xmlParserCtxt *context)
{
    if (context && context->sax && context->sax->entityDecl == xmlSAX2EntityDecl)
        context->sax->entityDecl = declareEntity;
}

net::FetchResult readLocated(const QString &location, bool madeFromEntityText)
{
    net::FetchResult read;
    if (net::isHttpUrl(location)) {
        // An empty refusal means the fetch may go ahead; otherwise the refusal is returned as the
        // error and nothing is fetched.
        read.error = networkRefusal(location, madeFromEntityText);
        return read.error.isEmpty() ? net::fetchUrl(location) : read;
    }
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
    // Success means that no error was recorded, so an empty file is read successfully.
    read.ok = read.error.isEmpty();
    return read;
}

void installEntityLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // The previous loader must be saved before ours replaces it, or load would have nothing to
        // pass local files to.
        fileLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(load);
        // This thread's handler, and the one every thread starts with that has not used libxml2 yet.
        xmlSetGenericErrorFunc(nullptr, dropMessage);
        xmlThrDefSetGenericErrorFunc(nullptr, dropMessage);
    });
}

// The previous pointer is saved before the new one is set, so an inner scope hides the outer texts
// and its end brings them back.
ServedTexts::ServedTexts(const QHash<QByteArray, QByteArray> *texts) : m_previous(servedTexts)
{
    servedTexts = texts;
}

ServedTexts::~ServedTexts()
{
    servedTexts = m_previous;
}

// The thread's pointer refers to this object's own copy of the report, so the object must not move
// while it is alive. With nested scopes only the innermost receives the failures.
LoadFailures::LoadFailures(Report report) : m_report(std::move(report)), m_previous(failureReport)
{
    failureReport = &m_report;
}

LoadFailures::~LoadFailures()
{
    failureReport = m_previous;
}

} // namespace dom::detail

namespace dom {

void prepareXmlReads()
{
    detail::installEntityLoader();
}

} // namespace dom
