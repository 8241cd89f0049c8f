/*
 * Gives the served objects their shared call handling: who holds an object, who may call it, how
 * errors are sent, and how a call waits while long work runs. A waiting call is stored and later
 * run again by replay(), with m_replay pointing at it. message(), connection() and
 * sendErrorReply() look at m_replay first, so a member works the same in both cases.
 */
#include "automation/AutoObject.h"

#include "automation/AdaptorCall.h"
#include "automation/ObjectModel.h"
#include "automation/unknown_adaptor.h"
#include "platform/automation/PeerCheck.h"
#include "platform/automation/StandardInterfaces.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

// Lives on the stack of replay() and is reachable through m_replay just while that function runs.
struct AutoObject::Replay
{
    QDBusMessage call;
    QDBusConnection bus;
    // An error was sent, or the call waits again: no reply of its outputs.
    bool answered = false;
};

AutoObject::AutoObject(ObjectModel &model, const QString &path, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_path(path)
{
    new UnknownAdaptor(this);
    // The child names are collected when the introspection is asked for, so children made later
    // are included.
    automation::answerStandardInterfaces(
        this, model.bus(), [this] { return automation::introspectionOf(*this, {}, m_model.childNames(m_path)); });
}

// A held child keeps its parents held, since deleting a parent deletes its children. A client with
// just one row object thus also holds the rows list, the list view and the document object above
// it.
bool AutoObject::isHeld() const
{
    if (!m_holders.isEmpty())
        return true;
    const QList<AutoObject *> children = childObjects();
    return std::any_of(children.begin(), children.end(), [](const AutoObject *child) { return child->isHeld(); });
}

void AutoObject::Release()
{
    serve([this] {
        if (dropHolder(message().service()))
            m_model.sweep();
    });
}

// Works only while a call is being served, because the holder is the sender of the current
// message.
QDBusObjectPath AutoObject::hand(AutoObject *object)
{
    if (!object)
        return QDBusObjectPath(QStringLiteral("/"));
    object->addHolder(message().service());
    m_model.watch(message().service());
    return QDBusObjectPath(object->path());
}

// An empty error means success, even with a null object, which then gives "/".
QDBusObjectPath AutoObject::handOrFail(AutoObject *object, const QString &error)
{
    if (error.isEmpty())
        return hand(object);
    fail(error);
    return QDBusObjectPath(QStringLiteral("/"));
}

QDBusMessage AutoObject::message() const
{
    return m_replay ? m_replay->call : QDBusContext::message();
}

QDBusConnection AutoObject::connection() const
{
    return m_replay ? m_replay->bus : QDBusContext::connection();
}

void AutoObject::sendErrorReply(QDBusError::ErrorType type, const QString &text) const
{
    if (!m_replay) {
        QDBusContext::sendErrorReply(type, text);
        return;
    }
    m_replay->bus.send(m_replay->call.createErrorReply(type, text));
    // Tells replay() that the client has its answer, so that no second reply follows.
    m_replay->answered = true;
}

// When this returns true the call has been put off, and the caller must return without doing its
// work.
bool AutoObject::waitForLongWork()
{
    if (!fw::LongWork::isRunning())
        return false;
    // Copies are taken because the current call's context ends when the member returns.
    const QDBusMessage call = message();
    const QDBusConnection bus = connection();
    // A call that is already a replay is marked answered so replay() stays silent; a direct one
    // tells QtDBus not to send its automatic reply.
    if (m_replay)
        m_replay->answered = true;
    else
        setDelayedReply(true);
    // The object may be deleted during the wait, so a weak pointer is kept and the client still
    // gets an answer.
    fw::LongWork::whenIdle(&m_model, [object = QPointer<AutoObject>(this), call, bus] {
        if (object)
            object->replay(call, bus);
        else
            bus.send(call.createErrorReply(QDBusError::UnknownObject, QStringLiteral("The object is gone")));
    });
    return true;
}

void AutoObject::replay(const QDBusMessage &call, const QDBusConnection &bus)
{
    Replay current{call, bus};
    // Restores the former value on leaving, so m_replay does not point at a dead local.
    const QScopedValueRollback serving(m_replay, &current);
    const std::optional<QVariantList> outputs = callAdaptor(*this, call);
    // Checked before the outputs, since a member that failed still returns some.
    if (current.answered)
        return;
    bus.send(outputs ? call.createReply(*outputs)
                     : call.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method")));
}

// Sends the error but does not end the calling member, which has to return by itself.
void AutoObject::fail(const QString &text)
{
    sendErrorReply(QDBusError::Failed, text);
}

void AutoObject::failArgument(const QString &text)
{
    sendErrorReply(QDBusError::InvalidArgs, text);
}

void AutoObject::bringViewsUpToDate()
{
    m_model.viewRefresh().flush();
}

// On false the refusal has already been sent. In a replay the check applies to the stored call's
// sender.
bool AutoObject::admitted()
{
    if (m_model.admits(connection(), message()))
        return true;
    sendErrorReply(QDBusError::AccessDenied, automation::otherUserRefusal());
    return false;
}
