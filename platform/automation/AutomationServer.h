#pragma once

#include "platform/automation/ClassFactory.h"

#include <QString>

namespace automation {

// The server's presence on the session bus: the class factory at "/Lexara" under the name
// "Lexara.Application". The objects are in place before the name is claimed, because the bus
// hands an activating client's call over as soon as the name is owned.
class AutomationServer
{
public:
    static constexpr const char *ServiceName = "Lexara.Application";
    static constexpr const char *FactoryPath = "/Lexara";

    AutomationServer();
    ~AutomationServer();
    AutomationServer(const AutomationServer &) = delete;
    AutomationServer &operator=(const AutomationServer &) = delete;

    // False, with the reason, when there is no session bus or another process owns the name.
    bool registerClassObjects(QString *reason);
    // Releases the name and the objects; nothing when they were never registered.
    void revokeClassObjects();
    bool isRegistered() const { return m_registered; }

    ClassFactory &classFactory() { return m_factory; }

private:
    ClassFactory m_factory;
    bool m_registered = false;
};

} // namespace automation
