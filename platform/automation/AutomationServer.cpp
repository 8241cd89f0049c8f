/*
 * Puts the class factory on the session bus and takes it off again. Registration goes from the
 * receive limit through the standard-interface adaptors and the object path to the service name,
 * and m_registered turns true only when every step has succeeded. The adaptors are children of the
 * factory and outlast a revoke, so a later registration finds them and adds no second pair.
 */
#include "platform/automation/AutomationServer.h"

#include "platform/automation/LargeMessages.h"
#include "platform/automation/StandardInterfaces.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace automation {

AutomationServer::AutomationServer() = default;

AutomationServer::~AutomationServer()
{
    revokeClassObjects();
}

bool AutomationServer::registerClassObjects(QString *reason)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *reason = QStringLiteral("no session bus: %1").arg(bus.lastError().message());
        return false;
    }
    takeEveryMessageTheBusCarries(bus);
    // The objects the factory made are not listed: each belongs to the client that asked.
    if (!m_factory.findChild<IntrospectionAdaptor *>(QString(), Qt::FindDirectChildrenOnly))
        answerStandardInterfaces(&m_factory, bus, [this] {
            // Runs afresh for each Introspect call. Capturing this is sound because the adaptor
            // holding the lambda is a child of m_factory and dies with it.
            return introspectionOf(m_factory, {interfaceDescription(QStringLiteral("Lexara.Auto.ClassFactory"))}, {});
        });
    // The adaptors answer Introspect and the properties interface in QtDBus's place.
    if (!bus.registerObject(QString::fromLatin1(FactoryPath), &m_factory,
                            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors)) {
        *reason = QStringLiteral("the object path %1 is taken").arg(QString::fromLatin1(FactoryPath));
        return false;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QString::fromLatin1(ServiceName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        // A failed attempt must give the path back, or the next try would find it taken.
        bus.unregisterObject(QString::fromLatin1(FactoryPath));
        *reason = reply.isValid() ? QStringLiteral("another process owns %1").arg(QString::fromLatin1(ServiceName))
                                  : reply.error().message();
        return false;
    }
    m_registered = true;
    return true;
}

void AutomationServer::revokeClassObjects()
{
    // Makes the destructor's call harmless after an explicit revoke or a failed registration.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, the reverse of registration, so it never stands without an object
    // behind it.
    bus.interface()->unregisterService(QString::fromLatin1(ServiceName));
    bus.unregisterObject(QString::fromLatin1(FactoryPath));
    m_registered = false;
}

} // namespace automation
