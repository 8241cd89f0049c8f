// The dialogs the shell runs for an XML document's commands, in a started program.
#include "app/LexaraApp.h"
#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentServices.h"
#include "app/frame/CommandIds.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestMain.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/dialogs/ValidateXMLDlg.h"
#include "tools/find/CFindInXMLDlg.h"
#include "tools/find/CXPathQueryBuilderDlg.h"
#include "tools/find/LexaraXPATHFindDlg.h"
#include "tools/openurl/OpenURLDlg.h"
#include "tools/transform/TransformDlg.h"
#include "views/tree/CLexaraTreeView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks among the top-level widgets by object name; a splash window that exists but is hidden does
// not count.
bool splashShown()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget *w) { return w->objectName() == "SplashWindow" && w->isVisible(); });
}

// Writes bytes to a file of the folder; answers its path.
QString writeIn(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Answers the program's modal dialogs with the script while it lives.
class DialogScript
{
public:
    // Installing a runner hands back the one before it, which the destructor reinstates. Scripts
    // therefore have to end in the reverse order of their creation, as local variables do.
    explicit DialogScript(std::function<int(QDialog &)> answer) : m_previous(modal::setRunner(std::move(answer))) {}
    ~DialogScript() { modal::setRunner(m_previous); }

private:
    modal::Runner m_previous;
};

// The program started as a user starts it; closed again at the end.
struct StartedProgram
{
    StartedProgram()
    {
        if (!app.InitInstance())
            qFatal("the program did not start");
    }
    // The main frame closes before ExitInstance, so the documents go while the application is
    // still set up.
    ~StartedProgram()
    {
        app.mainFrame()->close();
        app.ExitInstance();
    }
    // Declared before app, so the scripted prompts are in place when the application is
    // constructed and remain until it is destroyed.
    fw::PromptScript prompts;
    CLexaraApp app{{}};
};

} // namespace

