/*
 * Keeps a tree of bus objects under each Application and takes parts of it down as clients let go.
 * Objects come in through make and adopt, which registers and counts them, and leave through
 * retire, which does the reverse. When the watcher reports a client gone, its holds are dropped
 * across all trees first; the sweep that follows decides by the holds that are left.
 */
#include "automation/ObjectModel.h"

#include "automation/AutoApplication.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/PeerCheck.h"
#include "platform/framework/LongWork.h"

#include <QDBusMessage>

#include <utility>

ObjectModel::ObjectModel(AutomationHost &host, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_bus(bus)
    , m_watcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &ObjectModel::clientLeft);
}

ObjectModel::~ObjectModel()
{
    // No event loop may run after this: the objects go at once.
    for (const QPointer<AutoApplication> &application : std::as_const(m_applications)) {
        m_bus.unregisterObject(application->path(), QDBusConnection::UnregisterTree);
        delete application;
    }
}

QDBusObjectPath ObjectModel::createApplication(const QString &client)
{
    auto *application = make<AutoApplication>(
        serialPath(QString::fromLatin1(automation::AutomationServer::FactoryPath), QStringLiteral("App")));
    m_applications.append(application);
    // Without the hold the next sweep would retire the new object; without the watch it would stay
    // held after its client had vanished.
    application->addHolder(client);
    watch(client);
    return QDBusObjectPath(application->path());
}

QString ObjectModel::serialPath(const QString &parentPath, const QString &kind, int width)
{
    // The counter runs per kind, not per parent, and starts at 1: the first "App" ends in App1,
    // the next in App2. With a width of 10 the first number reads 0000000001.
    return parentPath + QLatin1Char('/') + kind
           + QStringLiteral("%1").arg(++m_serials[kind], width, 10, QLatin1Char('0'));
}

void ObjectModel::adopt(AutoObject *object)
{
    m_bus.registerObject(object->path(), object, QDBusConnection::ExportAdaptors);
    emit objectCountChanged(++m_objectCount);
}

void ObjectModel::retire(AutoObject *object)
{
    // Children go first, each taken off the bus and counted down on its own, because
    // unregisterObject below removes just the one path.
    for (AutoObject *child : object->childObjects())
        retire(child);
    // Gone from the bus at once; deleted once the call that let it go has its answer, and
    // after long work under way (a client that left may have started it through this object).
    object->setParent(nullptr);
    m_bus.unregisterObject(object->path());
    fw::LongWork::whenIdle(object, [object] { object->deleteLater(); });
    emit objectCountChanged(--m_objectCount);
}

void ObjectModel::sweep()
{
    // The list is emptied and the survivors appended again, which keeps their order and lets
    // entries whose object is already deleted fall out.
    const QList<QPointer<AutoApplication>> applications = std::exchange(m_applications, {});
    for (const QPointer<AutoApplication> &application : applications) {
        if (!application)
            continue;
        if (application->isHeld()) {
            sweepBelow(application);
            m_applications.append(application);
        } else {
            retire(application);
        }
    }
}

void ObjectModel::sweepBelow(AutoObject *object)
{
    for (AutoObject *child : object->childObjects()) {
        // A child that stays has its own children looked at in turn; one that goes takes its whole
        // subtree along, as retire does not ask about holds or pins.
        if (child->isPinned() || child->isHeld())
            sweepBelow(child);
        else
            retire(child);
    }
}

void ObjectModel::watch(const QString &client)
{
    // A client can come here from both createApplication and admits, so its name is added just
    // once.
    if (!m_watcher.watchedServices().contains(client))
        m_watcher.addWatchedService(client);
}

bool ObjectModel::admits(const QDBusConnection &connection, const QDBusMessage &message)
{
    if (m_admitted.contains(message.service()))
        return true;
    if (!automation::isCallerOurUser(connection, message))
        return false;
    // Just a positive answer is kept; a refused client is checked again at its next call. The
    // watch lets clientLeft remove the entry once the name leaves the bus.
    m_admitted.insert(message.service());
    watch(message.service());
    return true;
}

AutoObject *ObjectModel::objectAt(const QDBusObjectPath &path) const
{
    return qobject_cast<AutoObject *>(m_bus.objectRegisteredAt(path.path()));
}

QStringList ObjectModel::childNames(const QString &path) const
{
    const QString above = path + QLatin1Char('/');
    QStringList names;
    QList<AutoObject *> objects(m_applications.begin(), m_applications.end());
    while (!objects.isEmpty()) {
        AutoObject *object = objects.takeLast();
        if (!object)
            continue;
        // For the path "/a", an object at "/a/App1" gives "App1"; one at "/a/App1/Node2" gives
        // "App1/Node2", whose slash shows that it lies deeper, so it is left out.
        const QString name = object->path().startsWith(above) ? object->path().mid(above.size()) : QString();
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')))
            names.append(name);
        objects.append(object->childObjects());
    }
    names.sort();
    return names;
}

void ObjectModel::clientLeft(const QString &client)
{
    m_watcher.removeWatchedService(client);
    m_admitted.remove(client);
    for (const QPointer<AutoApplication> &application : std::as_const(m_applications)) {
        if (application)
            dropClient(application, client);
    }
    sweep();
}

void ObjectModel::dropClient(AutoObject *object, const QString &client)
{
    object->dropHolder(client);
    for (AutoObject *child : object->childObjects())
        dropClient(child, client);
}
