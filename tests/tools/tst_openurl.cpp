// The Open URL dialog against a web server of the test's own on 127.0.0.1.
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestMain.h"
#include "tests/tools/WizardFixtures.h"

#include "platform/dom/ExternalReads.h"
#include "platform/framework/PromptScript.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "tools/openurl/OpenURLDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QByteArray kBook = "<?xml version=\"1.0\"?><book><title>Lexara</title></book>";

// The documents the dialog opened, by title.
struct Opened
{
    // Both lists grow in the same call, so equal positions belong to the same document.
    QStringList titles;
    QList<dom::DocumentPtr> documents;
    // The returned function holds a pointer to this object, so an Opened must outlive the dialog
    // that uses it. The tests therefore declare it before the dialog.
    COpenURLDlg::OpenDom open()
    {
        return [this](const dom::DocumentPtr &document, const QString &title) {
            titles << title;
            documents << document;
        };
    }
};

} // namespace

// The server is a member and serves the whole class, while dialogs, histories and prompt scripts
// are local to a test. Anything read from the server's records may include requests made by
// earlier tests.
class TestOpenUrl : public QObject
{
    Q_OBJECT

private:
    // /junk.xml is 4096 bytes that are not XML, so it can fail by size or by parsing, depending on
    // the limit. /typed.xml names its DTD by a relative address, which resolves to /book.dtd on
    // this server. /slow.xml stands apart as the address that hangs.
    LocalHttpServer m_server{{{"/book.xml", kBook},
                              {"/junk.xml", QByteArray(4096, 'x')},
                              {"/typed.xml", "<!DOCTYPE book SYSTEM 'book.dtd'><book>Lexara</book>"},
                              {"/book.dtd", "<!ELEMENT book (#PCDATA)>"}},
                             {QByteArrayLiteral("/slow.xml")}};

    // Types the address and presses OK; answers whether the dialog closed.
    static bool open(COpenURLDlg &dialog, const QString &address)
    {
        // accept() is called directly, without showing the dialog. A new QDialog has the result
        // Rejected, so Accepted can come only from this call.
        dialog.address()->setEditText(address);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

private slots:
    void goodDocumentOpensUnderItsAddress()
    {
        QStringList history{QStringLiteral("http://example.org/old.xml")};
        Opened opened;
        COpenURLDlg dialog(history, opened.open());
        fw::PromptScript prompts;
        const QString url = m_server.url(QStringLiteral("/book.xml"));
        // The blanks and the tab around the address must be dropped: title and history below hold
        // the bare address.
        QVERIFY(open(dialog, QStringLiteral("  \t") + url + QLatin1Char(' ')));
        QVERIFY(prompts.texts().isEmpty());
        QCOMPARE(opened.titles, QStringList{url});
        QCOMPARE(opened.documents.first()->documentElement()->nodeName(), QStringLiteral("book"));
        // The dialog writes to the caller's list and puts the newest address first.
        QCOMPARE(history, (QStringList{url, QStringLiteral("http://example.org/old.xml")}));

        // The same address again, in other capitals, keeps one entry.
        COpenURLDlg again(history, opened.open());
        // Scheme and host may be written in capitals without changing the address, but the path is
        // case-sensitive, so BOOK.XML is turned back before the request.
        QVERIFY(open(again, url.toUpper().replace(QStringLiteral("BOOK.XML"), QStringLiteral("book.xml"))));
        QCOMPARE(history.size(), 2);
    }

    // The address typed is read; the DTD the document names beside it on the server only while
    // network reads are allowed. Until then the document opens unchecked and the warning names
    // the DTD.
    void dtdOnTheServerNeedsNetworkReads_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("network reads off") << false;
        QTest::newRow("network reads on") << true;
    }
    void dtdOnTheServerNeedsNetworkReads()
    {
        QFETCH(bool, network);
        CLexaraPreferences preferences;
        // Validation on load is switched on, since the test is about the DTD that the check would
        // need.
        preferences.m_bValidateOnLoad = true;
        setCurrentPreferences(&preferences);
        dom::setNetworkReadsAllowed(network);
        QStringList history;
        Opened opened;
        COpenURLDlg dialog(history, opened.open());
        fw::PromptScript prompts;
        const bool closed = open(dialog, m_server.url(QStringLiteral("/typed.xml")));
        // Both settings are global and are put back before the first check. A failing QVERIFY
        // returns at once, which would leave a pointer to the destroyed local preferences and
        // network reads switched on for later tests.
        dom::setNetworkReadsAllowed(false);
        setCurrentPreferences(nullptr);
        QVERIFY(closed);
        QCOMPARE(opened.titles.size(), 1);
        // The server's list of requested paths shows whether the DTD was really fetched,
        // independently of what the dialog reports.
        QCOMPARE(m_server.paths().contains("/book.dtd"), network);
        // With the DTD at hand the document is valid, as book holds plain text, so no prompt
        // appears.
        QCOMPARE(prompts.texts().size(), network ? 0 : 1);
        if (!network)
            QVERIFY2(prompts.texts().first().contains(QStringLiteral("book.dtd: reading over the network is off")),
                     qPrintable(prompts.texts().first()));
    }

