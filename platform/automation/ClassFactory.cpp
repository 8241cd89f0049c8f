/*
 * Hands a client its own object: the caller's user is checked before anything else, so another
 * user cannot even learn whether a maker is installed.
 */
#include "platform/automation/ClassFactory.h"

#include "platform/automation/PeerCheck.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace automation {

ClassFactory::ClassFactory(QObject *parent) : QObject(parent) {}

QDBusObjectPath ClassFactory::CreateInstance()
{
    if (!isCallerOurUser(connection(), message())) {
        // After sendErrorReply QtDBus ignores the slot's return value, so the empty path is not
        // sent.
        sendErrorReply(QDBusError::AccessDenied, otherUserRefusal());
        return {};
    }
    if (!m_makeInstance) {
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("Lexara offers no automation objects yet"));
        return {};
    }
    return m_makeInstance(message().service());
}

} // namespace automation
