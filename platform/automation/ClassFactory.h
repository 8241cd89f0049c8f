#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <functional>

namespace automation {

// The object a client asks for its own Application object. The object model installs the
// function that makes one; until then a request is answered with an error.
class ClassFactory : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Lexara.Auto.ClassFactory")

public:
    // Makes an Application object for the client (its unique bus name) and gives its path.
    using InstanceMaker = std::function<QDBusObjectPath(const QString &client)>;

    explicit ClassFactory(QObject *parent = nullptr);

    void setInstanceMaker(InstanceMaker maker) { m_makeInstance = std::move(maker); }

public slots:
    Q_SCRIPTABLE QDBusObjectPath CreateInstance();

private:
    InstanceMaker m_makeInstance;
};

} // namespace automation
