#pragma once

#include "platform/net/HttpFetch.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

struct _xmlParserCtxt;

namespace dom::detail {

// The process's one libxml2 external entity loader, installed on first use (prepareXmlReads).
// It reads what the XML catalogs name first, then local files, then http(s) through our fetcher
// with its limits while the read policy allows (ExternalReads.h); other schemes are refused, and
// libxml2 itself never touches the network. Every parse, schema compilation or transformation
// meets the same loader whoever installed it.
void installEntityLoader();

// Makes the context note the addresses that entities declared inside other entities' text name
// (the loader never fetches those). The loader does it to every context it serves.
void armContext(_xmlParserCtxt *context);

// The bytes at an address that catalog::locate gave: a local path or an http(s) URL (read
// through our fetcher, under the read policy); other schemes are refused. madeFromEntityText:
// the address came out of an entity's text.
net::FetchResult readLocated(const QString &location, bool madeFromEntityText = false);

// While alive, the loader serves these texts by their URL on this thread: the sources of a
// schema compilation, which live in memory.
class ServedTexts
{
public:
    explicit ServedTexts(const QHash<QByteArray, QByteArray> *texts);
    ~ServedTexts();
    ServedTexts(const ServedTexts &) = delete;
    ServedTexts &operator=(const ServedTexts &) = delete;

private:
    const QHash<QByteArray, QByteArray> *m_previous;
};

// While alive, a resource that the loader cannot read on this thread is reported here: the
// context that asked, the address tried and why it was not read.
class LoadFailures
{
public:
    using Report = std::function<void(_xmlParserCtxt *context, const QString &address, const QString &why)>;
    explicit LoadFailures(Report report);
    ~LoadFailures();
    LoadFailures(const LoadFailures &) = delete;
    LoadFailures &operator=(const LoadFailures &) = delete;

private:
    Report m_report;
    const Report *m_previous;
};

} // namespace dom::detail
