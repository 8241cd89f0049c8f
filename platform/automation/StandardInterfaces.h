#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace automation {

// org.freedesktop.DBus.Introspectable and .Properties answered by the object instead of QtDBus,
// which answers them for any caller: an object's interfaces and child nodes tell what a user
// has open, so only our own user is served. (Peer is answered by libdbus itself: Ping, and the
// machine id that every user can read anyway.) describe gives the object's introspection data.
using Describe = std::function<QString()>;
void answerStandardInterfaces(QObject *object, const QDBusConnection &bus, Describe describe);

// The introspection data of an object, as QtDBus would give it: the interfaces given, those of
// its adaptors (their descriptions), the standard interfaces and the child nodes.
QString introspectionOf(const QObject &object, const QStringList &interfaces, const QStringList &childNames);

// The description of one of the program's interfaces ("Lexara.Auto.ClassFactory"), as its
// registration file has it.
QString interfaceDescription(const QString &name);

// One standard interface of an object; a call of another user gets an error.
class GuardedAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT

protected:
    GuardedAdaptor(QObject *object, const QDBusConnection &bus);
    // False, with the error sent, for a caller who is not our user.
    bool admits(const QDBusMessage &message);
    void failWith(const QDBusMessage &message, QDBusError::ErrorType type, const QString &text);

private:
    QDBusConnection m_bus;
};

class IntrospectionAdaptor : public GuardedAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Introspectable")

public:
    IntrospectionAdaptor(QObject *object, const QDBusConnection &bus, Describe describe);

public slots:
    QString Introspect(const QDBusMessage &message);

private:
    Describe m_describe;
};

// The objects have no D-Bus properties: their members are methods.
class PropertiesAdaptor : public GuardedAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")

public:
    PropertiesAdaptor(QObject *object, const QDBusConnection &bus);

public slots:
    QDBusVariant Get(const QString &interface_name, const QString &property_name, const QDBusMessage &message);
    void Set(const QString &interface_name, const QString &property_name, const QDBusVariant &value,
             const QDBusMessage &message);
    QVariantMap GetAll(const QString &interface_name, const QDBusMessage &message);

private:
    void noSuchProperty(const QDBusMessage &message, const QString &interface, const QString &property);
};

} // namespace automation
