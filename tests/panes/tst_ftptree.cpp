/*
 * Checks the FTP pane against a live server: what the tree lists, when it lists, and which
 * transfers the pane asks for. Site fills the server's folder, connects the client and hands it to
 * the bar, which builds the tree. Folders are listed when they are opened or collapsed, so tests
 * expand an item before reading its children. Transfers start from the tree's current item and go
 * through the fake host, which records them and passes them to the client.
 */
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/CFtpFolderTree.h"
#include "app/panes/PaneCommands.h"
#include "platform/framework/PromptScript.h"
#include "tests/panes/FakeHost.h"
#include "tests/panes/PaneFixture.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestMain.h"

#include <QMenu>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A site on a real server, the client connected to it and the pane showing it.
struct Site
{
    // The client and the bar both hold a pointer to the host. The bar is declared last, so it is
    // destroyed first, while the client and server still exist.
    explicit Site(const QStringList &files)
        : client([this] { return temp.path(); }, &host)
        , bar(QStringLiteral("FTP Folder"), nullptr, &host)
    {
        for (const QString &file : files) {
            if (file.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(server.file(file));
                continue;
            }
            QDir().mkpath(QFileInfo(server.file(file)).path());
            QFile out(server.file(file));
            // Each file holds its own path as a tag, such as "<pub/docs/a.xml/>", so downloaded
            // bytes show which file they came from.
            if (out.open(QIODevice::WriteOnly))
                out.write("<" + file.toUtf8() + "/>");
        }
        host.client = &client;
    }

    void open(const QString &path = QString())
    {
        QVERIFY(client.Connect(server.site(path), QString::fromLatin1(FtpServer::User),
                               QString::fromLatin1(FtpServer::Password)));
        // The path part of the site text goes along, so the tree opens down to it.
        bar.RefillTree(&client, client.GetUrlPath());
    }

    CFtpFolderTree &tree() { return *bar.GetFolderTree(); }
    QTreeWidgetItem *root() { return tree().topLevelItem(0); }
    QTreeWidgetItem *item(QTreeWidgetItem *parent, const QString &label)
    {
        // Searches direct children only. A null parent or an unknown label gives null.
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == label)
                return parent->child(i);
        }
        return nullptr;
    }

    FtpServer server;
    QTemporaryDir temp;
    FakeHost host;
    CFtpClient client;
    CFtpFolderBar bar;
};

} // namespace

class TestFtpTree : public QObject
{
    Q_OBJECT

private slots:
    void withoutAConnectionOneItemSaysSo()
    {
        Site site({});
        QCOMPARE(site.tree().topLevelItemCount(), 1);
        QCOMPARE(site.root()->text(0), QStringLiteral("An FTP connection has not been established."));
        QVERIFY(!site.tree().rootIsDecorated());
        // Nothing to transfer from it.
        site.tree().setCurrentItem(site.root());
        site.bar.OnDownload();
        site.bar.OnUpload();
        QVERIFY(site.host.transfers.isEmpty());
    }

    void listsFoldersAndEditableFiles()
    {
        Site site({"pub/docs/a.xml", "pub/empty/", "pub/other/readme", "z.xml", "b.XSD", "c.css", "d.dtd", "readme",
                   "archive.zip", "e.xslt", ".hidden.xml"});
        site.open();
        QCOMPARE(site.root()->text(0), QStringLiteral("/"));
        QVERIFY(site.root()->isExpanded());
        QVERIFY(site.tree().rootIsDecorated());
        QStringList labels = childLabels(site.root());
        // The server's order, whatever it is; only the listed kinds.
        labels.sort();
        // readme and archive.zip are left out, b.XSD is kept despite its capitals, and a leading
        // dot hides nothing.
        QCOMPARE(labels, (QStringList{".hidden.xml", "b.XSD", "c.css", "d.dtd", "e.xslt", "pub", "z.xml"}));

        QTreeWidgetItem *pub = site.item(site.root(), QStringLiteral("pub"));
        // A folder not yet opened holds one placeholder labelled "1", which gives it an expand
        // button. Expanding replaces it with the real listing.
        QCOMPARE(childLabels(pub), QStringList{"1"});
        pub->setExpanded(true);
        QStringList inside = childLabels(pub);
        inside.sort();
        QCOMPARE(inside, (QStringList{"docs", "empty", "other"}));
        // An empty folder has no expand button; one with only other kinds of file has, and opens empty.
        QCOMPARE(site.item(pub, QStringLiteral("empty"))->childCount(), 0);
        QTreeWidgetItem *other = site.item(pub, QStringLiteral("other"));
        QCOMPARE(other->childCount(), 1);
        other->setExpanded(true);
        // The placeholder is gone, and readme is not a listed kind, so nothing takes its place.
        QCOMPARE(other->childCount(), 0);
        QCOMPARE(site.tree().remotePathOf(site.item(pub, QStringLiteral("docs"))), QStringLiteral("/pub/docs"));
    }

