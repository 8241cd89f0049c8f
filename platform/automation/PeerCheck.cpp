/*
 * Compares the user id the bus reports for a message's sender with this process's own; whatever
 * cannot be determined counts as a refusal.
 */
#include "platform/automation/PeerCheck.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <unistd.h>

namespace automation {

bool isCallerOurUser(const QDBusConnection &connection, const QDBusMessage &message)
{
    QDBusConnectionInterface *bus = connection.interface();
    if (!bus || message.service().isEmpty())
        return false;
    // Blocks until the bus answers; a caller that has already left gives an invalid reply.
    const QDBusReply<uint> uid = bus->serviceUid(message.service());
    return uid.isValid() && uid.value() == getuid();
}

QString otherUserRefusal()
{
    return QStringLiteral("Lexara accepts automation calls only from its own user");
}

} // namespace automation
