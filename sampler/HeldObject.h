#pragma once

#include "sampler/AutomationCall.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <limits>
#include <memory>

// One reference of this client to an object of the editor: every object the editor hands out
// carries one, and the client gives it back when it is done with the object. The path "/" is
// the editor's "nothing".
namespace sampler {

inline constexpr const char *ServiceName = "Lexara.Application";

template <typename Proxy>
class HeldObject
{
public:
    HeldObject() = default;
    HeldObject(const QDBusConnection &bus, const QDBusObjectPath &path)
    {
        if (path.path() != QLatin1String("/")) {
            m_proxy = std::make_unique<Proxy>(QLatin1String(ServiceName), path.path(), bus);
            // Calls that run the editor's dialogs last as long as the user takes.
            m_proxy->setTimeout(std::numeric_limits<int>::max());
        }
    }
    HeldObject(HeldObject &&) = default;
    HeldObject &operator=(HeldObject &&other)
    {
        release();
        m_proxy = std::move(other.m_proxy);
        return *this;
    }
    ~HeldObject() { release(); }

    bool isNull() const { return !m_proxy; }

    // The object's calls; a missing object fails as a call would.
    Proxy *operator->() const
    {
        if (!m_proxy)
            throw CallFailed{QStringLiteral("Object variable not set")};
        return m_proxy.get();
    }

    // Gives the reference back without waiting for the editor.
    void release()
    {
        if (!m_proxy)
            return;
        QDBusMessage release = QDBusMessage::createMethodCall(
            m_proxy->service(), m_proxy->path(), QStringLiteral("Lexara.Auto.IUnknown"), QStringLiteral("Release"));
        // Giving a reference back never starts an editor that has ended.
        release.setAutoStartService(false);
        m_proxy->connection().send(release);
        m_proxy.reset();
    }

private:
    std::unique_ptr<Proxy> m_proxy;
};

} // namespace sampler
