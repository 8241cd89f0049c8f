#pragma once

#include <QString>

class QDBusConnection;
class QDBusMessage;

namespace automation {

// Calls are accepted only from processes of our own user: a session bus may be shared
// (containers, forwarded buses), and an automation client can open and write any file.
bool isCallerOurUser(const QDBusConnection &connection, const QDBusMessage &message);
// The text another user's call is refused with.
QString otherUserRefusal();

} // namespace automation
