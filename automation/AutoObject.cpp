#include "automation/AutoObject.h"

#include "automation/ObjectModel.h"
#include "automation/unknown_adaptor.h"
#include "platform/automation/PeerCheck.h"
#include "platform/automation/StandardInterfaces.h"

#include <QDBusConnection>

#include <algorithm>

AutoObject::AutoObject(ObjectModel &model, const QString &path, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_path(path)
{
    new UnknownAdaptor(this);
    automation::answerStandardInterfaces(
        this, model.bus(), [this] { return automation::introspectionOf(*this, {}, m_model.childNames(m_path)); });
}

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

QDBusObjectPath AutoObject::hand(AutoObject *object)
{
    if (!object)
        return QDBusObjectPath(QStringLiteral("/"));
    object->addHolder(message().service());
    m_model.watch(message().service());
    return QDBusObjectPath(object->path());
}

QDBusObjectPath AutoObject::handOrFail(AutoObject *object, const QString &error)
{
    if (error.isEmpty())
        return hand(object);
    fail(error);
    return QDBusObjectPath(QStringLiteral("/"));
}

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

bool AutoObject::admitted()
{
    if (m_model.admits(connection(), message()))
        return true;
    sendErrorReply(QDBusError::AccessDenied, automation::otherUserRefusal());
    return false;
}
