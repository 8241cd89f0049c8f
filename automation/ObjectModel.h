#pragma once

#include "automation/ViewRefresh.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class AutoApplication;
class AutoObject;
class AutomationHost;
class QDBusMessage;

// The automation objects of every client: one Application object per creation request, the
// objects reached from it, their paths on the bus (serial numbers never reused, so a stale
// path never reaches a new object) and their references. A client that leaves the bus gives
// up every reference it held.
class ObjectModel : public QObject
{
    Q_OBJECT

public:
    ObjectModel(AutomationHost &host, QDBusConnection bus, QObject *parent = nullptr);
    ~ObjectModel() override;

    AutomationHost &host() const { return m_host; }
    QDBusConnection bus() const { return m_bus; }
    ViewRefresh &viewRefresh() { return m_viewRefresh; }

    // A new Application object with one reference for the client.
    QDBusObjectPath createApplication(const QString &client);

    // The next free path "<parent>/<kind><n>". Objects a client gets by the thousand under one
    // parent (a query's nodes, grid rows) have their number written at a fixed width, so that a
    // new path sorts after all before it: QtDBus keeps an object's children in a sorted array,
    // where every other insertion or removal moves the entries after it.
    QString serialPath(const QString &parentPath, const QString &kind, int width = 0);
    static constexpr int ManyWidth = 10;
    // A new object of the kind, put on the bus.
    template <class Object, class... Arguments>
    Object *make(Arguments &&...arguments)
    {
        auto *object = new Object(*this, std::forward<Arguments>(arguments)...);
        adopt(object);
        return object;
    }
    // Takes the object and everything below it off the bus and deletes them.
    void retire(AutoObject *object);
    // Retires every object nobody needs any more.
    void sweep();
    // Drops the client's references when it leaves the bus.
    void watch(const QString &client);
    // Only processes of our own user are served; the answer is kept per client.
    bool admits(const QDBusConnection &connection, const QDBusMessage &message);
    // The object a client named by its path; null when the path names none of ours.
    AutoObject *objectAt(const QDBusObjectPath &path) const;
    // The names of the objects directly below the path, as introspection lists them.
    QStringList childNames(const QString &path) const;

    // The objects on the bus: while there are any, a client still needs the program.
    int objectCount() const { return m_objectCount; }

signals:
    void objectCountChanged(int count);

private:
    void adopt(AutoObject *object);
    void clientLeft(const QString &client);
    void dropClient(AutoObject *object, const QString &client);
    void sweepBelow(AutoObject *object);

    AutomationHost &m_host;
    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    QList<QPointer<AutoApplication>> m_applications;
    QHash<QString, quint64> m_serials;
    QSet<QString> m_admitted;
    ViewRefresh m_viewRefresh;
    int m_objectCount = 0;
};
