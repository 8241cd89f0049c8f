#include "tests/views/XmlTabsFixture.h"

#include "tests/support/TestMain.h"
#include "views/preview/PreviewFolder.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// The stylesheet also tries what a preview must not do: run a script and load from a server.
const QByteArray kStylesheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"/\"><html><head><title>plain</title>"
    "<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/look.css\"/></head>"
    "<body><p>Rendered <xsl:value-of select=\"/books/book\"/></p><img src=\"http://127.0.0.1:%1/x.png\"/>"
    "<script>document.title = \"script ran\";</script></body></html>"
    "</xsl:template></xsl:stylesheet>";

// Switches to the preview and waits for the page; the browser, or null when none came.
QWebEngineView *shownPreview(CLexaraDoc *doc)
{
    doc->GetWindow()->ActivateTab(PreViewTab);
    QWebEngineView *browser = XmlTabsFixture::tab<CLexaraPreview>(doc, PreViewTab)->browser();
    if (!browser)
        return nullptr;
    QSignalSpy loaded(browser->page(), &QWebEnginePage::loadFinished);
    return loaded.wait(60000) ? browser : nullptr;
}

// Waits until the page's text holds what is wanted; the text then. One request for the text is
// out at a time, and none when this returns: an answer must not outlive what it writes into.
QString pageTextHolding(QWebEngineView *browser, const QString &wanted)
{
    QString text;
    bool asked = false;
    // The caller judges the text it gets, so a wait that runs out needs no answer of its own.
    (void)QTest::qWaitFor(
        [&] {
            if (asked)
                return false;
            if (text.contains(wanted))
                return true;
            asked = true;
            browser->page()->toPlainText([&](const QString &plain) {
                text = plain;
                asked = false;
            });
            return false;
        },
        30000);
    (void)QTest::qWaitFor([&] { return !asked; }, 5000);
    return text;
}

} // namespace

class TestPreviewRender : public QObject
{
    Q_OBJECT

private slots:
    void render_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stylesheet applied")
            << QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\"?><books><book>Dune</book></books>")
            << "Rendered Dune, edited";
        QTest::newRow("plain XML as a tree") << QByteArray("<books><book>Dune</book></books>") << "Dune, edited";
    }

    // The browser shows the document's current DOM (an unsaved edit), with its stylesheet
    // applied; no script runs and nothing reaches a server.
    void render()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, shown);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        XmlTabsFixture files;
        QTemporaryDir temp;
        PreviewFolder::setSource([&temp] { return temp.path(); });
        files.write("style.xsl", QString::fromUtf8(kStylesheet).arg(server.serverPort()).toUtf8());
        CLexaraDoc *doc = files.open(files.write("books.xml", xml));
        HVXmlDom::SetElementText(doc->GetDom()->documentElement()->firstChild(), "Dune, edited");
        doc->setModifiedFlag(true);

        QWebEngineView *browser = shownPreview(doc);
        QVERIFY(browser);
        // Whether or not the tab said meanwhile that the page is still coming, the page shows.
        QCOMPARE(XmlTabsFixture::tab<CLexaraPreview>(doc, PreViewTab)->message(), QString());
        QVERIFY(pageTextHolding(browser, shown).contains(shown));
        QVERIFY(browser->title() != "script ran");
        QTest::qWait(300);
        QVERIFY(!server.hasPendingConnections());
        QVERIFY(QFile::exists(temp.filePath("books.xml")));
        PreviewFolder::setSource({});
    }

    // A DocBook article's DTD comes through the catalogs: its entity sets' entities show as
    // their text, not as the browser's complaint about an undefined entity.
    void docBookEntitiesShowAsText()
    {
        if (!QFile::exists("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"))
            QSKIP("docbook-xml is not installed");
        XmlTabsFixture files;
        QTemporaryDir temp;
        PreviewFolder::setSource([&temp] { return temp.path(); });
        CLexaraDoc *doc = files.open(files.write(
            "article.xml", "<?xml version='1.0'?>\n<!DOCTYPE article PUBLIC '-//OASIS//DTD DocBook XML V4.5//EN' "
                           "'http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd'>\n"
                           "<article><title>Pages</title><para>pages 10&ndash;20</para></article>\n"));
        QWebEngineView *browser = shownPreview(doc);
        QVERIFY(browser);
        const QString text = pageTextHolding(browser, QStringLiteral("pages 10\u201320"));
        QVERIFY2(text.contains(QStringLiteral("pages 10\u201320")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("ndash")));
        PreviewFolder::setSource({});
    }

    // Run as root with the browser engine's sandbox on, the engine would end the program at
    // once: the tab says why instead, and the editor stays.
    void rootWithSandboxGetsAMessage()
    {
        if (geteuid() != 0)
            QSKIP("only the root user meets the engine's refusal");
        const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        XmlTabsFixture files;
        QTemporaryDir temp;
        PreviewFolder::setSource([&temp] { return temp.path(); });
        CLexaraDoc *doc = files.open(files.write("a.xml", "<a/>"));
        doc->GetWindow()->ActivateTab(PreViewTab);
        auto *preview = XmlTabsFixture::tab<CLexaraPreview>(doc, PreViewTab);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        QVERIFY(!preview->browser());
        QVERIFY2(preview->message().contains(QStringLiteral("root")), qPrintable(preview->message()));
        PreviewFolder::setSource({});
    }
};

LEXARA_TEST(TestPreviewRender);

#include "tst_previewrender.moc"
