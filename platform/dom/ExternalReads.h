#pragma once

#include <QByteArray>

namespace dom {

// What a document may make the process read besides itself. Local files and what the XML
// catalogs name are read; http(s) addresses only once the user has allowed network reads, and
// never an address that an entity's text made, nor any address after text read from elsewhere
// went into an entity's value (it may carry what a local file holds). The switch holds for the
// whole process: every parse, schema compilation and transformation reads through one loader.
void setNetworkReadsAllowed(bool allowed);
bool networkReadsAllowed();

// One piece of work that reads external resources: a load with its validation, a schema
// compilation, a transformation. Until the outermost scope on a thread ends, what it learnt of
// entity text holds (the addresses entity text made, whether outside text went into an entity's
// value). Within a scope of Reads::None nothing external is read at all: only the document
// itself, the file at the address given.
class ExternalReadScope
{
public:
    enum class Reads { AsBefore, None };
    explicit ExternalReadScope(Reads reads = Reads::AsBefore, const QByteArray &document = {});
    ~ExternalReadScope();
    ExternalReadScope(const ExternalReadScope &) = delete;
    ExternalReadScope &operator=(const ExternalReadScope &) = delete;

private:
    bool m_previousNone;
    QByteArray m_previousDocument;
};

// Sets up libxml2 for the process once: the one entity loader, and no message of libxml2's
// printed on standard error (it quotes lines of whatever file it read); errors reach the user
// through the parse that met them. Every user of libxml2 calls it before its first parse.
void prepareXmlReads();

} // namespace dom