    void collapsingListsAgainFromTheServer()
    {
        Site site({"pub/a.xml"});
        site.open();
        QTreeWidgetItem *pub = site.item(site.root(), QStringLiteral("pub"));
        pub->setExpanded(true);
        QCOMPARE(childLabels(pub), QStringList{"a.xml"});
        QFile added(site.server.file(QStringLiteral("pub/b.xml")));
        QVERIFY(added.open(QIODevice::WriteOnly));
        added.close();
        // The new listing is made by the collapse itself: b.xml, added after the first listing, is
        // there without expanding again.
        pub->setExpanded(false);
        QStringList labels = childLabels(pub);
        labels.sort();
        QCOMPARE(labels, (QStringList{"a.xml", "b.xml"}));
    }

    void theSitesPathIsOpenedAsFarAsItGoes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("bold");
        QTest::newRow("a file") << "/pub/docs/a.xml"
                                << "a.xml" << true;
        // A folder is expanded but not selected, so the expected label is empty.
        QTest::newRow("a folder") << "/pub/docs"
                                  << "" << false;
        // The walk stops at the first part that is not there; pub, which was found, stays open.
        QTest::newRow("a missing part") << "/pub/nothing/a.xml"
                                        << "" << false;
    }

    void theSitesPathIsOpenedAsFarAsItGoes()
    {
        QFETCH(QString, path);
        QFETCH(QString, selected);
        QFETCH(bool, bold);
        Site site({"pub/docs/a.xml"});
        site.open(path);
        QTreeWidgetItem *pub = site.item(site.root(), QStringLiteral("pub"));
        QVERIFY(pub->isExpanded());
        QCOMPARE(site.tree().currentItem() ? site.tree().currentItem()->text(0) : QString(), selected);
        // Without a current item there is no font to look at, so the bold column counts only for
        // the file row.
        if (!selected.isEmpty())
            QCOMPARE(site.tree().currentItem()->font(0).bold(), bold);
        if (path == QLatin1String("/pub/docs"))
            QVERIFY(site.item(pub, QStringLiteral("docs"))->isExpanded());
    }

    void transferPathsFollowTheTree()
    {
        Site site({"pub/docs/a.xml", "top.xml"});
        site.open(QStringLiteral("/pub/docs/a.xml"));
        const CFtpFolderBar::TransferPaths nested = CFtpFolderBar::transferPathsOf(site.tree().currentItem());
        // The path reads as "/", the folder, "/" and the name: "/" + "pub/docs/" + "/" + "a.xml"
        // gives the doubled slash. At the top the folder is empty, which leaves "//top.xml".
        QCOMPARE(nested.remotePath, QStringLiteral("/pub/docs//a.xml"));
        QCOMPARE(nested.remoteFolder, QStringLiteral("pub/docs/"));
        QCOMPARE(nested.fileName, QStringLiteral("a.xml"));
        const CFtpFolderBar::TransferPaths top =
            CFtpFolderBar::transferPathsOf(site.item(site.root(), QStringLiteral("top.xml")));
        QCOMPARE(top.remotePath, QStringLiteral("//top.xml"));
        QCOMPARE(top.remoteFolder, QString());
    }

    void doubleClickDownloadsFilesOnly()
    {
        Site site({"pub/docs/a.xml"});
        site.open(QStringLiteral("/pub/docs/a.xml"));
        site.bar.resize(300, 400);
        site.bar.show();
        // The clicks are aimed at the item's rectangle, which needs a window that is shown and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&site.bar));
        QTreeWidgetItem *file = site.tree().currentItem();
        site.tree().scrollToItem(file);
        doubleClick(site.tree(), file);
        // One double click runs the whole chain: the bar asks the host, the client downloads, and
        // the host is asked to open the copy.
        QCOMPARE(site.host.transfers, QStringList{"download /pub/docs//a.xml|pub/docs/|a.xml"});
        const QString local = site.client.GetLocalPath(QStringLiteral("pub/docs/"), QStringLiteral("a.xml"), false);
        QCOMPARE(site.host.opened, QStringList{local});
        QCOMPARE(fileBytes(local), QByteArray("<pub/docs/a.xml/>"));

        QTreeWidgetItem *pub = site.item(site.root(), QStringLiteral("pub"));
        site.tree().setCurrentItem(pub);
        // Opening the site's path has already expanded pub, so the test compares with the state
        // before the click.
        const bool wasExpanded = pub->isExpanded();
        doubleClick(site.tree(), pub);
        QCOMPARE(site.host.transfers.size(), 1);
        QCOMPARE(pub->isExpanded(), !wasExpanded);
        // The root is no file, and below there is no current item at all; neither may start a
        // transfer.
        site.tree().setCurrentItem(site.root());
        site.bar.OnDownload();
        site.tree().setCurrentItem(nullptr);
        site.bar.OnDownload();
        QCOMPARE(site.host.transfers.size(), 1);
    }

    void theMenuOffersDownloadAndSaveBack()
    {
        Site site({"a.xml"});
        site.open(QStringLiteral("/a.xml"));
        fw::PromptScript answers;
        // The caller owns the menu.
        const std::unique_ptr<QMenu> menu(site.bar.BuildContextMenu());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("&Download"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&Save As Local File"));
        // The action carries the command's number as its data; despite the label, the command is
        // an upload.
        QCOMPARE(menu->actions().at(1)->data().toInt(), panes::cmd::Upload);
        menu->actions().at(1)->trigger();
        // The part between the bars is empty because a.xml lies at the site's top.
        QCOMPARE(site.host.transfers, QStringList{"upload //a.xml||a.xml"});
        // Nothing was downloaded, so there is nothing to send back.
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts().first().contains(QLatin1String("no local copy")));
    }

    void aClosedConnectionIsNeverListedThrough()
    {
        Site site({"pub/a.xml"});
        site.open();
        site.client.Close();
        QTreeWidgetItem *pub = site.item(site.root(), QStringLiteral("pub"));
        pub->setExpanded(true);
        // Expanding still removes the placeholder, but nothing can be listed in its place.
        QCOMPARE(pub->childCount(), 0);
        // A closed client is treated like none at all, and the message item returns.
        site.bar.RefillTree(&site.client, QString());
        QCOMPARE(site.root()->text(0), QStringLiteral("An FTP connection has not been established."));
    }

    void namesTheServerShouldNotSendAreLeftOut()
    {
        Site site({"good.xml"});
        // Names a file system may hold but a remote listing must not pass on. (This server
        // sends invalid UTF-8 as "?"; the listing reader's own test covers such bytes.)
        for (const QByteArray &name : {QByteArray("bad\x01name.xml"), QByteArray("new\nline.xml")}) {
            // The name is appended as raw bytes and the file made with the system call, so no
            // conversion alters the control characters.
            const int file =
                ::open((QFile::encodeName(site.server.root()) + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(file >= 0);
            ::close(file);
        }
        site.open();
        // good.xml shows that the listing itself worked and that just the two odd names were
        // dropped.
        QCOMPARE(childLabels(site.root()), QStringList{"good.xml"});
    }
};

LEXARA_TEST(TestFtpTree);

#include "tst_ftptree.moc"
