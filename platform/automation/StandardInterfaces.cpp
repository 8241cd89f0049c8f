/*
 * Answers introspection and property calls for an exported object through two adaptors, which
 * check the caller's user before they reply. The adaptors are children of the object, which
 * therefore owns them. The introspection text is put together from the descriptions passed in,
 * those the object's other adaptors carry, and a fixed block for the standard interfaces. Errors
 * are sent by hand over m_bus, using the message QtDBus passes as the last argument of each slot.
 */
#include "platform/automation/StandardInterfaces.h"

#include "platform/automation/PeerCheck.h"

#include <QFile>
#include <QMetaClassInfo>

namespace automation {

namespace {

const QString InterfaceResources = QStringLiteral(":/lexara/dbus-interfaces/");

// Must match the slots of the two adaptors below. Their QDBusMessage parameter is absent here
// because QtDBus fills it in and clients never pass it.
const char StandardInterfaces[] = R"(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s" direction="out"/>
      <arg name="changed_properties" type="a{sv}" direction="out"/>
      <arg name="invalidated_properties" type="as" direction="out"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Peer">
    <method name="Ping"/>
    <method name="GetMachineId">
      <arg name="machine_uuid" type="s" direction="out"/>
    </method>
  </interface>
)";

// The description an adaptor made from an interface file carries; empty for any other.
QString adaptorDescription(const QObject &adaptor)
{
    // The guarded adaptors' interfaces are already in StandardInterfaces, and a child that is no
    // adaptor offers none.
    if (qobject_cast<const GuardedAdaptor *>(&adaptor) || !qobject_cast<const QDBusAbstractAdaptor *>(&adaptor))
        return QString();
    const QMetaObject *meta = adaptor.metaObject();
    const int index = meta->indexOfClassInfo("D-Bus Introspection");
    return index < 0 ? QString() : QString::fromUtf8(meta->classInfo(index).value());
}

} // namespace

void answerStandardInterfaces(QObject *object, const QDBusConnection &bus, Describe describe)
{
    // Neither pointer is kept, as the object deletes its adaptors. A second call on the same
    // object would add a second pair, so callers have to guard against it.
    new IntrospectionAdaptor(object, bus, std::move(describe));
    new PropertiesAdaptor(object, bus);
}

GuardedAdaptor::GuardedAdaptor(QObject *object, const QDBusConnection &bus) : QDBusAbstractAdaptor(object), m_bus(bus)
{}

bool GuardedAdaptor::admits(const QDBusMessage &message)
{
    // When this gives false the error is already sent, and the slot has only to return.
    if (isCallerOurUser(m_bus, message))
        return true;
    failWith(message, QDBusError::AccessDenied, otherUserRefusal());
    return false;
}

void GuardedAdaptor::failWith(const QDBusMessage &message, QDBusError::ErrorType type, const QString &text)
{
    // Keeps QtDBus from sending the slot's return value as a reply, so the caller gets this error
    // and nothing after it.
    message.setDelayedReply(true);
    m_bus.send(message.createErrorReply(type, text));
}

IntrospectionAdaptor::IntrospectionAdaptor(QObject *object, const QDBusConnection &bus, Describe describe)
    : GuardedAdaptor(object, bus)
    , m_describe(std::move(describe))
{}

QString IntrospectionAdaptor::Introspect(const QDBusMessage &message)
{
    // The description is made per call, so it shows the object as it is now.
    return admits(message) ? m_describe() : QString();
}

PropertiesAdaptor::PropertiesAdaptor(QObject *object, const QDBusConnection &bus) : GuardedAdaptor(object, bus) {}

QDBusVariant PropertiesAdaptor::Get(const QString &interface_name, const QString &property_name,
                                    const QDBusMessage &message)
{
    // Both outcomes send an error, from admits or from noSuchProperty, so the empty variant
    // returned below never reaches the caller.
    if (admits(message))
        noSuchProperty(message, interface_name, property_name);
    return {};
}

void PropertiesAdaptor::Set(const QString &interface_name, const QString &property_name, const QDBusVariant &,
                            const QDBusMessage &message)
{
    if (admits(message))
        noSuchProperty(message, interface_name, property_name);
}

QVariantMap PropertiesAdaptor::GetAll(const QString &, const QDBusMessage &message)
{
    // The result needs no test: our own user gets the empty map, while for a refused caller admits
    // has already marked the reply as delayed and the map is dropped.
    admits(message);
    return {};
}

void PropertiesAdaptor::noSuchProperty(const QDBusMessage &message, const QString &interface, const QString &property)
{
    // Asking /Lexara for Name of Lexara.Auto.ClassFactory gives "Property
    // Lexara.Auto.ClassFactory.Name was not found in object /Lexara". The three texts go in with
    // one arg call, so a "%2" inside a client's name is not replaced.
    failWith(message, QDBusError::UnknownProperty,
             QStringLiteral("Property %1.%2 was not found in object %3").arg(interface, property, message.path()));
}

QString introspectionOf(const QObject &object, const QStringList &interfaces, const QStringList &childNames)
{
    QString text = QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n");
    for (const QString &description : interfaces)
        text += description;
    // Children without a description add an empty string.
    for (const QObject *child : object.children())
        text += adaptorDescription(*child);
    text += QLatin1String(StandardInterfaces);
    for (const QString &name : childNames)
        text += QStringLiteral("  <node name=\"%1\"/>\n").arg(name);
    return text + QStringLiteral("</node>\n");
}

QString interfaceDescription(const QString &name)
{
    QFile file(InterfaceResources + name + QStringLiteral(".xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString whole = QString::fromUtf8(file.readAll());
    // Only the first interface element is cut out, because introspectionOf supplies the header and
    // the node element around it.
    const qsizetype start = whole.indexOf(QStringLiteral("<interface "));
    const QString closing = QStringLiteral("</interface>");
    const qsizetype end = whole.indexOf(closing, start);
    // The length includes the 12 characters of the closing tag: with start 40 and end 200 it is
    // 200 + 12 - 40 = 172. A file lacking either tag gives an empty string, which adds nothing to
    // the introspection text.
    return start < 0 || end < 0 ? QString()
                                : QStringLiteral("  ") + whole.mid(start, end + closing.size() - start) + u'\n';
}

} // namespace automation
