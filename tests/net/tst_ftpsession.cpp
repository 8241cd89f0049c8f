/*
 * Runs the FTP client session against a server started on the local machine for each test,
 * covering login, listing, transfers, renaming, deletion and TLS. Tests put files straight into
 * the server's folder and read them back from there, so what the client reports is checked against
 * the bytes on disk. A session is opened first and then used for several requests; a second open()
 * on the same session is tested too. Failures are told apart by status: Failed, NotFound or
 * Cancelled.
 */
#include "platform/net/FtpSession.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Gives a complete login for a running server; tests change single fields afterwards. TLS and the
// certificate file stay at their defaults.
net::FtpLogin loginTo(const FtpServer &server, const QByteArray &password = FtpServer::Password)
{
    net::FtpLogin login;
    login.host = QStringLiteral("127.0.0.1");
    login.port = server.port();
    login.user = QString::fromLatin1(FtpServer::User);
    login.password = password;
    return login;
}

QByteArray randomBytes(qsizetype size)
{
    // The bytes start out undefined, and the loop sets each one. They differ from run to run, so
    // tests compare with the array they kept.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // In a helper, QVERIFY records the failure and leaves only the helper; the calling test goes
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed when the function returns, so the server finds all the bytes afterwards.
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one, which gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestFtpSession : public QObject
{
    Q_OBJECT

private slots:
    void loginFailuresSayWhy()
    {
        FtpServer server;
        QVERIFY(server.isRunning());
        net::FtpSession session;
        net::FtpOutcome outcome = session.open(loginTo(server, "wrong"));
        QVERIFY(!session.isOpen());
        QCOMPARE(outcome.status, net::FtpOutcome::Status::Failed);
        QVERIFY2(outcome.error.contains(QLatin1String("user name or password")), qPrintable(outcome.error));
        // The message must not repeat the password that was tried.
        QVERIFY(!outcome.error.contains(QLatin1String("wrong")));

        // A port nobody listens on any more.
        FtpServer gone;
        // Taken while the server still runs, so the login holds a port that was really in use.
        const net::FtpLogin refused = loginTo(gone);
        gone.stop();
        outcome = session.open(refused);
        QVERIFY(!session.isOpen());
        QVERIFY2(!outcome.error.isEmpty(), "a refused connection says so");

        // Anonymous reads work; no TLS on a plain server when TLS is required.
        net::FtpLogin anonymous = loginTo(server);
        anonymous.user.clear();
        QVERIFY(session.open(anonymous).ok());
        net::FtpLogin tls = loginTo(server);
        tls.requireTls = true;
        // The anonymous login just before left the session open. The failed attempt must leave it
        // closed and not fall back to the earlier connection.
        QVERIFY(!session.open(tls).ok());
        QVERIFY(!session.isOpen());
    }

    void roundTripsCompareBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "empty.xml" << QByteArray();
        // Sizes one below, at and one above 1024, where an error at a block boundary would show.
        QTest::newRow("1023 bytes") << "a.xml" << randomBytes(1023);
        QTest::newRow("1024 bytes") << "b.xml" << randomBytes(1024);
        QTest::newRow("1025 bytes") << "c.xml" << randomBytes(1025);
        // A transfer in text mode could rewrite these line ends; the bytes must arrive unchanged.
        QTest::newRow("line feeds only") << "lf.xml" << QByteArray("<a>\n<b/>\n</a>\n");
        const QString utf16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00e9</a>");
        // A byte order mark, then two bytes per character. Each ASCII character brings a zero
        // byte, so code that treats the data as a zero-terminated string would cut it short.
        QTest::newRow("utf-16 with zero bytes")
            << "u16.xml"
            << (QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2));
        // The space, #, % and ? have a meaning of their own in a URL, so the name arrives whole
        // only if they are escaped.
        QTest::newRow("name needing escapes") << "a b#%?.xml" << QByteArray("<x/>");
        QTest::newRow("two megabytes") << "big.xml" << randomBytes(2 * 1024 * 1024 + 7);
    }

    void roundTripsCompareBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        FtpServer server;
        net::FtpSession session;
        QVERIFY(session.open(loginTo(server)).ok());
        writeFile(server.file(QStringLiteral("pub/docs/") + name), bytes);

        QList<net::FtpEntry> entries;
        // The doubled slashes here and in the download are deliberate: both paths must lead to the
        // same folder.
        QVERIFY(session.list(QStringLiteral("//pub/docs/"), entries).ok());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().name, name);

        QBuffer downloaded;
        downloaded.open(QIODevice::WriteOnly);
        QVERIFY(session.download(QStringLiteral("/pub/docs//") + name, downloaded).ok());
        QCOMPARE(downloaded.data(), bytes);

        QBuffer upload;
        // The tail makes the upload differ from the file downloaded, and it gives the "empty" row
        // four bytes to send.
        upload.setData(bytes + "tail");
        upload.open(QIODevice::ReadOnly);
        QVERIFY(session.upload(upload, QStringLiteral("/pub/") + name).ok());
        QCOMPARE(readFile(server.file(QStringLiteral("pub/") + name)), bytes + "tail");

        QVERIFY(session.rename(QStringLiteral("/pub/") + name, QStringLiteral("/pub/renamed.xml")).ok());
        QCOMPARE(readFile(server.file(QStringLiteral("pub/renamed.xml"))), bytes + "tail");
        QVERIFY(session.remove(QStringLiteral("/pub/renamed.xml")).ok());
        QVERIFY(!QFile::exists(server.file(QStringLiteral("pub/renamed.xml"))));
        // Hidden files are listed too, so a temporary file left by the upload would show. The docs
        // folder does not count, as only files are asked for.
        QCOMPARE(QDir(server.file(QStringLiteral("pub"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void missingRemoteFilesAreNotFound()
    {
        FtpServer server;
        net::FtpSession session;
        QVERIFY(session.open(loginTo(server)).ok());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // A missing file has a status of its own, apart from the general Failed.
        QCOMPARE(session.download(QStringLiteral("/nothing.xml"), sink).status, net::FtpOutcome::Status::NotFound);
        QList<net::FtpEntry> entries;
        QVERIFY(!session.list(QStringLiteral("/no/such/folder"), entries).ok());
        QVERIFY(entries.isEmpty());
        // A name that would end the command and start another never reaches the server.
        QCOMPARE(session.remove(QStringLiteral("/x\r\nDELE /y")).status, net::FtpOutcome::Status::NotFound);
    }

    void cancelledTransfersChangeNothingOnTheServer()
    {
        FtpServer server;
        net::FtpSession session;
        QVERIFY(session.open(loginTo(server)).ok());
        const QByteArray original("<old/>");
        writeFile(server.file(QStringLiteral("keep.xml")), original);
        writeFile(server.file(QStringLiteral("big.xml")), randomBytes(4 * 1024 * 1024));

        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // Returning false stops the transfer. That happens at the first report of 65536 bytes or
        // more, long before the 4 MiB are through.
        const auto stopAfterSomeBytes = [](qint64 done, qint64) { return done < 64 * 1024; };
        QCOMPARE(session.download(QStringLiteral("/big.xml"), sink, stopAfterSomeBytes).status,
                 net::FtpOutcome::Status::Cancelled);

        QBuffer source;
        source.setData(randomBytes(4 * 1024 * 1024));
        source.open(QIODevice::ReadOnly);
        QCOMPARE(session.upload(source, QStringLiteral("/keep.xml"), stopAfterSomeBytes).status,
                 net::FtpOutcome::Status::Cancelled);
        // The upload was aimed at an existing file and stopped part of the way, yet the old
        // content must still be there in full.
        QCOMPARE(readFile(server.file(QStringLiteral("keep.xml"))), original);
        // The connection still serves the next request, and no partial file is left.
        QList<net::FtpEntry> entries;
        QVERIFY(session.list(QStringLiteral("/"), entries).ok());
        QCOMPARE(QDir(server.root()).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.xml", "keep.xml"}));
    }

    void aServerThatStopsMidTransferIsAFailure()
    {
        FtpServer server(FtpServer::Kind::Slow);
        net::FtpSession session;
        QVERIFY(session.open(loginTo(server)).ok());
        writeFile(server.file(QStringLiteral("big.xml")), randomBytes(1024 * 1024));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // The callback always returns true, so the transfer ends because the server is gone and
        // not by request: the status must be Failed, not Cancelled. The server is killed only
        // after some bytes have arrived.
        const net::FtpOutcome outcome = session.download(QStringLiteral("/big.xml"), sink, [&](qint64 done, qint64) {
            if (done > 0)
                server.kill();
            return true;
        });
        QCOMPARE(outcome.status, net::FtpOutcome::Status::Failed);
        QVERIFY(!outcome.error.isEmpty());
        // What came before the break may stay in the sink, so the caller has to go by the status
        // and not by the data.
        QVERIFY(sink.data().size() < 1024 * 1024);
    }

    void tlsIsCheckedAgainstTheTrustedCertificates()
    {
        FtpServer server(FtpServer::Kind::Tls);
        QVERIFY(server.isRunning());
        writeFile(server.file(QStringLiteral("a.xml")), "<a/>");
        net::FtpSession session;
        net::FtpLogin login = loginTo(server);
        login.requireTls = true;
        // Made for this test: no system authority vouches for it.
        const net::FtpOutcome untrusted = session.open(login);
        QVERIFY(!untrusted.ok());
        QVERIFY(!untrusted.error.isEmpty());

        // Only the certificate file changes between the two attempts, so the first was refused
        // over the certificate. The same session can be opened after that refusal.
        login.caFile = server.certificate();
        QVERIFY(session.open(login).ok());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const net::FtpOutcome downloaded = session.download(QStringLiteral("/a.xml"), sink);
        QVERIFY2(downloaded.ok(), qPrintable(downloaded.error));
        QCOMPARE(sink.data(), QByteArray("<a/>"));
    }
};

LEXARA_TEST(TestFtpSession);

#include "tst_ftpsession.moc"