    void failedLoadsSayWhyAndClose_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not found") << "/missing.xml" << 1024 * 1024 << "404";
        QTest::newRow("hangs past the time limit") << "/slow.xml" << 1024 * 1024 << "timed out";
        // The same 4096 bytes are used twice. A limit of 1024 stops the load by size; under the
        // limit of 1 MiB in the next row it completes and the content is what fails.
        QTest::newRow("too large") << "/junk.xml" << 1024 << "larger than 1024 bytes";
        QTest::newRow("not XML") << "/junk.xml" << 1024 * 1024 << "";
    }

    void failedLoadsSayWhyAndClose()
    {
        QFETCH(QString, path);
        QFETCH(int, maxBytes);
        QFETCH(QString, reason);
        QStringList history{QStringLiteral("http://example.org/old.xml")};
        Opened opened;
        COpenURLDlg dialog(history, opened.open());
        // The limits besides the byte count are set low, so the row for the hanging address runs
        // into its time-out soon.
        dialog.setFetchLimits({maxBytes, 1, 1});
        fw::PromptScript prompts;
        // A failed load still closes the dialog as accepted, unlike a refused address. It shows
        // one message, opens no document and leaves the history as it was.
        QVERIFY(open(dialog, m_server.url(path)));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().contains(reason), qPrintable(prompts.texts().first()));
        QVERIFY(opened.titles.isEmpty());
        QCOMPARE(history, QStringList{QStringLiteral("http://example.org/old.xml")});
    }

    void refusedAddressesKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        const QString noScheme = QStringLiteral("Missing protocol name in URL: http:// or https://");
        QTest::newRow("file") << "file:///etc/passwd" << noScheme;
        // The word http stands in the query here, so a search for it anywhere in the text would
        // wrongly let this address through.
        QTest::newRow("file that mentions http") << "file:///etc/passwd?http" << noScheme;
        QTest::newRow("ftp") << "ftp://127.0.0.1/book.xml" << noScheme;
        QTest::newRow("no scheme") << "www.example.org/book.xml" << noScheme;
        // The scheme is right but the host is missing, and the message is the same as for a
        // missing scheme.
        QTest::newRow("no host") << "http:///book.xml" << noScheme;
        // The extension is compared without regard to case, so .DTD is refused like .dtd.
        QTest::newRow("DTD in capitals") << "http://127.0.0.1:1/book.DTD" << "DTD as URL cannot be opened";
    }

    void refusedAddressesKeepTheDialogOpen()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        QStringList history;
        Opened opened;
        COpenURLDlg dialog(history, opened.open());
        fw::PromptScript prompts;
        // The server is shared, so its count is compared with the value before the attempt, not
        // with zero. A refusal must come before a request is sent.
        const int requests = m_server.requests();
        QVERIFY(!open(dialog, address));
        QCOMPARE(prompts.texts(), QStringList{message});
        QCOMPARE(m_server.requests(), requests);
        QVERIFY(opened.titles.isEmpty());
        QVERIFY(history.isEmpty());
    }

    void okFollowsTheAddress()
    {
        QStringList history{QStringLiteral("http://example.org/a.xml")};
        COpenURLDlg dialog(history, {});
        // An entry in the history is not enough: the address field starts without text, so OK
        // starts disabled.
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.address()->setEditText(QStringLiteral("   "));
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.accept(); // blanks only: nothing happens
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.address()->setEditText(QStringLiteral("h"));
        QVERIFY(dialog.okButton()->isEnabled());
        dialog.address()->setEditText(QString());
        QVERIFY(!dialog.okButton()->isEnabled());
        // Picking an address from the history enables OK just as typing one does.
        dialog.address()->setCurrentIndex(0);
        QVERIFY(dialog.okButton()->isEnabled());
    }
};

LEXARA_TEST(TestOpenUrl);
LEXARA_TEST_PROGRAM(QApplication, WizardSurroundings);

#include "tst_openurl.moc"
