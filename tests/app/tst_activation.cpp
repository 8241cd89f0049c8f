#include "platform/automation/IdleExit.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QString Service = QStringLiteral("Lexara.Application");

// A bus of the test's own that starts the program for a client, as the desktop's bus does
// once the program registered itself.
class ActivatingBus
{
public:
    ActivatingBus()
    {
        const QString home = m_home.path();
        m_address = QStringLiteral("unix:path=") + home + QStringLiteral("/bus");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The started program finds this bus as its session bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);

        QProcess registration;
        registration.setProcessEnvironment(environment);
        registration.start(QStringLiteral(LEXARA_PROGRAM), {QStringLiteral("-RegServer")});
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
        QDBusConnection::disconnectFromBus(QStringLiteral("activation"));
        stop();
    }

    bool isReady() const { return m_registered && m_started; }
    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("activation"));
    }
    void stop()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // A client's first call starts the program; a ping makes no object there.
    uint activate()
    {
        QDBusConnection bus = connection();
        const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(Service, QStringLiteral("/Lexara"),
                                                                           QStringLiteral("org.freedesktop.DBus.Peer"),
                                                                           QStringLiteral("Ping")),
                                            QDBus::Block, 120000);
        if (reply.type() == QDBusMessage::ErrorMessage)
            qWarning("Activation answered %s", qPrintable(reply.errorMessage()));
        const QDBusReply<uint> pid = bus.interface()->servicePid(Service);
        return pid.isValid() ? pid.value() : 0;
    }

    QString log() const
    {
        QFile file(m_home.path() + QStringLiteral("/data/Halvery/Lexara/Lexara.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_home;
    QString m_address;
    QProcess m_daemon;
    bool m_registered = false;
    bool m_started = false;
};

// A process that ended but was not reaped yet counts as ended.
bool running(uint pid)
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

} // namespace

class TestActivation : public QObject
{
    Q_OBJECT

private slots:
    void anUnusedActivatedProgramEnds()
    {
        ActivatingBus bus;
        QVERIFY(bus.isReady());
        EndAtExit program{bus.activate()};
        QVERIFY(program.pid != 0);
        QTRY_VERIFY_WITH_TIMEOUT(!running(program.pid), 60000);
        QVERIFY2(bus.log().contains(QStringLiteral("Automation server unused: ending")), qPrintable(bus.log()));
    }

    void anActivatedProgramEndsWithItsBus()
    {
        ActivatingBus bus;
        QVERIFY(bus.isReady());
        EndAtExit program{bus.activate()};
        QVERIFY(program.pid != 0);
        QElapsedTimer sinceStart;
        sinceStart.start();
        QDBusConnection::disconnectFromBus(QStringLiteral("activation"));
        bus.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!running(program.pid), 60000);
        // Well before it would have ended unused.
        QVERIFY(std::chrono::milliseconds(sinceStart.elapsed()) < automation::IdleExit::DefaultIdleTime);
    }
};

LEXARA_TEST(TestActivation);

#include "tst_activation.moc"
