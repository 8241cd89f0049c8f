/*
 * Raises libdbus's mark for received, unfreed data to the largest long through Qt's raw connection
 * pointer, doing nothing when that is null.
 */
#include "platform/automation/LargeMessages.h"

#include <QDBusConnection>

#include <dbus/dbus.h>

#include <limits>

namespace automation {

void takeEveryMessageTheBusCarries(const QDBusConnection &bus)
{
    if (auto *connection = static_cast<DBusConnection *>(bus.internalPointer()))
        dbus_connection_set_max_received_size(connection, std::numeric_limits<long>::max());
}

} // namespace automation
