/*
 * Checks the main frame's commands by the state and the effect of their actions. A test builds a
 * FrameWindows, writes its files into the private folder, queues the answers that prompts and file
 * dialogs will need, and runs a command by its id. It then looks at the open documents, the files
 * on disk and the prompts that were shown. The answers come first because a command asks while it
 * runs. URL and mail handlers and the profile setting lie outside FrameWindows, so the tests that
 * replace them put them back.
 */
#include "app/frame/CommandIds.h"
#include "app/frame/FrameDocumentServices.h"
#include "app/frame/LexaraMainTab.h"
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/CProjectFolderBar.h"
#include "documents/CLexaraDoc.h"
#include "documents/CMainDTDDocument.h"
#include "documents/TextFileDocument.h"
#include "documents/XmlDocumentServices.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Mail.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/StringTable.h"
#include "tests/app/FrameWindows.h"
#include "tests/support/TestMain.h"
#include "tools/newdoc/NewDocChoice.h"
#include "views/panes/DTDElementBar.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

namespace {

using Answer = fw::Prompt::Answer;

const QByteArray kXml = "<?xml version=\"1.0\"?>\n<books><book id=\"1\">Dune</book></books>\n";
// Declares the structure that kXml has: books with any number of book elements, each with text and
// a required id.
const QByteArray kDtd = "<!ELEMENT books (book*)>\n<!ELEMENT book (#PCDATA)>\n<!ATTLIST book id CDATA #REQUIRED>\n";

QString text(int id)
{
    return fw::StringTable::text(id);
}

// Adds an element under the document element, as an edit in the tree would.
void addElement(CLexaraDoc *document, const QString &name)
{
    dom::NodePtr node;
    // A negative result means failure; on success the new node comes back through the last
    // argument.
    QVERIFY(HVXmlDom::CreateDOMNode(document->GetDom(), dom::NODE_ELEMENT, name, node) >= 0);
    document->GetDom()->documentElement()->appendChild(node);
    // The node went straight into the DOM, so the document is marked as modified by hand.
    document->setModifiedFlag(true);
}

// Receives the addresses handed to the desktop.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot and keep the name "open".
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class TestFrameCommands : public QObject
{
    Q_OBJECT

private slots:
    void openPicksTheWindowByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // The capitals show that the case of the extension does not matter. The next row shows
        // that a .txt file gets an XML window.
        QTest::newRow("xml in capitals") << "BOOKS.XML"
                                         << "XML Document";
        QTest::newRow("text file") << "notes.txt"
                                   << "XML Document";
        QTest::newRow("css") << "style.css"
                             << "CSS Document";
        QTest::newRow("dtd") << "books.dtd"
                             << "DTD Document";
    }

