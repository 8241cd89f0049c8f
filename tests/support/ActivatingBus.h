#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>

// A session bus of the test's own that starts the editor for a client, as the desktop's bus
// does once the program registered itself: the program registers into a private data folder,
// and a bus daemon serves the services of that folder.
namespace testbus {

class ActivatingBus
{
public:
    explicit ActivatingBus(const QString &program)
    {
        const QString home = m_home.path();
        m_address = QStringLiteral("unix:path=") + home + QStringLiteral("/bus");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The started program finds this bus as its session bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);

        QProcess registration;
        registration.setProcessEnvironment(environment);
        registration.start(program, {QStringLiteral("-RegServer")});
        m_registered = registration.waitForFinished(120000) && registration.exitCode() == 0;

        QFile config(home + QStringLiteral("/bus.conf"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("<busconfig><type>session</type><listen>%1</listen>"
                                    "<servicedir>%2/data/dbus-1/services</servicedir>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\">"
                                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                    "<allow own=\"*\"/></policy></busconfig>")
                         .arg(m_address, home)
                         .toUtf8());
        config.close();
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        m_started = m_daemon.waitForReadyRead(30000);
    }

    ~ActivatingBus()
    {
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        stop();
    }
    ActivatingBus(const ActivatingBus &) = delete;
    ActivatingBus &operator=(const ActivatingBus &) = delete;

    bool isReady() const { return m_registered && m_started; }
    // Where clients of other programs connect.
    QString address() const { return m_address; }
    // A connection to the bus, as a client keeps it; each name is a client of its own.
    QDBusConnection connection(const QString &name = QStringLiteral("activation"))
    {
        m_connections.insert(name);
        return QDBusConnection::connectToBus(m_address, name);
    }
    // Leaves the bus as a client that ends does.
    void disconnect(const QString &name = QStringLiteral("activation")) { QDBusConnection::disconnectFromBus(name); }
    void stop()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // The process of the started editor; 0 while none runs.
    uint serverPid()
    {
        const QDBusReply<uint> pid = connection().interface()->servicePid(QStringLiteral("Lexara.Application"));
        return pid.isValid() ? pid.value() : 0;
    }

    QString dataHome() const { return m_home.path() + QStringLiteral("/data"); }
    // Where the started editor keeps its settings.
    QString configHome() const { return m_home.path() + QStringLiteral("/config"); }

    QString log() const
    {
        QFile file(dataHome() + QStringLiteral("/Halvery/Lexara/Lexara.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_home;
    QString m_address;
    QProcess m_daemon;
    QSet<QString> m_connections;
    bool m_registered = false;
    bool m_started = false;
};

// A process that ended but was not reaped yet counts as ended.
inline bool running(uint pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype state = text.lastIndexOf(')') + 2;
    return state < text.size() && text.at(state) != 'Z';
}

// Ends a program a failed check left behind.
struct EndAtExit
{
    uint pid = 0;
    ~EndAtExit()
    {
        if (pid && running(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
};

} // namespace testbus
