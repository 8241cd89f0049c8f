#include "tests/views/XmlTabsFixture.h"

#include "tests/support/TestMain.h"
#include "views/preview/PreviewFolder.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The stylesheet also tries what a preview must not do: run a script and load from a server.
const QByteArray kStylesheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"/\"><html><head><title>plain</title>"
    "<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/look.css\"/></head>"
    "<body><p>Rendered <xsl:value-of select=\"/books/book\"/></p><img src=\"http://127.0.0.1:%1/x.png\"/>"
    "<script>document.title = \"script ran\";</script></body></html>"
    "</xsl:template></xsl:stylesheet>";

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

        doc->GetWindow()->ActivateTab(PreViewTab);
        QWebEngineView *browser = XmlTabsFixture::tab<CLexaraPreview>(doc, PreViewTab)->browser();
        QVERIFY(browser);
        QSignalSpy loaded(browser->page(), &QWebEnginePage::loadFinished);
        QVERIFY(loaded.wait(60000));
        // Whether or not the tab said meanwhile that the page is still coming, the page shows.
        QCOMPARE(XmlTabsFixture::tab<CLexaraPreview>(doc, PreViewTab)->message(), QString());
        QString text;
        QTRY_VERIFY_WITH_TIMEOUT(
            (browser->page()->toPlainText([&text](const QString &plain) { text = plain; }), text.contains(shown)),
            30000);
        QVERIFY(browser->title() != "script ran");
        QTest::qWait(300);
        QVERIFY(!server.hasPendingConnections());
        QVERIFY(QFile::exists(temp.filePath("books.xml")));
        PreviewFolder::setSource({});
    }
};

LEXARA_TEST(TestPreviewRender);

#include "tst_previewrender.moc"