    void openPicksTheWindowByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        FrameWindows w;
        // Only the CSS file gets matching content. books.dtd holds XML and still has to open as a
        // DTD document, so the name decides and not the bytes.
        fw::FileDialogScript dialogs({w.write(name, name.endsWith("css") ? "p {}\n" : kXml)});
        QVERIFY(w.run(fw::cmd::FileOpen));
        QCOMPARE(w.documents().size(), 1);
        QCOMPARE(w.documents().first()->docTemplate()->strings().regFileTypeName, kind);
        // The XML filters first, then DTD, CSS, HTML and all files.
        const QString filter = dialogs.requests().first().filter;
        // The filters are "name|pattern|" pairs ended by a further bar. The XML part comes from
        // the preferences, and the DTD pair has to follow it directly.
        QVERIFY2(filter.startsWith(w.preferences.GetOpenFileFilter() + "DTD Files (.dtd)|*.dtd|CSS Files"),
                 qPrintable(filter));
        QVERIFY(filter.endsWith("All Files (*.*)|*.*||"));
    }

    // A typed name of a missing file, or a folder, opens nothing and says why.
    void openOfWhatIsNoFileSaysSo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << "missing.xml";
        QTest::newRow("folder") << "";
    }

    void openOfWhatIsNoFileSaysSo()
    {
        QFETCH(QString, path);
        FrameWindows w;
        fw::FileDialogScript dialogs({w.folder.filePath(path)});
        QVERIFY(w.run(fw::cmd::FileOpen));
        QVERIFY(w.documents().isEmpty());
        // One message for the failed open, no more; the script has a single name to give.
        QCOMPARE(w.prompts.texts().size(), 1);
        // A call without a path gives no document either.
        QCOMPARE(w.frame->OpenDocumentByExtension(QString()), nullptr);
    }

    void saveAllSavesEachModifiedDocumentByItsOwnRules()
    {
        FrameWindows w;
        // With no document open there is nothing to save, so the command is disabled.
        QVERIFY(!w.enabled(app::cmd::SaveAll));
        auto *css = qobject_cast<TextFileDocument *>(w.manager.openDocumentFile(w.write("a.css", "p {}\n")));
        auto *xml = qobject_cast<CLexaraDoc *>(w.manager.openDocumentFile(w.write("b.xml", kXml)));
        auto *clean = w.manager.openDocumentFile(w.write("c.css", "q {}\n"));
        QVERIFY(css && xml && clean);
        // Changing the text through the buffer is enough to make this document count as modified;
        // the flag is not set by hand here.
        css->buffer().appendText("h1 {}\n");
        addElement(xml, "shelf");
        NewDocChoice untitled;
        untitled.choose(NewDocChoice::Css, 0);
        // A document made from a choice has no file yet, so Save All has to ask for a name. It is
        // the one document here that needs the dialog.
        fw::Document *fresh = w.frame->CreateNewDocument(&untitled);
        QVERIFY(fresh);
        fresh->setModifiedFlag(true);
        const QString asked = w.folder.filePath("fresh.css");
        fw::FileDialogScript dialogs({asked});

        QVERIFY(w.run(app::cmd::SaveAll));
        QVERIFY(FrameWindows::read(css->pathName()).contains("h1 {}"));
        QVERIFY(FrameWindows::read(xml->pathName()).contains("<shelf"));
        QCOMPARE(FrameWindows::read(clean->pathName()), QByteArray("q {}\n"));
        // Four documents are open, but only the new one leads to a request: two have a path to
        // save to, and c.css is unchanged.
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().first().kind, fw::FileDialogs::Kind::Save);
        QVERIFY(QFile::exists(asked));
        for (fw::Document *document : w.documents())
            QVERIFY(!document->isModified());
    }

    // Close All asks each modified document; a Cancel keeps that one and the loop goes on.
    void closeAllAsksEveryDocument()
    {
        FrameWindows w;
        QVERIFY(!w.enabled(app::cmd::CloseAll));
        fw::Document *first = w.manager.openDocumentFile(w.write("a.css", "p {}\n"));
        fw::Document *second = w.manager.openDocumentFile(w.write("b.css", "q {}\n"));
        first->setModifiedFlag(true);
        second->setModifiedFlag(true);
        // The answers are used in the order they are queued: Cancel goes to a.css, which stays
        // open, and No to b.css, which closes without saving.
        w.prompts.add(Answer::Cancel);
        w.prompts.add(Answer::No);
        QVERIFY(w.run(app::cmd::CloseAll));
        QCOMPARE(w.prompts.texts().size(), 2);
        QCOMPARE(w.documents(), QList<fw::Document *>{first});
        // Answering No must leave the file as it was written.
        QCOMPARE(FrameWindows::read(w.folder.filePath("b.css")), QByteArray("q {}\n"));
    }

    // The window-closing commands close through the windows' own close, questions included.
    void windowCommandsAskBeforeClosing()
    {
        FrameWindows w;
        QVERIFY(!w.enabled(app::cmd::CloseWindow));
        // Three modified documents, so each window that closes has a question to ask.
        for (const char *name : {"a.css", "b.css", "c.css"})
            w.manager.openDocumentFile(w.write(QString::fromLatin1(name), "p {}\n"))->setModifiedFlag(true);
        // One answer for one window: three documents become two.
        w.prompts.add(Answer::No);
        QVERIFY(w.run(app::cmd::CloseWindow));
        QCOMPARE(w.documents().size(), 2);
        // All windows: the first closes, Cancel at the second stops the loop.
        w.prompts.add(Answer::No);
        w.prompts.add(Answer::Cancel);
        QVERIFY(w.run(app::cmd::CloseAllWindows));
        QCOMPARE(w.documents().size(), 1);
        // One question came from Close Window and two from Close All Windows. After the Cancel the
        // last document is not asked, unlike in Close All, where the loop goes on.
        QCOMPARE(w.prompts.texts().size(), 3);
    }

    void simpleCommands()
    {
        FrameWindows w;
        QVERIFY(!w.enabled(app::cmd::CheckForUpdates));
        QVERIFY(!w.enabled(fw::cmd::EditReplace));
        // The tree tab has no replace of its own: the frame points to the source view.
        w.manager.openDocumentFile(w.write("a.xml", kXml));
        QVERIFY(w.run(fw::cmd::EditReplace));
        QCOMPARE(w.prompts.texts(), QStringList{text(61468)});
        // Checked with and without a document, since the command has to stay disabled in both
        // cases.
        QVERIFY(!w.enabled(app::cmd::CheckForUpdates));
        QVERIFY(w.run(app::cmd::HideFrame));
        QVERIFY(w.frame->isHidden());
        // Hiding the frame closes nothing: the document opened above is still there.
        QCOMPARE(w.documents().size(), 1);
    }

    void reportBugOpensTheAddressOfTheSetting()
    {
        FrameWindows w;
        UrlSink sink;
        // Takes over https addresses for the whole process, so the command reaches the sink and no
        // browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        fw::profileSettings()->setValue(CMainFrame::reportBugAddressKey(),
                                        QStringLiteral("https://bugs.example.org/new?a=1&b=\"x y\""));
        QVERIFY(w.run(app::cmd::ReportBug));
        // The setting and the handler are withdrawn before the sink is examined, because a failing
        // check returns from the test at once and the sink is a local object.
        fw::profileSettings()->remove(CMainFrame::reportBugAddressKey());
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.opened.size(), 1);
        QCOMPARE(sink.opened.first().host(), QStringLiteral("bugs.example.org"));
        // The quotes and the space may be percent-encoded inside the URL, so the comparison uses
        // the decoded query.
        QCOMPARE(sink.opened.first().query(QUrl::FullyDecoded), QStringLiteral("a=1&b=\"x y\""));
    }

    void folderAndFtpViewsShareTheirPlace()
    {
        FrameWindows w;
        QDockWidget *project = w.frame->GetProjectFolderBar();
        QDockWidget *ftp = w.frame->GetFtpBar();
        QVERIFY(project->isVisible() && ftp->isHidden());
        // Without a connection FTP View does nothing, Folder View hides the project pane only.
        QVERIFY(w.run(app::cmd::FtpView));
        QVERIFY(project->isVisible() && ftp->isHidden());
        QVERIFY(!w.enabled(app::cmd::CloseFtpConnection));
        QVERIFY(!w.enabled(app::cmd::OpenFtpConnection));
        // Folder View is a toggle: the first run hides the project pane and the second shows it
        // again.
        QVERIFY(w.run(app::cmd::FolderView));
        QVERIFY(project->isHidden() && ftp->isHidden());
        QVERIFY(w.run(app::cmd::FolderView));
        QVERIFY(project->isVisible());
        // The check marks date from before the last trigger, as run updates the states first and
        // triggers afterwards; they need another update to be read.
        w.frame->commands().updateAll();
        QVERIFY(w.frame->commands().action(app::cmd::FolderView)->isChecked());
        QVERIFY(!w.frame->commands().action(app::cmd::FtpView)->isChecked());
    }

    // The DTD element pane offers what the document's own DTD allows wherever the DTD parser
    // reads it (DocBook 4.5 found by its public identifier in the system's catalogs, an internal
    // subset), else the children the file has (its inferred DTD); the DTD tab shows the DTD.
    void elementPaneFollowsTheDocumentsOwnDtd_data()
    {
        QTest::addColumn<QByteArray>("doctype");
        // Names the pane offers; with "only", no others.
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("only");
        // Text that the DTD tab has to contain; when it is empty, the tab has to be empty as well.
        QTest::addColumn<QString>("dtdTabShows");
        QTest::newRow("DocBook 4.5 through the catalogs")
            << QByteArray("<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
                          "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">")
            << QStringList{"title", "para", "section", "sect1", "itemizedlist"} << false << "DocBook XML V4.5";
        // The content model of article names title, para and section, so the pane has to offer
        // exactly these, in this order. The file itself uses no section, which shows that the list
        // comes from the declarations.
        QTest::newRow("internal subset") << QByteArray(
            "<!DOCTYPE article [<!ELEMENT article (title, (para|section)*)>"
            "<!ELEMENT title (#PCDATA)><!ELEMENT para (#PCDATA)><!ELEMENT section (para*)>]>")
                                         << QStringList{"title", "para", "section"} << true << "";
        // names.dtd declares an entity but no element, so the pane falls back on the children that
        // article has in the file, title and para. The DTD tab still shows the text of names.dtd.
        QTest::newRow("nothing declared: inferred") << QByteArray("<!DOCTYPE article SYSTEM \"names.dtd\">")
                                                    << QStringList{"title", "para"} << true << "<!ENTITY product";
    }
    void elementPaneFollowsTheDocumentsOwnDtd()
    {
        QFETCH(QByteArray, doctype);
        QFETCH(QStringList, offered);
        QFETCH(bool, only);
        QFETCH(QString, dtdTabShows);
        // Only the DocBook row depends on an installed package; the other rows run everywhere.
        if (doctype.contains("DocBook") && !QFileInfo::exists("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"))
            QSKIP("docbook-xml is not installed (scripts/install-deps installs it)");
        FrameWindows w;
        // Lies beside guide.xml, where the relative system identifier "names.dtd" finds it.
        w.write("names.dtd", "<!ENTITY product \"Lexara\">\n");
        auto *doc = qobject_cast<CLexaraDoc *>(w.manager.openDocumentFile(
            w.write("guide.xml", doctype + "\n<article><title>Guide</title><para>Text.</para></article>\n"), false));
        QVERIFY(doc);
        QCOMPARE(w.prompts.texts(), QStringList());
        CDTDElementBar *pane = w.frame->GetDtdElementBar();
        // Asks for what may stand inside article, then reads the names back from the list box.
        pane->UpdateList(QStringLiteral("article"), doc);
        QStringList shown;
        for (int row = 0; row < pane->listBox()->count(); ++row)
            shown.append(pane->listBox()->item(row)->text());
        for (const QString &name : offered)
            QVERIFY2(shown.contains(name), qPrintable(shown.join(u' ')));
        // This comparison covers the order and rules out extra names. DocBook allows far more
        // children than its row lists, so there the loop above has to do.
        if (only)
            QCOMPARE(shown, offered);

        auto &window = *dynamic_cast<CChildFrame *>(doc->GetWindow());
        window.ActivateTab(DTDViewTab);
        const QString dtdText = dynamic_cast<QsciScintilla *>(window.mainTab().GetTabView(DTDViewTab))->text();
        QVERIFY2(dtdTabShows.isEmpty() ? dtdText.isEmpty() : dtdText.contains(dtdTabShows),
                 qPrintable(dtdText.left(200)));
    }

    void dtdToW3cSchemaOpensAnUntitledSchema()
    {
        FrameWindows w;
        fw::FileDialogScript dialogs({w.write("books.dtd", kDtd)});
        // The file dialog script answers the command's question for a DTD with books.dtd.
        QVERIFY(w.run(app::cmd::DtdToW3cSchema));
        QCOMPARE(w.documents().size(), 1);
        auto *schema = qobject_cast<CLexaraDoc *>(w.documents().first());
        QVERIFY(schema);
        // The schema is a new document without a path and already modified, so it counts as
        // unsaved work.
        QVERIFY(schema->pathName().isEmpty());
        QVERIFY(schema->isModified());
        QCOMPARE(schema->GetDocKind(), int(XmlDocKindXsd));
        QCOMPARE(schema->GetRootElementName(), QStringLiteral("xsd:schema"));
        // For a document that is itself a schema, the schema tab is hidden.
        QVERIFY(!dynamic_cast<CChildFrame *>(schema->GetWindow())->IsTabVisible(SchemaViewTab));
        QVERIFY(w.prompts.texts().isEmpty());

        // A file that is no DTD gives a message and no window.
        w.frame->ConvertDtdToW3cSchema(w.write("broken.dtd", "<!ELEMENT (oops"));
        // The one document is the schema from the first conversion; the broken DTD added a message
        // and no window.
        QCOMPARE(w.documents().size(), 1);
        QCOMPARE(w.prompts.texts().size(), 1);
    }

    // A DTD that puts elements in a second namespace gives that namespace's schema too, named
    // beside the DTD as the first schema imports it.
    void dtdToW3cSchemaOpensTheSchemaOfEachNamespace()
    {
        FrameWindows w;
        // The fixed xmlns attribute puts m into the namespace urn:m while a stays outside it, so
        // the conversion needs two schemas.
        const QString dtd =
            w.write("mixed.dtd", "<!ELEMENT a (m)><!ELEMENT m EMPTY><!ATTLIST m xmlns CDATA #FIXED 'urn:m'>");
        fw::FileDialogScript dialogs({dtd});
        QVERIFY(w.run(app::cmd::DtdToW3cSchema));
        QCOMPARE(w.documents().size(), 2);
        QVERIFY(w.documents().first()->pathName().isEmpty());
        auto *other = qobject_cast<CLexaraDoc *>(w.documents().last());
        QVERIFY(other);
        // The first schema has no path, but the second has one in the DTD's folder, so that the
        // import in the first can refer to it by name.
        QCOMPARE(other->pathName(), QFileInfo(dtd).dir().filePath(QStringLiteral("a_ns.xsd")));
        QCOMPARE(other->GetDocKind(), int(XmlDocKindXsd));
    }

    // The attachment is the document as it is now, not the file on disk.
    void sendEmailAttachesTheCurrentContent()
    {
        FrameWindows w;
        auto *xml = qobject_cast<CLexaraDoc *>(w.manager.openDocumentFile(w.write("b.xml", kXml)));
        // The new element exists only in memory, which makes the attachment differ from the file
        // on disk.
        addElement(xml, "shelf");
        QByteArray attached;
        fw::Mail::Handler previous = fw::Mail::setHandler([&](const QString &path) {
            // The attachment is read during the call, so the test does not depend on the file
            // being there afterwards.
            attached = FrameWindows::read(path);
            return true;
        });
        QVERIFY(w.run(fw::cmd::FileSendMail));
        // The earlier handler returns before the checks, because this one refers to a local
        // variable.
        fw::Mail::setHandler(previous);
        QVERIFY2(attached.contains("<shelf"), attached.constData());
        // Mailing is not saving: the document stays modified and its file keeps the original
        // bytes.
        QVERIFY(xml->isModified());
        QCOMPARE(FrameWindows::read(xml->pathName()), kXml);
    }
};

LEXARA_TEST(TestFrameCommands);

#include "tst_framecommands.moc"
