// FTP throughput and listing: downloads and uploads a 200 MB file through the program's FTP
// client against a local server, alternating with the curl command line on the same file,
// then lists a folder of 20,000 files into the FTP pane's tree.
//
//     bench_ftp [megabytes] [rounds]

#include "app/panes/CFtpClient.h"
#include "app/panes/CFtpFolderTree.h"
#include "tests/support/FtpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdio>

namespace {

// One name for the file on the server and for both transfers of the program's client.
const QString BigFile = QStringLiteral("big.bin");

void writeBigFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The block starts uninitialised and the loop below sets each byte, giving varied content that
    // is the same on every run.
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 7919) >> 3);
    // Writes whole blocks of 1 MiB, so a size that is no multiple of it would be rounded up; main
    // passes whole megabytes.
    for (qint64 written = 0; written < bytes; written += block.size())
        file.write(block);
}

// A failed transfer ends the program, so its short time can never enter a median.
double seconds(const std::function<bool()> &run)
{
    QElapsedTimer timer;
    timer.start();
    if (!run())
        qFatal("a transfer failed");
    return double(timer.nsecsElapsed()) / 1e9;
}

bool curl(const QStringList &arguments)
{
    QProcess process;
    // -s hides the progress meter and -S still lets errors through. A curl that cannot be started
    // fails the wait below and counts as a failed transfer.
    process.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s"), QStringLiteral("-S")} + arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Sorts its own copy, so the caller's list keeps its order. It needs at least one value, and of an
// even number it takes the upper middle one: the third of four.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void report(const char *what, double megabytes, const QList<double> &ours, const QList<double> &theirs)
{
    // 200 MB in a median of 2 s is 100 MB/s; against 4 s for curl the ratio is 2.00x, so above 1
    // means the program's client is faster.
    const double oursRate = megabytes / median(ours);
    const double curlRate = megabytes / median(theirs);
    std::printf("%-9s lexara %7.1f MB/s   curl %7.1f MB/s   ratio %.2fx\n", what, oursRate, curlRate,
                oursRate / curlRate);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A value
    // the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;

    FtpServer server;
    if (!server.isRunning())
        qFatal("the FTP server did not start");
    writeBigFile(server.file(BigFile), megabytes * 1024 * 1024);
    QTemporaryDir temp;
    // The lambda refers to temp, which is therefore declared first and destroyed after the client.
    CFtpClient client([&] { return temp.path(); });
    if (!client.Connect(server.site(), QString::fromLatin1(FtpServer::User), QString::fromLatin1(FtpServer::Password)))
        qFatal("no connection");
    // arg() fills only the lowest marker, %1, so %2F stays in the text; a second arg() call would
    // damage it. It is an encoded slash, which makes curl start from the server's root and not
    // from the login folder.
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/%2F/").arg(server.port());
    const QString login =
        QStringLiteral("%1:%2").arg(QString::fromLatin1(FtpServer::User), QString::fromLatin1(FtpServer::Password));
    // curl's download writes this file and its upload reads it, so within a round the download has
    // to come first.
    const QString curlCopy = temp.path() + QStringLiteral("/curl.bin");

    QList<double> oursDown, curlDown, oursUp, curlUp;
    for (int round = 0; round < rounds; ++round) {
        oursDown << seconds([&] { return client.Download(QStringLiteral("//") + BigFile, QString(), BigFile); });
        curlDown << seconds(
            [&] { return curl({QStringLiteral("-u"), login, QStringLiteral("-o"), curlCopy, url + BigFile}); });
        oursUp << seconds([&] { return client.Upload(QStringLiteral("//") + BigFile, QString(), BigFile); });
        // curl uploads under a name of its own and leaves the file that both clients download
        // alone.
        curlUp << seconds([&] {
            return curl(
                {QStringLiteral("-u"), login, QStringLiteral("-T"), curlCopy, url + QStringLiteral("curl-up.bin")});
        });
    }
    std::printf("%lld MB, %d alternating rounds, medians:\n", megabytes, rounds);
    report("download", double(megabytes), oursDown, curlDown);
    report("upload", double(megabytes), oursUp, curlUp);

    // A folder of 20,000 files, listed into the tree as expanding it would.
    const QString many = server.file(QStringLiteral("many"));
    QDir().mkpath(many);
    for (int i = 0; i < 20000; ++i) {
        // Opening for writing is enough to create an empty file. The number is padded to five
        // digits, as in file00007.xml.
        QFile file(many + QStringLiteral("/file%1.xml").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
    }
    CFtpFolderTree tree(nullptr, nullptr);
    // Fills the top of the tree, which the next line needs to find the folder's item. It happens
    // before the timer starts, so only the listing of the large folder is measured.
    tree.Refill(&client, QString());
    QTreeWidgetItem *folder = tree.topLevelItem(0)->child(0);
    QElapsedTimer timer;
    timer.start();
    tree.FillFolder(QStringLiteral("/many"), folder);
    const qint64 elapsed = timer.elapsed();
    // The count is read back from the tree, so it shows how many entries really arrived there.
    std::printf("listing  %d files into the tree in %lld ms\n", folder->childCount(), elapsed);
    return 0;
}
