/*
 * Drives the FTP client against a live test server: connecting, placing local copies, downloading,
 * uploading and what the user is told on failure. A download runs from the server to a local copy
 * and on to the host's open; an upload sends that copy back. Prompts are read from a PromptScript,
 * and a replaced progress handler cancels or breaks a transfer at a chosen byte. The progress and
 * status handlers are shared by the whole process, so a test that sets one has to put the old
 * state back.
 */
#include "app/panes/CFtpClient.h"
#include "app/panes/FtpCopySaves.h"
#include "app/panes/FtpLocalCopy.h"
#include "app/panes/TransferProgress.h"
#include "platform/framework/Document.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StatusText.h"
#include "tests/panes/FakeHost.h"
#include "tests/panes/PaneFixture.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// A client whose local copies go below a folder of the test.
struct Client
{
    // The client keeps a callback into temp and a pointer to host, so it is declared after both
    // and destroyed before them. Setting host.client closes the circle, for panes that transfer
    // through the host.
    Client() : client([this] { return temp.path(); }, &host) { host.client = &client; }

    bool connect(const FtpServer &server, const QString &path = QString())
    {
        return client.Connect(server.site(path), QString::fromLatin1(FtpServer::User),
                              QString::fromLatin1(FtpServer::Password));
    }

    // For files at the site's top, where the remote folder is empty. The false means that looking
    // a path up creates no folders.
    QString local(const QString &relative) const { return client.GetLocalPath(QString(), relative, false); }

    QTemporaryDir temp;
    FakeHost host;
    CFtpClient client;
};

// Answers the transfers' progress while it lives.
struct ProgressScript
{
    // setHandler() hands back the handler it replaces, which is kept for the destructor. Nested
    // scripts therefore unwind in the right order.
    explicit ProgressScript(TransferProgress::Handler handler)
        : previous(TransferProgress::setHandler(std::move(handler)))
    {}
    ~ProgressScript() { TransferProgress::setHandler(previous); }
    TransferProgress::Handler previous;
};

// Goes on until the bytes so far pass the limit, then cancels.
ProgressScript stopAfter(qint64 bytes)
{
    // A handler returns true to go on and false to cancel. With a limit of 1, a report of 0 bytes
    // goes on and the first report of a sent byte cancels. The script is returned without a copy,
    // so no early destructor restores the old handler.
    return ProgressScript([bytes](qint64 done, qint64) { return done < bytes; });
}

