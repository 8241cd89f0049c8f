// The automation server's cost per call next to the bus's own round trip: get_Title against
// Peer.Ping from a QtDBus client and from a python3-dbus client, the rows of a property grid
// read one by one, and open/close cycles of a small document, on a private bus that starts the
// editor as the desktop's would, with the editor's resident memory around the cycles.
#include "bench/ProcStatus.h"
#include "bench/Timing.h"
#include "tests/support/ActivatingBus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

const QString Service = QStringLiteral("Lexara.Application");
const QString Interfaces = QStringLiteral("Lexara.Auto.");

class Client
{
public:
    explicit Client(const QDBusConnection &bus) : m_bus(bus) {}

    // One call and its answer; a failed call ends the bench.
    QVariant call(const QString &service, const QString &path, const QString &interface, const QString &member,
                  const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, member);
        message.setArguments(arguments);
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, std::numeric_limits<int>::max());
        if (reply.type() == QDBusMessage::ErrorMessage)
            qFatal("%s failed: %s", qPrintable(member), qPrintable(reply.errorMessage()));
        return reply.arguments().value(0);
    }

    QString object(const QString &path, const QString &interface, const QString &member,
                   const QVariantList &arguments = {})
    {
        return call(Service, path, Interfaces + interface, member, arguments).value<QDBusObjectPath>().path();
    }

private:
    QDBusConnection m_bus;
};

double perCallMicroseconds(int calls, const std::function<void()> &body)
{
    const double seconds = bench::seconds([&] {
        for (int i = 0; i < calls; ++i)
            body();
    });
    return seconds * 1e6 / calls;
}

long residentKiB(uint pid)
{
    return bench::statusKiB(QString::number(pid), "VmRSS");
}

// The python3-dbus client's microseconds per get_Title and per Peer.Ping of the bus.
std::pair<double, double> pythonRoundTrips(const QString &address, const QString &application, int calls, int rounds)
{
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BENCH_PYTHON_CLIENT), address, application,
                                                      QString::number(calls), QString::number(rounds)});
    if (!client.waitForFinished(600000) || client.exitCode() != 0)
        qFatal("the python client failed: %s", client.readAllStandardError().constData());
    const QList<QByteArray> figures = client.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble()};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A document whose first item, the one the tree selects when it opens, shows this many rows in
// the grid: comments before the document element.
QByteArray manyRowsDocument(int rows)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < rows; ++i)
        text += "<!-- row " + QByteArray::number(i) + " -->\n";
    return text + "<root/>\n";
}

} // namespace

