/*
 * Checks when a program that the bus started ends by itself: after nobody has used it, and after
 * its bus has gone. Each test pings the service name to start the program, takes its pid from the
 * bus and polls until that process has ended.
 */
#include "platform/automation/IdleExit.h"
#include "tests/support/ActivatingBus.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QtTest>

namespace {

using testbus::ActivatingBus;
using testbus::EndAtExit;
using testbus::running;

// A client's first call starts the program; a ping makes no object there.
uint activate(ActivatingBus &bus)
{
    // The call blocks for up to 120000 ms, since the reply has to wait for the program to start.
    const QDBusMessage reply = bus.connection().call(
        QDBusMessage::createMethodCall(QStringLiteral("Lexara.Application"), QStringLiteral("/Lexara"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
        QDBus::Block, 120000);
    // An error reply is only logged; the tests judge the start by the pid, which must not be 0.
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("Activation answered %s", qPrintable(reply.errorMessage()));
    return bus.serverPid();
}

} // namespace

class TestActivation : public QObject
{
    Q_OBJECT

private slots:
    void anUnusedActivatedProgramEnds()
    {
        ActivatingBus bus(QStringLiteral(LEXARA_PROGRAM));
        QVERIFY(bus.isReady());
        EndAtExit program{activate(bus)};
        QVERIFY(program.pid != 0);
        QTRY_VERIFY_WITH_TIMEOUT(!running(program.pid), 60000);
        QVERIFY2(bus.log().contains(QStringLiteral("Automation server unused: ending")), qPrintable(bus.log()));
    }

    void anActivatedProgramEndsWithItsBus()
    {
        ActivatingBus bus(QStringLiteral(LEXARA_PROGRAM));
        QVERIFY(bus.isReady());
        EndAtExit program{activate(bus)};
        QVERIFY(program.pid != 0);
        // The clock starts once the program is up, so it measures the time from the loss of the
        // bus to the end.
        QElapsedTimer sinceStart;
        sinceStart.start();
        bus.disconnect();
        bus.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!running(program.pid), 60000);
        // Well before it would have ended unused.
        QVERIFY(std::chrono::milliseconds(sinceStart.elapsed()) < automation::IdleExit::DefaultIdleTime);
    }
};

LEXARA_TEST(TestActivation);

#include "tst_activation.moc"