QByteArray randomBytes(qsizetype size)
{
    // The array starts with undefined contents; the loop below sets every byte, to a value from 0
    // to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A document that writes a fixed text when saved.
class CopyDocument : public fw::Document
{
public:
    bool onOpenDocument(const QString &) override { return true; }
    bool onSaveDocument(const QString &path) override
    {
        QFile file(path);
        // The text is 8 bytes long, so a short write counts as a failure and leaves the document
        // modified.
        const bool written = file.open(QIODevice::WriteOnly) && file.write("<saved/>") == 8;
        setModifiedFlag(!written);
        return written;
    }
};

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void siteTextsThatAreNotFtpAreInvalid_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("empty") << "";
        QTest::newRow("the web") << "http://127.0.0.1/";
        // The scheme is right, but there is no host between the second and third slash.
        QTest::newRow("no server") << "ftp:///pub";
        QTest::newRow("not a URL") << "ftp://exa mple";
    }

    void siteTextsThatAreNotFtpAreInvalid()
    {
        QFETCH(QString, site);
        Client c;
        fw::PromptScript answers;
        QVERIFY(!c.client.Connect(site, QString(), QString()));
        QCOMPARE(answers.texts(), QStringList{"Invalid URL"});
        QVERIFY(!c.client.IsConnected());
    }

    void connectsWithOrWithoutAScheme()
    {
        FtpServer server;
        Client c;
        QVERIFY(c.connect(server, QStringLiteral("/pub/docs/a.xml")));
        QCOMPARE(c.client.GetUrlPath(), QStringLiteral("/pub/docs/a.xml"));
        // Typed without a scheme; a user name without a password logs in anonymously.
        QVERIFY(
            c.client.Connect(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("someone"), QString()));
        // The second Connect() replaces the first without a Close() in between.
        QVERIFY(c.client.IsConnected());
        // Nothing of the earlier site remains: this text had no path, so the result is empty and
        // not "/pub/docs/a.xml".
        QCOMPARE(c.client.GetUrlPath(), QString());
        // The site's folder is named by the server and port, whatever was typed.
        QVERIFY(c.client.GetLocalPath(QStringLiteral("pub/"), QStringLiteral("a.xml"), true)
                    .startsWith(c.temp.path() + QStringLiteral("/127.0.0.1_%1/").arg(server.port())));
    }

    void aFailedConnectSaysWhyAndLeavesNoConnection()
    {
        FtpServer server;
        Client c;
        // Starts from a working connection, so the failed attempt below also shows that the old
        // one is dropped and not kept.
        QVERIFY(c.connect(server));
        fw::PromptScript answers;
        QVERIFY(!c.client.Connect(server.site(), QString::fromLatin1(FtpServer::User), QStringLiteral("wrong-pass")));
        QVERIFY(!c.client.IsConnected());
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts().first().contains(QLatin1String("user name or password")));
        // The message names the cause but must not repeat the password that was typed.
        QVERIFY(!answers.texts().first().contains(QLatin1String("wrong-pass")));

        // Read while the server runs; after the stop nothing answers at that address, which gives
        // the second kind of failure.
        const QString site = server.site();
        server.stop();
        QVERIFY(!c.client.Connect(site, QString(), QString()));
        QCOMPARE(answers.texts().size(), 2);
        QVERIFY(answers.texts().last().startsWith(QStringLiteral("Could not connect to 127.0.0.1:")));
    }

    void localCopiesStayInTheSitesFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "pub/docs/"
                               << "a.xml" << true;
        // Empty parts are dropped, so "//pub///docs" and "pub/docs/" lead to the same folder. That
        // is why the test can expect one path for both allowed rows.
        QTest::newRow("runs of separators") << "//pub///docs"
                                            << "a.xml" << true;
        QTest::newRow("climbing name") << "pub/"
                                       << ".." << false;
        // Followed literally, this would climb out of the site's folder: pub, up to the site, up
        // again to the base.
        QTest::newRow("climbing folder") << "pub/../../"
                                         << "a.xml" << false;
        // A single dot would climb nowhere, yet it is refused too and not tidied away.
        QTest::newRow("dot folder") << "./pub"
                                    << "a.xml" << false;
        // The name has to be one plain part; folders belong in the other argument.
        QTest::newRow("name with a path") << ""
                                          << "../../x.xml" << false;
        QTest::newRow("absolute name") << ""
                                       << "/etc/x" << false;
        // A backslash separates folders on Windows, so it is refused in a name on every platform.
        QTest::newRow("backslash") << ""
                                   << "..\\x.xml" << false;
        QTest::newRow("control character") << ""
                                           << "a\nb.xml" << false;
        QTest::newRow("empty name") << "pub/"
                                    << "" << false;
    }

    void localCopiesStayInTheSitesFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // Nothing is created below this base: refused rows stop at the check, and allowed rows ask
        // without creating.
        const QString base = QStringLiteral("/tmp/base");
        QString why;
        const QString path = FtpLocalCopy::path(base, QStringLiteral("site"), folder, name, false, &why);
        if (!allowed) {
            QCOMPARE(path, QString());
            QVERIFY(!why.isEmpty());
            return;
        }
        QVERIFY(path.isEmpty()); // no such folders without creating them
        QTemporaryDir temp;
        // With creation switched on, the site's folder and the remote folders below it are made on
        // the way.
        const QString made = FtpLocalCopy::path(temp.path(), QStringLiteral("site"), folder, name, true, &why);
        QCOMPARE(made, temp.path() + QStringLiteral("/site/pub/docs/a.xml"));
        // Both read bits must be clear on the folder that holds the copy, so other accounts on the
        // computer cannot list it.
        QCOMPARE(QFileInfo(QFileInfo(made).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void siteFolderNames_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("folder");
        // The host is lowercased, and FTP's default port 21 adds nothing; another port is appended
        // after an underscore, as in the next row.
        QTest::newRow("default port") << "FTP.Example.org" << 21 << "ftp.example.org";
        QTest::newRow("other port") << "127.0.0.1" << 2121 << "127.0.0.1_2121";
        // Colons become underscores, so "::1" gives "__1".
        QTest::newRow("ipv6") << "::1" << 21 << "__1";
        // Left as it is, this name would mean the parent folder.
        QTest::newRow("dots only") << ".." << 21 << "___";
    }

    void siteFolderNames()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, folder);
        QCOMPARE(FtpLocalCopy::siteFolderName(host, port), folder);
        // The result serves as one part of a local path, so it must also pass the check for usable
        // names.
        QVERIFY(FtpLocalCopy::isUsableName(FtpLocalCopy::siteFolderName(host, port)));
    }

    void symbolicLinksOnTheWayAreNotFollowed()
    {
        FtpServer server;
        ProjectFolder outside;
        Client c;
        QVERIFY(c.connect(server));
        // The rest concerns local paths, which are worked out without asking the server.
        server.stop();
        // Asking for any file with creation on makes the site's folder; path() then strips the
        // file name to get that folder.
        const QString site = QFileInfo(c.client.GetLocalPath(QString(), QStringLiteral("x.xml"), true)).path();
        // One link stands where a folder is expected, the other where the copy itself would go.
        // The second points to a file that does not exist, so writing through it would create
        // target.xml outside.
        QVERIFY(QFile::link(outside.path(), site + QStringLiteral("/pub")));
        QVERIFY(QFile::link(outside.path(QStringLiteral("target.xml")), site + QStringLiteral("/a.xml")));
        QCOMPARE(c.client.GetLocalPath(QStringLiteral("pub/"), QStringLiteral("a.xml"), true), QString());
        QCOMPARE(c.client.GetLocalPath(QString(), QStringLiteral("a.xml"), true), QString());
        // Still empty: no folder or file was made through either link.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void downloadCopiesTheBytesAndOpensTheCopy()
    {
        FtpServer server;
        // The length 7 is needed because the last piece starts with a zero byte, where a plain C
        // string would end. Zero bytes and bare line feeds show that the transfer is binary, 1511
        // bytes in all.
        const QByteArray bytes = QByteArray("<a>\n") + QByteArray(1500, 'x') + QByteArray("\0\n</a>\n", 7);
        QDir().mkpath(server.file(QStringLiteral("pub/docs")));
        QFile remote(server.file(QStringLiteral("pub/docs/a.xml")));
        QVERIFY(remote.open(QIODevice::WriteOnly));
        remote.write(bytes);
        remote.close();
        Client c;
        QVERIFY(c.connect(server));
        // The doubled slash is the form the folder tree produces, see transferPathsOf() in the
        // tree's tests.
        QVERIFY(c.client.Download(QStringLiteral("/pub/docs//a.xml"), QStringLiteral("pub/docs/"),
                                  QStringLiteral("a.xml")));
        const QString local = c.client.GetLocalPath(QStringLiteral("pub/docs/"), QStringLiteral("a.xml"), false);
        QCOMPARE(fileBytes(local), bytes);
        // The host has no openDocument here and answers null, and the download still counts as
        // successful.
        QCOMPARE(c.host.opened, QStringList{local});

        // Edited locally and sent back: the server holds the edited bytes.
        QFile edited(local);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("<b/>\n");
        edited.close();
        QVERIFY(
            c.client.Upload(QStringLiteral("/pub/docs//a.xml"), QStringLiteral("pub/docs/"), QStringLiteral("a.xml")));
        QCOMPARE(fileBytes(server.file(QStringLiteral("pub/docs/a.xml"))), QByteArray("<b/>\n"));
    }

    // A save of the copy writes this computer's file only: the first says so in a message that
    // names the copy and the command that uploads it, each one in the status bar.
    void savesOfTheCopySayWhereTheyWent()
    {
        FtpServer server;
        QFile remote(server.file(QStringLiteral("a.xml")));
        QVERIFY(remote.open(QIODevice::WriteOnly));
        remote.write("<a/>\n");
        remote.close();
        Client c;
        CopyDocument document;
        // Here the open answers with a document that takes the copy's path, so that its later
        // saves are saves of the copy.
        c.host.openDocument = [&](const QString &path) {
            document.setPathName(path, false);
            return &document;
        };
        QStringList status;
        fw::StatusText::setHandler([&](const QString &text) { status << text; });
        QVERIFY(c.connect(server));
        QVERIFY(c.client.Download(QStringLiteral("//a.xml"), QString(), QStringLiteral("a.xml")));
        const QString local = c.local(QStringLiteral("a.xml"));

        fw::PromptScript prompts;
        for (int save = 0; save < 2; ++save) {
            // onSaveDocument() clears the flag, so it is set again for each round.
            document.setModifiedFlag(true);
            QVERIFY(document.doFileSave());
        }
        // Two saves give one prompt but two status texts.
        QCOMPARE(prompts.texts(), QStringList{FtpCopySaves::messageText(local, QStringLiteral("a.xml"))});
        QVERIFY(prompts.texts().first().contains(QLatin1String("\"Save As Local File\"")));
        QCOMPARE(status, QStringList(2, FtpCopySaves::statusText(QStringLiteral("a.xml"))));
        QCOMPARE(fileBytes(local), QByteArray("<saved/>"));
        QCOMPARE(fileBytes(server.file(QStringLiteral("a.xml"))), QByteArray("<a/>\n"));
        // Saved As somewhere else: the user chose where it went.
        QVERIFY(document.doSave(c.temp.filePath(QStringLiteral("elsewhere.xml"))));
        // The counts are unchanged: saving to another path brings neither a prompt nor a status
        // text.
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(status.size(), 2);
        // The handler holds a reference to the local list, so it has to go before the list does.
        fw::StatusText::setHandler({});
    }

    void failedTransfersSayWhyAndLeaveNoHalfFile()
    {
        FtpServer server;
        QFile big(server.file(QStringLiteral("big.xml")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Large enough that the transfer is still under way when the scripts below cancel it.
        big.write(randomBytes(8 * 1024 * 1024));
        big.close();
        Client c;
        QVERIFY(c.connect(server));
        fw::PromptScript answers;

        // Missing on the server.
        QVERIFY(!c.client.Download(QStringLiteral("//none.xml"), QString(), QStringLiteral("none.xml")));
        QCOMPARE(answers.texts().last(), QStringLiteral("Error: Open Failed"));
        QVERIFY(!QFileInfo::exists(c.local(QStringLiteral("none.xml"))));

        // Cancelled by the user: an earlier copy stays as it was.
        QFile earlier(c.client.GetLocalPath(QString(), QStringLiteral("big.xml"), true));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        {
            // Cancels once 262144 of the 8388608 bytes have been reported. The block ends the
            // script, so later transfers run with the usual handler.
            const ProgressScript stop = stopAfter(256 * 1024);
            QVERIFY(!c.client.Download(QStringLiteral("//big.xml"), QString(), QStringLiteral("big.xml")));
        }
        QVERIFY(answers.texts().last().contains(QLatin1String("cancelled")));
        // This holds only if incoming bytes do not go straight into big.xml while the download
        // runs.
        QCOMPARE(fileBytes(earlier.fileName()), QByteArray("earlier"));
        // Hidden files are listed too, so a leftover partial file with a dot name would be
        // noticed.
        QCOMPARE(QDir(QFileInfo(earlier.fileName()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"big.xml"});
        QVERIFY(c.host.opened.isEmpty());

        // Cancelled upload: the server keeps its file.
        const QByteArray onServer = fileBytes(server.file(QStringLiteral("big.xml")));
        {
            // The first report of a sent byte cancels. The small earlier copy is replaced by 8 MiB
            // first, so that the upload cannot be finished by then.
            const ProgressScript stop = stopAfter(1);
            QFile copy(earlier.fileName());
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(randomBytes(8 * 1024 * 1024));
            copy.close();
            QVERIFY(!c.client.Upload(QStringLiteral("//big.xml"), QString(), QStringLiteral("big.xml")));
        }
        QCOMPARE(fileBytes(server.file(QStringLiteral("big.xml"))), onServer);
        QCOMPARE(QDir(server.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.xml"});

        // No local copy to send: the server is not asked.
        QVERIFY(!c.client.Upload(QStringLiteral("//other.xml"), QString(), QStringLiteral("other.xml")));
        QVERIFY(answers.texts().last().contains(QLatin1String("no local copy")));
        QCOMPARE(QDir(server.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.xml"});
    }

    void aServerThatGoesAwayLeavesNoHalfFile()
    {
        FtpServer server(FtpServer::Kind::Slow);
        QFile big(server.file(QStringLiteral("big.xml")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(randomBytes(1024 * 1024));
        big.close();
        Client c;
        QVERIFY(c.connect(server));
        fw::PromptScript answers;
        // Kills the server at the first received bytes but returns true, so the failure comes from
        // the lost connection and not from a cancel.
        const ProgressScript killing([&](qint64 done, qint64) {
            if (done > 0)
                server.kill();
            return true;
        });
        QVERIFY(!c.client.Download(QStringLiteral("//big.xml"), QString(), QStringLiteral("big.xml")));
        QVERIFY(answers.texts().last().startsWith(QLatin1String("The download of big.xml failed:")));
        const QString local = c.client.GetLocalPath(QString(), QStringLiteral("big.xml"), false);
        // No earlier copy existed, so the folder must hold no files at all, hidden ones included.
        QCOMPARE(QDir(QFileInfo(local).path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(c.host.opened.isEmpty());
    }

    void aLongTransferShowsItsProgressAndCanBeCancelled()
    {
        FtpServer server(FtpServer::Kind::Slow);
        QFile big(server.file(QStringLiteral("big.xml")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(randomBytes(2 * 1024 * 1024));
        big.close();
        Client c;
        QVERIFY(c.connect(server));
        fw::PromptScript answers;
        QString shownLabel;
        // Download() blocks this function, so the timer is set first and fires while the transfer
        // handles events. After 1.5 seconds the dialog must be showing and the 2 MiB from the slow
        // server still be on their way.
        QTimer::singleShot(1500, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QProgressDialog *>(top); dialog && dialog->isVisible()) {
                    // Read before the cancel, while the dialog is up. If no dialog is found, the
                    // label stays empty and the transfer is not cancelled.
                    shownLabel = dialog->labelText();
                    dialog->cancel();
                }
            }
        });
        QVERIFY(!c.client.Download(QStringLiteral("//big.xml"), QString(), QStringLiteral("big.xml")));
        QCOMPARE(shownLabel, QStringLiteral("Downloading big.xml..."));
        QVERIFY(answers.texts().last().contains(QLatin1String("cancelled")));
        QVERIFY(!QFileInfo::exists(c.local(QStringLiteral("big.xml"))));
    }

    void closedOrUnconnectedClientsTransferNothing()
    {
        Client c;
        fw::PromptScript answers;
        // Without a connection a transfer returns false in silence, and closing a client that
        // never connected succeeds.
        QVERIFY(!c.client.Download(QStringLiteral("//a.xml"), QString(), QStringLiteral("a.xml")));
        QVERIFY(!c.client.Upload(QStringLiteral("//a.xml"), QString(), QStringLiteral("a.xml")));
        QVERIFY(c.client.Close());
        QVERIFY(answers.texts().isEmpty());
    }

    void tlsSitesAskForTls()
    {
        FtpServer server(FtpServer::Kind::Tls);
        Client c;
        fw::PromptScript answers;
        const QString site = QStringLiteral("ftps://127.0.0.1:%1/").arg(server.port());
        // The server's certificate is the test's own: refused until it is trusted.
        QVERIFY(
            !c.client.Connect(site, QString::fromLatin1(FtpServer::User), QString::fromLatin1(FtpServer::Password)));
        QCOMPARE(answers.texts().size(), 1);
        // Nothing else changes between the two attempts, so the success shows that the first was
        // refused over the certificate.
        c.client.setCertificateAuthorities(server.certificate());
        QVERIFY(c.client.Connect(site, QString::fromLatin1(FtpServer::User), QString::fromLatin1(FtpServer::Password)));
        // A plain site text to a server that requires TLS is turned away by the server.
        QVERIFY(!c.client.Connect(server.site(), QString::fromLatin1(FtpServer::User),
                                  QString::fromLatin1(FtpServer::Password)));
    }
};

LEXARA_TEST(TestFtpClient);

#include "tst_ftpclient.moc"
