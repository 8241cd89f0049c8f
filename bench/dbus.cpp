// The automation server's cost per call next to the bus's own round trip: get_Title against
// Peer.Ping from a QtDBus client and from a python3-dbus client, with a bare QtDBus server's
// get_Title beside it (what any QtDBus server behind the bus pays), the rows of a property grid
// read one by one, selectNodes answering more and more nodes (each a new object: the cost per
// node must stay flat), and open/close cycles of a small document, on a private bus that starts
// the editor as the desktop's would, with the editor's resident memory around the cycles.
#include "bench/ProcStatus.h"
#include "bench/Timing.h"
#include "tests/support/ActivatingBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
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

// A server that answers at once, its object in a thread of its own as the editor's are in
// its main thread: the floor of any QtDBus server's call.
class BareServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Bench.Bare")

public:
    using QObject::QObject;

public slots:
    Q_SCRIPTABLE QString get_Title() { return QStringLiteral("Lexara"); }
};

const QString BareService = QStringLiteral("Bench.Bare");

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

// The python3-dbus client's microseconds per call: get_Title, Peer.Ping of the bus, the bare
// server's get_Title, get_Title through a proxy made for the call.
QList<double> pythonRoundTrips(const QString &address, const QString &application, int calls, int rounds)
{
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BENCH_PYTHON_CLIENT), address, application,
                                                      BareService, QString::number(calls), QString::number(rounds)});
    if (!client.waitForFinished(600000) || client.exitCode() != 0)
        qFatal("the python client failed: %s", client.readAllStandardError().constData());
    QList<double> figures;
    for (const QByteArray &figure : client.readAllStandardOutput().trimmed().split(' '))
        figures.append(figure.toDouble());
    if (figures.size() != 4)
        qFatal("the python client printed %lld figures, not 4", qlonglong(figures.size()));
    return figures;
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

    QThread bareThread;
    BareServer bare;
    bare.moveToThread(&bareThread);
    bareThread.start();
    QDBusConnection bareBus = bus.connection(QStringLiteral("bare"));
    if (!bareBus.registerObject(QStringLiteral("/Bare"), &bare, QDBusConnection::ExportScriptableSlots)
        || !bareBus.registerService(BareService))
        qFatal("the bare server cannot register");
    const auto bareTitle = [&] {
        client.call(BareService, QStringLiteral("/Bare"), QStringLiteral("Bench.Bare"), QStringLiteral("get_Title"));
    };
    title(); // the first call of a connection finds the editor's name
    bareTitle();

    // Alternated rounds, and the median of each kind: a busy moment of the machine weighs on
    // every kind of call alike, and a single stall decides no figure.
    const int rounds = 20;
    const std::vector<std::function<void()>> kinds{title, busPing, editorPing, bareTitle};
    std::vector<std::vector<double>> perRound(kinds.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t kind = 0; kind < kinds.size(); ++kind)
            perRound[kind].push_back(perCallMicroseconds(calls / rounds, kinds[kind]));
    }
    const double titleUs = bench::median(perRound[0]);
    const double busPingUs = bench::median(perRound[1]);
    const double editorPingUs = bench::median(perRound[2]);
    const double bareUs = bench::median(perRound[3]);
    std::printf("QtDBus client (medians of %d rounds of %d calls):\n", rounds, calls / rounds);
    std::printf("  get_Title:             %8.1f us per call; %.2fx the bus's Peer.Ping (goal: within 3x)\n", titleUs,
                titleUs / busPingUs);
    std::printf("  Peer.Ping, the bus:    %8.1f us per call\n", busPingUs);
    std::printf("  Peer.Ping, the editor: %8.1f us per call; get_Title is %.2fx\n", editorPingUs,
                titleUs / editorPingUs);
    std::printf("  a bare QtDBus server:  %8.1f us per get_Title; %.2fx the bus's Peer.Ping\n", bareUs,
                bareUs / busPingUs);
    const QList<double> python = pythonRoundTrips(bus.address(), app, calls, rounds);
    std::printf("python3-dbus client (medians of %d rounds):\n", rounds);
    std::printf("  get_Title, one proxy:  %8.1f us per call; %.2fx the bus's Peer.Ping (goal: within 3x)\n", python[0],
                python[0] / python[1]);
    std::printf("  Peer.Ping, the bus:    %8.1f us per call\n", python[1]);
    std::printf("  a bare QtDBus server:  %8.1f us per get_Title; %.2fx the bus's Peer.Ping\n", python[2],
                python[2] / python[1]);
    std::printf("  a proxy for each call: %8.1f us per get_Title; %.2fx (bus.get_object: the owner's name and the "
                "interface description each time)\n",
                python[3], python[3] / python[1]);
    bareBus.unregisterService(BareService);
    bareBus.unregisterObject(QStringLiteral("/Bare"));
    bareThread.quit();
    bareThread.wait();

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

    // A script's query over a big document: one object per node it answers.
    for (const int nodes : {4000, 16000, 64000}) {
        const QString file = folder.filePath(QStringLiteral("nodes%1.xml").arg(nodes));
        writeFile(file, "<r>" + QByteArray("<i/>").repeated(nodes) + "</r>");
        const QString document = client.object(documents, QStringLiteral("IDocuments"), QStringLiteral("Open"), {file});
        const QString dom = client.object(document, QStringLiteral("IDocument"), QStringLiteral("get_XMLDOMDocument"));
        qsizetype found = 0;
        const double seconds = bench::seconds([&] {
            found =
                qdbus_cast<QList<QDBusObjectPath>>(client.call(Service, dom, Interfaces + QStringLiteral("IXMLDOMNode"),
                                                               QStringLiteral("selectNodes"), {QStringLiteral("//i")}))
                    .size();
        });
        if (found != nodes)
            qFatal("selectNodes answered %lld nodes, not %d", qlonglong(found), nodes);
        std::printf("selectNodes, %5d nodes: %8.2f ms (%.1f us a node)\n", nodes, seconds * 1e3, seconds * 1e6 / nodes);
        client.call(Service, document, Interfaces + QStringLiteral("IDocument"), QStringLiteral("Close"));
        client.call(Service, document, Interfaces + QStringLiteral("IUnknown"), QStringLiteral("Release"));
    }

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

#include "dbus.moc"
