#pragma once

#include <QVariantList>
#include <optional>

class QDBusMessage;
class QObject;

// A bus call made again, after the bus's own delivery was put off: the method of the call's
// interface, name and arguments runs on the object's adaptor with the call's arguments.
// The reply's arguments; null when none of the adaptors' methods takes the call.
std::optional<QVariantList> callAdaptor(QObject &object, const QDBusMessage &call);
