#pragma once

#include <QByteArray>
#include <QString>

namespace dom::detail {

// The rules of ExternalReads.h as the loader applies them on the calling thread.

// Why the address may not be fetched over the network now; empty when it may.
QString networkRefusal(const QString &address, bool madeFromEntityText);
// Whether a scope of ExternalReadScope::Reads::None refuses the address.
bool externalReadRefused(const QByteArray &address);
// Text read from outside goes into an entity's value.
void noteOutsideTextInEntityValue();
// An entity declared inside another entity's text names this address.
void noteAddressFromEntityText(const QByteArray &address);
bool isAddressFromEntityText(const QByteArray &address);

} // namespace dom::detail