// bench_dbus [CYCLES]: the open/close cycles to run, 100 unless given.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int cycles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    testbus::ActivatingBus bus(QStringLiteral(LEXARA_PROGRAM));
    if (!bus.isReady())
        qFatal("the private bus or the editor's registration failed");
    Client client(bus.connection());
    const QString app =
        client.object(QStringLiteral("/Lexara"), QStringLiteral("ClassFactory"), QStringLiteral("CreateInstance"));
    testbus::EndAtExit editor{bus.serverPid()};
    const QString documents = client.object(app, QStringLiteral("IApplication"), QStringLiteral("get_Documents"));

    const int calls = 1000;
    const auto title = [&] {
        client.call(Service, app, Interfaces + QStringLiteral("IApplication"), QStringLiteral("get_Title"));
    };
    const auto ping = [&](const QString &peer) {
        return [&client, peer] {
            client.call(peer, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        };
    };
    const auto busPing = ping(QStringLiteral("org.freedesktop.DBus"));
    const auto editorPing = ping(Service);
    title(); // the first call of a connection finds the editor's name
    // Alternated rounds: a busy moment of the machine weighs on every kind of call alike.
    const int rounds = 10;
    double titleUs = 0, busPingUs = 0, editorPingUs = 0;
    for (int round = 0; round < rounds; ++round) {
        titleUs += perCallMicroseconds(calls / rounds, title) / rounds;
        busPingUs += perCallMicroseconds(calls / rounds, busPing) / rounds;
        editorPingUs += perCallMicroseconds(calls / rounds, editorPing) / rounds;
    }
    std::printf("get_Title:            %8.1f us per call (%d calls)\n", titleUs, calls);
    std::printf("Peer.Ping, the bus:   %8.1f us per call; get_Title is %.2fx (goal: within 3x)\n", busPingUs,
                titleUs / busPingUs);
    std::printf("Peer.Ping, the editor:%8.1f us per call; get_Title is %.2fx\n", editorPingUs, titleUs / editorPingUs);
    const auto [pythonTitleUs, pythonPingUs] = pythonRoundTrips(bus.address(), app, calls, rounds);
    std::printf("python3-dbus client:  get_Title %.1f us, Peer.Ping of the bus %.1f us per call: %.2fx (goal: within "
                "3x)\n",
                pythonTitleUs, pythonPingUs, pythonTitleUs / pythonPingUs);

    QTemporaryDir folder;
    const int rowCount = 300;
    const QString rowsPath = folder.filePath(QStringLiteral("rows.xml"));
    writeFile(rowsPath, manyRowsDocument(rowCount));
    const QString rowsDocument =
        client.object(documents, QStringLiteral("IDocuments"), QStringLiteral("Open"), {rowsPath});
    const QString listView = client.object(rowsDocument, QStringLiteral("IDocument"), QStringLiteral("get_ListView"));
    const QString listItems = client.object(listView, QStringLiteral("IListView"), QStringLiteral("get_ListItems"));
    // A script's loop: the count, then each row's object and its name.
    int rowsRead = 0;
    const double rowsSeconds = bench::seconds([&] {
        const int count =
            client.call(Service, listItems, Interfaces + QStringLiteral("IListItems"), QStringLiteral("get_Count"))
                .toInt();
        for (int row = 0; row < count; ++row, ++rowsRead) {
            const QString item = client.object(listItems, QStringLiteral("IListItems"), QStringLiteral("Item"),
                                               {QVariant::fromValue(QDBusVariant(row))});
            client.call(Service, item, Interfaces + QStringLiteral("IListItem"), QStringLiteral("get_Name"));
        }
    });
    // The grid adds a row to type into, and the document's declaration.
    if (rowsRead < rowCount)
        qFatal("the grid showed %d rows, not %d", rowsRead, rowCount);
    std::printf("grid rows read:       %8.2f ms for %d rows (%.0f us a row: Item and get_Name)\n", rowsSeconds * 1e3,
                rowsRead, rowsSeconds * 1e6 / rowsRead);
    client.call(Service, rowsDocument, Interfaces + QStringLiteral("IDocument"), QStringLiteral("Close"));

    const QString path = folder.filePath(QStringLiteral("small.xml"));
    writeFile(path, "<?xml version=\"1.0\"?>\n<books><book id=\"1\"><title>One</title></book></books>\n");
    const auto cycle = [&] {
        const QString document = client.object(documents, QStringLiteral("IDocuments"), QStringLiteral("Open"), {path});
        client.call(Service, document, Interfaces + QStringLiteral("IDocument"), QStringLiteral("Close"));
        client.call(Service, document, Interfaces + QStringLiteral("IUnknown"), QStringLiteral("Release"));
    };
    cycle(); // what the first document loads once stays for the program's life
    // Growth that goes on in the second half is a leak; the allocator's own levels off.
    const long before = residentKiB(editor.pid);
    const double firstHalfUs = perCallMicroseconds(cycles / 2, cycle);
    const long halfway = residentKiB(editor.pid);
    const double secondHalfUs = perCallMicroseconds(cycles - cycles / 2, cycle);
    const long after = residentKiB(editor.pid);
    const double cycleUs = (firstHalfUs * (cycles / 2) + secondHalfUs * (cycles - cycles / 2)) / cycles;
    std::printf("open/close cycle:     %8.2f ms per cycle (%d cycles, 3 calls each: %.2fx Ping per call)\n",
                cycleUs / 1000, cycles, cycleUs / 3 / busPingUs);
    std::printf("editor VmRSS:         %ld KiB before, %ld KiB after the cycles (%+ld KiB; %+ld KiB over the last "
                "%d)\n",
                before, after, after - before, after - halfway, cycles - cycles / 2);

    client.call(Service, app, Interfaces + QStringLiteral("IApplication"), QStringLiteral("Exit"));
    return 0;
}
