/*
 * Decides whether an external resource may be read. A switch for the whole process, off at the
 * start, governs the network, while each thread keeps its own record of open scopes and of what
 * entity text has brought in. The loader adds notes while parsing, and the refusal functions
 * consult them before a read. The notes last until the thread's outermost scope closes.
 */
#include "platform/dom/ExternalReads.h"

#include "platform/dom/ReadPolicy.h"

#include <QSet>
#include <atomic>

namespace dom {

namespace {

// Shared by all threads, hence atomic; the rest of the state is per thread and needs no lock.
std::atomic<bool> networkAllowed{false};

struct ThreadReads
{
    // Counts the scopes open on this thread, so that only the last one to close clears the notes.
    int depth = 0;
    bool none = false;
    QByteArray document; // what a scope of Reads::None still reads
    bool outsideTextInEntityValue = false;
    QSet<QByteArray> fromEntityText;
};

thread_local ThreadReads reads;

} // namespace

void setNetworkReadsAllowed(bool allowed)
{
    networkAllowed = allowed;
}

bool networkReadsAllowed()
{
    return networkAllowed;
}

// The previous values are saved before anything is changed. A scope of another kind leaves them as
// they are, so opening one inside a Reads::None scope does not lift the restriction.
ExternalReadScope::ExternalReadScope(Reads kind, const QByteArray &document)
    : m_previousNone(reads.none)
    , m_previousDocument(reads.document)
{
    ++reads.depth;
    if (kind == Reads::None) {
        reads.none = true;
        reads.document = document;
    }
}

ExternalReadScope::~ExternalReadScope()
{
    reads.none = m_previousNone;
    reads.document = m_previousDocument;
    // Closing an inner scope takes the depth from 2 to 1 and keeps the notes, which still concern
    // the outer parse; going from 1 to 0 clears them.
    if (--reads.depth == 0) {
        reads.outsideTextInEntityValue = false;
        reads.fromEntityText.clear();
    }
}

namespace detail {

// Returns the reason for refusing, or an empty string when the address may be fetched. The switch
// is tested first, so with the network off that is the reason given.
QString networkRefusal(const QString &address, bool madeFromEntityText)
{
    if (!networkAllowed)
        return QStringLiteral("reading over the network is off (Preferences, General: \"Read DTDs, entities and "
                              "schemas over the network\")");
    if (madeFromEntityText || isAddressFromEntityText(address.toUtf8()))
        return QStringLiteral("the address was made from an entity's text, and such an address is never fetched");
    if (reads.outsideTextInEntityValue)
        return QStringLiteral("text read from elsewhere went into an entity's value, and after that no address is "
                              "fetched");
    return QString();
}

bool externalReadRefused(const QByteArray &address)
{
    // The comparison is byte for byte: the document must be requested under exactly the address
    // given to the scope, and another spelling of it is refused.
    return reads.none && address != reads.document;
}

void noteOutsideTextInEntityValue()
{
    reads.outsideTextInEntityValue = true;
}

void noteAddressFromEntityText(const QByteArray &address)
{
    reads.fromEntityText.insert(address);
}

bool isAddressFromEntityText(const QByteArray &address)
{
    return reads.fromEntityText.contains(address);
}

} // namespace detail

} // namespace dom