// Each test starts the whole program, stands in for the user with a DialogScript and then calls a
// document service or a command. The script is declared after the program, so the earlier runner
// is back before the program closes.
class TestDocumentServices : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and waits up to 10 seconds for the splash window to go, so that it
    // cannot show up in the next test.
    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(!splashShown(), 10000); }

    void openUrlOpensTheDocumentInANewWindow()
    {
        LocalHttpServer server({{"/book.xml", "<book><title>t</title></book>"}});
        const QString url = server.url(QStringLiteral("/book.xml"));
        StartedProgram program;
        // The script runs in place of the dialog's own modal loop, so it has to finish the dialog
        // itself and return its result. The cast to a reference throws if a different dialog turns
        // up.
        DialogScript script([&](QDialog &dialog) {
            auto &openUrl = dynamic_cast<COpenURLDlg &>(dialog);
            openUrl.address()->setEditText(url);
            openUrl.accept();
            return openUrl.result();
        });
        XmlDocumentServices::instance().ShowOpenUrl();
        QVERIFY(program.prompts.texts().isEmpty());
        const QList<fw::Document *> documents = program.app.docManager().documents();
        QCOMPARE(documents.size(), 1);
        auto *document = qobject_cast<CLexaraDoc *>(documents.first());
        QVERIFY(document);
        QCOMPARE(document->title(), url);
        // The document is titled with its address but has no path, since it belongs to no file on
        // disk.
        QVERIFY(document->pathName().isEmpty());
        QCOMPARE(document->GetRootElementName(), QStringLiteral("book"));
        QCOMPARE(program.app.urlHistory(), QStringList{url});
        // With the flag cleared, closing the frame at the end of the test has no unsaved change to
        // ask about.
        document->setModifiedFlag(false);
    }

    void validationAsksForTheSchemaFile()
    {
        QTemporaryDir folder;
        // The schema file is empty: the dialog is accepted as it opens, and only the resulting
        // path is checked.
        const QString schema = writeIn(folder, QStringLiteral("a.xsd"), {});
        StartedProgram program;
        QString shownName;
        DialogScript script([&](QDialog &dialog) {
            auto &validate = dynamic_cast<CValidateXMLDlg &>(dialog);
            shownName = validate.GetSchemaName();
            validate.accept();
            return validate.result();
        });
        QString name = QStringLiteral("urn:books");
        // The bare name is completed from the folder passed as the third argument: "a.xsd" comes
        // back as the full path of the file written above.
        QString file = QStringLiteral("a.xsd");
        QVERIFY(XmlDocumentServices::instance().AskValidationSchema(name, file, folder.path()));
        QCOMPARE(shownName, QStringLiteral("urn:books"));
        QCOMPARE(file, schema);
    }

    void transformRunsTheDialogOnTheDocumentsFile()
    {
        QTemporaryDir folder;
        const QString path = writeIn(folder, QStringLiteral("b.xml"), "<book><title>t</title></book>");
        StartedProgram program;
        auto *document = qobject_cast<CLexaraDoc *>(program.app.docManager().openDocumentFile(path));
        QVERIFY(document);
        QStringList presets;
        DialogScript script([&](QDialog &dialog) {
            auto &transform = dynamic_cast<CTransformDlg &>(dialog);
            // The proposals are noted before the button is pressed. For b.xml they are the
            // document's own path, the stylesheet defaultss.xsl and b.html in the same folder.
            presets = {transform.GetXMLFile(), QFileInfo(transform.GetXSLFile()).fileName(), transform.GetOutputFile()};
            transform.transformButton()->click();
            // Rejecting only ends the dialog; the click before it has already written the output
            // that is read below.
            transform.reject();
            return transform.result();
        });
        document->OnTransform();
        QCOMPARE(presets,
                 (QStringList{path, QStringLiteral("defaultss.xsl"), folder.filePath(QStringLiteral("b.html"))}));
        QCOMPARE(program.prompts.texts(), QStringList());
        QFile html(folder.filePath(QStringLiteral("b.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        // The source element's name appears as text in the page, which shows that the stylesheet
        // was applied and the file not merely copied.
        QVERIFY(html.readAll().contains("<span class=\"name\">title</span>"));
    }

    // Find and XPath find open once each over the tree of the active document, and outlive it;
    // the document's Build XPath Query command runs the builder for it.
    void findCommandsWorkOnTheActiveTree()
    {
        QTemporaryDir folder;
        const QString path =
            writeIn(folder, QStringLiteral("books.xml"), "<books><book id='1'/><book id='2'/></books>");
        StartedProgram program;
        CMainFrame *frame = program.app.mainFrame();
        auto *document = qobject_cast<CLexaraDoc *>(program.app.OpenXmlDocumentFile(path));
        QVERIFY(document);
        // Updates the states first, as the action may still carry the state of an earlier moment.
        // A disabled action fails the test and is not triggered.
        const auto run = [&](fw::CommandId id) {
            frame->commands().updateAll();
            QAction *action = frame->commands().action(id);
            QVERIFY2(action->isEnabled(), qPrintable(QString::number(id)));
            action->trigger();
        };
        // Waits until the active view is the tree; the static_cast on the next line relies on this
        // check.
        QTRY_VERIFY(dynamic_cast<CLexaraTreeView *>(frame->activeView()));
        auto *tree = static_cast<CLexaraTreeView *>(frame->activeView());

        QString builtFor;
        DialogScript script([&](QDialog &dialog) {
            auto &builder = dynamic_cast<CXPathQueryBuilderDlg &>(dialog);
            // The entry at index 2 of the node names has to be the document's root element, which
            // shows that the builder was filled from this document.
            builtFor = builder.list(CXPathQueryBuilderDlg::NodeName)->itemText(2);
            return int(QDialog::Accepted);
        });
        run(app::cmd::BuildXPathQuery);
        QCOMPARE(builtFor, QStringLiteral("books"));

        // Put in before the dialog opens, so that its list can be checked to start with the
        // history.
        program.app.findHistory() = QStringList{"book"};
        run(fw::cmd::EditFind);
        QPointer<CFindInXMLDlg> find = frame->findDialog();
        QVERIFY(find && find->isVisible());
        // A second Find has to give back the dialog that is already open, not another one.
        run(fw::cmd::EditFind);
        QCOMPARE(frame->findDialog(), find.data());
        QCOMPARE(find->findText()->itemText(0), QStringLiteral("book"));
        find->findText()->setEditText(QStringLiteral("2"));
        find->OnFindNext();
        // From the root item the first child is books, its child is the book with id 1, and the
        // next sibling is the book with id 2. Searching for "2" matches that id and selects its
        // element.
        const CTreeCursor second = tree->GetRootItem().GetChild().GetChild().GetNextSibling();
        QCOMPARE(tree->GetSelectedItem(), second);

        run(app::cmd::FindXPath);
        QPointer<LexaraXPATHFindDlg> xpath = frame->xpathFindDialog();
        QVERIFY(xpath);
        // Moves the selection away from the second book; otherwise the check below would pass
        // without the XPath search finding anything.
        tree->GetRootItem().Select();
        xpath->query()->setEditText(QStringLiteral("//book[@id='2']"));
        xpath->OnFindNext();
        QCOMPARE(tree->GetSelectedItem(), second);

        // With the document closed the dialogs stay and find nothing.
        document->onCommand(fw::cmd::FileClose);
        // The document may go only once events are processed, so its end is polled for before the
        // dialogs search again.
        QTRY_VERIFY(program.app.docManager().documents().isEmpty());
        xpath->OnFindNext();
        find->OnFindNext();
        QVERIFY(program.prompts.texts().isEmpty());
        find->close();
        QTRY_VERIFY(!frame->findDialog());
        // The new search text stands in front of the one put in at the start: "2", then "book".
        QCOMPARE(program.app.findHistory(), (QStringList{"2", "book"}));
    }
};

LEXARA_TEST(TestDocumentServices);

#include "tst_documentservices.moc"
