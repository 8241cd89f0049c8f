/*
 * Drives the sampler window through its buttons and lists while an editor runs on a D-Bus bus, and
 * checks the outcome over a second connection. The project folder is chosen before the window is
 * made, so that Form_Load finds it. Except for the last test, which makes a window of its own, the
 * tests share one editor, one window and one message record. Each must leave what the next relies
 * on, such as no open documents and a visible editor, so the order of the slots matters, and
 * closing the window comes after the tests that use it.
 */
#include "sampler/FileList.h"
#include "sampler/FolderList.h"
#include "sampler/Form1.h"
#include "tests/support/ActivatingBus.h"
#include "tests/support/TestMain.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "classfactory_proxy.h"
#include "idocuments_proxy.h"
#include "iprojectfolder_proxy.h"

using testbus::ActivatingBus;
using testbus::running;

namespace {

using Application = LexaraAutoIApplicationInterface;
using Documents = LexaraAutoIDocumentsInterface;
using Document = LexaraAutoIDocumentInterface;

const QString Service = QStringLiteral("Lexara.Application");
// The test looks at the editor over a connection of its own, so that its references are not
// the window's.
const QString ObserverName = QStringLiteral("observer");

// What the window told its user, and whether it ended the sample.
struct Recorded
{
    // In the order shown. init() empties the list before each test function and data row, so a
    // test can compare the whole list.
    QStringList messages;
    // Only the end callback sets it and init() does not reset it: once true, it stays true for
    // every later check.
    bool ended = false;
};

// A failed QVERIFY returns from this helper only; the calling test is marked failed but runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    // The destructor closes and flushes the file, so the content is on disk when the function
    // returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void makeDatabase(const QString &path)
{
    {
        // The inner block destroys the database handle before removeDatabase is called; Qt warns
        // that the connection is still in use if a handle remains.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        database.setDatabaseName(path);
        QVERIFY(database.open());
        // SQLite writes its header with the first change, so creating a table makes this a real
        // database and not an empty file.
        QSqlQuery(database).exec(QStringLiteral("CREATE TABLE books (title TEXT)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

} // namespace

// One editor, started by the window's first call, serves the whole class; the last test closes
// the window, which ends the editor.
class TestSampler : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots; a failed check here makes QtTest skip them.
    void initTestCase()
    {
        QVERIFY(m_bus.isReady());
        // b.xml is written before a.xml, so the order a, b expected later cannot come from the
        // order of creation.
        writeFile(m_project.filePath(QStringLiteral("b.xml")), "<b/>");
        writeFile(m_project.filePath(QStringLiteral("a.xml")), "<a><item/></a>");
        writeFile(m_project.filePath(QStringLiteral("notes.txt")), "not listed");
        makeDatabase(m_project.filePath(QStringLiteral("books.db")));
        // A client that came first started the editor and chose its project folder; the window
        // gets a new Application object of the running editor.
        LexaraAutoClassFactoryInterface factory(Service, QStringLiteral("/Lexara"), observer());
        // Two minutes, in milliseconds, because CreateInstance may have to wait for the editor to
        // start; the usual D-Bus limit is about 25 seconds.
        factory.setTimeout(120000);
        m_application = std::make_unique<Application>(Service, factory.CreateInstance().value().path(), observer());
        // D-Bus keeps the order of messages only within one connection. The window uses another,
        // so this call must be answered before Form_Load asks for the folder.
        LexaraAutoIProjectFolderInterface(Service, m_application->get_ProjectFolder().value().path(), observer())
            .put_RootPath(m_project.path())
            .waitForFinished();
        // Read after the calls above were served, so the service has a running process; the
        // closing test waits for this one to go.
        m_editor.pid = m_bus.serverPid();

        m_form = std::make_unique<sampler::Form1>(m_bus.connection());
        // Set before Form_Load, so that anything reported while loading is recorded too and the
        // check below can demand silence.
        m_form->setRuntime(
            {[this](const QString &text) { m_recorded.messages << text; }, [this] { m_recorded.ended = true; }});
        m_form->Form_Load();
        QCOMPARE(m_recorded.messages, QStringList());
    }

    void init() { m_recorded.messages.clear(); }

    void startingShowsTheEditorAndListsItsProjectFolder()
    {
        QVERIFY(m_editor.pid != 0);
        // Visible is a 16-bit Automation Boolean, where -1 is true and 0 is false; the cast gives
        // QCOMPARE two operands of one type.
        QCOMPARE(m_application->get_Visible().value(), short(-1));
        QCOMPARE(m_form->findChild<sampler::FolderList *>(QStringLiteral("Dir1"))->path(), m_project.path());
        // notes.txt lies in the same folder and must show up in neither list.
        QCOMPARE(listed(QStringLiteral("File1")), QStringList({QStringLiteral("a.xml"), QStringLiteral("b.xml")}));
        QCOMPARE(listed(QStringLiteral("DBList")), QStringList({QStringLiteral("books.db")}));
        // The buttons lie over the frames.
        auto *createXml = m_form->findChild<QPushButton *>(QStringLiteral("CreateXML"));
        // childAt returns the topmost child at a point in the form's coordinates, so a frame
        // stacked above the button would be returned instead.
        QCOMPARE(m_form->childAt(createXml->geometry().center()), createXml);
    }

    // The form grows as a whole until each caption fits; its drawing stays.
    void everyButtonShowsItsWholeCaption()
    {
        const QList<QPushButton *> buttons = m_form->findChildren<QPushButton *>();
        // Without a fixed count, an empty result of findChildren would skip the loop and the test
        // would pass.
        QCOMPARE(buttons.size(), 12);
        for (const QPushButton *button : buttons) {
            const QSize needed = button->sizeHint();
            QVERIFY2(button->width() >= needed.width() && button->height() >= needed.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 for %4x%5")
                                    .arg(button->text())
                                    .arg(button->width())
                                    .arg(button->height())
                                    .arg(needed.width())
                                    .arg(needed.height())));
            QVERIFY(m_form->rect().contains(button->geometry()));
            // Each button is compared with all the others; buttons that merely touch do not
            // intersect, as QRect needs a shared pixel.
            for (const QPushButton *other : buttons)
                QVERIFY2(other == button || !other->geometry().intersects(button->geometry()),
                         qPrintable(button->text() + QStringLiteral(" covers ") + other->text()));
        }
    }

    // These rows need a window that has no document yet and no file selected in File1, so they
    // must run before createOpenAndCloseDocuments, which selects a.xml.
    void withoutADocumentEachButtonSaysSo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("open, no file chosen") << "OpenBtn" << "Select an xml document to open";
        QTest::newRow("close") << "CloseBtn" << "There is no active document!";
        QTest::newRow("maximize") << "MaximizeDoc" << "There is no active document!";
        QTest::newRow("restore") << "RestoreDoc" << "There is no active document!";
    }
    void withoutADocumentEachButtonSaysSo()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        click(button);
        QCOMPARE(m_recorded.messages, QStringList({message}));
        QCOMPARE(documentCount(), 0);
    }

    // The document count goes 0, 1 (created), 2 (opened), 1, 0 (closed one by one), so the tests
    // that follow start without a document again.
    void createOpenAndCloseDocuments()
    {
        click(QStringLiteral("CreateXML"));
        QCOMPARE(documentCount(), 1);
        // The editor hands out an object path; wrapping it in a proxy on the observer connection
        // reads the document without going through the window.
        Document created(Service, activeDocument().path(), observer());
        QCOMPARE(created.get_ActiveView().value(), 1); // the source view
        QDBusInterface dom(Service, created.get_XMLDOMDocument().value().path(),
                           QStringLiteral("Lexara.Auto.IXMLDOMNode"), observer());
        const QDBusReply<QString> xml = dom.call(QStringLiteral("get_xml"));
        // Counts start tags only, since the closing tag has a slash before the name; exactly one
        // root element is expected.
        QCOMPARE(xml.value().count(QStringLiteral("<Root")), 1);

        choose(QStringLiteral("File1"), QStringLiteral("a.xml"));
        click(QStringLiteral("OpenBtn"));
        QCOMPARE(documentCount(), 2);
        Document opened(Service, activeDocument().path(), observer());
        QCOMPARE(opened.get_Path().value(), m_project.filePath(QStringLiteral("a.xml")));

        click(QStringLiteral("MaximizeDoc"));
        click(QStringLiteral("RestoreDoc"));
        click(QStringLiteral("CloseBtn"));
        QCOMPARE(documentCount(), 1);
        click(QStringLiteral("CloseBtn"));
        QCOMPARE(documentCount(), 0);
        // A button that had found no active document would have left a message here.
        QCOMPARE(m_recorded.messages, QStringList());
        QVERIFY(!m_recorded.ended);
    }

    // The failure must reach the user as a single message and leave the sample running, in
    // contrast to the untrapped failure of the last test.
    void importDbShowsWhyTheDatabaseDidNotOpen()
    {
        // Nothing chosen: the folder itself is no database.
        m_form->findChild<sampler::FileList *>(QStringLiteral("DBList"))->clearSelection();
        click(QStringLiteral("ImportDB"));
        QCOMPARE(m_recorded.messages.size(), 1);
        QVERIFY2(m_recorded.messages.first().contains(QStringLiteral("Error opening database")),
                 qPrintable(m_recorded.messages.first()));
        QVERIFY(!m_recorded.ended);
    }

    // Two clicks, so that the hidden state is seen and the editor ends visible again.
    void showHideTogglesTheEditor()
    {
        click(QStringLiteral("VisibleBtn"));
        QCOMPARE(m_application->get_Visible().value(), short(0));
        click(QStringLiteral("VisibleBtn"));
        QCOMPARE(m_application->get_Visible().value(), short(-1));
    }

    // Choosing a folder in Dir1 changes nothing yet: File1 still lists the old folder until
    // ChangeFolder is clicked. Then both lists follow, and the editor itself reports the new root.
    void changeFolderMovesTheProjectFolder()
    {
        // The folder is deleted when this test returns, so later tests must not rely on what the
        // project folder holds.
        QTemporaryDir other;
        writeFile(other.filePath(QStringLiteral("c.xml")), "<c/>");
        m_form->findChild<sampler::FolderList *>(QStringLiteral("Dir1"))->setPath(other.path());
        QCOMPARE(listed(QStringLiteral("File1")), QStringList({QStringLiteral("a.xml"), QStringLiteral("b.xml")}));
        click(QStringLiteral("ChangeFolder"));
        QCOMPARE(listed(QStringLiteral("File1")), QStringList({QStringLiteral("c.xml")}));
        QCOMPARE(listed(QStringLiteral("DBList")), QStringList());
        LexaraAutoIProjectFolderInterface folder(Service, m_application->get_ProjectFolder().value().path(),
                                                 observer());
        QCOMPARE(folder.get_RootPath().value(), other.path());
        QVERIFY(!m_recorded.ended);
    }

    void closingTheWindowEndsTheEditor()
    {
        // The observer's objects no longer keep the editor.
        m_application.reset();
        m_bus.disconnect(ObserverName);
        m_form->close();
        QCOMPARE(m_recorded.messages, QStringList());
        // The process ends some time after the window has closed, so the check is repeated for up
        // to 60 seconds while events are processed.
        QTRY_VERIFY_WITH_TIMEOUT(!running(m_editor.pid), 60000);
    }

    // Form_Load is not called here, so the same missing object is met along two paths. CloseBtn
    // reports the bare error text and the sample goes on; Maximize shows a message that ends with
    // that text and then ends the sample.
    void onlyAnUntrappedFailureEndsTheSample()
    {
        // A window whose editor never started has no Application object.
        sampler::Form1 form(m_bus.connection());
        Recorded recorded;
        form.setRuntime({[&](const QString &text) { recorded.messages << text; }, [&] { recorded.ended = true; }});
        form.findChild<QPushButton *>(QStringLiteral("CloseBtn"))->click();
        QCOMPARE(recorded.messages, QStringList({QStringLiteral("Object variable not set")}));
        QVERIFY(!recorded.ended);
        form.findChild<QPushButton *>(QStringLiteral("Maximize"))->click();
        QCOMPARE(recorded.messages.size(), 2);
        QVERIFY(recorded.messages.last().endsWith(QStringLiteral("Object variable not set")));
        QVERIFY(recorded.ended);
    }

private:
    // The object name must exist, because findChild returns null otherwise and the result is used
    // at once. QPushButton::click does nothing on a disabled button.
    void click(const QString &button) { m_form->findChild<QPushButton *>(button)->click(); }

    QStringList listed(const QString &list) const
    {
        QStringList names;
        auto *files = m_form->findChild<sampler::FileList *>(list);
        for (int row = 0; row < files->count(); ++row)
            names << files->item(row)->text();
        return names;
    }

    void choose(const QString &list, const QString &name)
    {
        auto *files = m_form->findChild<sampler::FileList *>(list);
        // value(0) is null when no row has exactly this name, which leaves the list without a
        // current item instead of reading past the end.
        files->setCurrentItem(files->findItems(name, Qt::MatchExactly).value(0));
    }

    QDBusConnection observer() { return m_bus.connection(ObserverName); }
    // Asks the editor anew at each call, so the number is the editor's own and not the window's
    // idea of it.
    int documentCount()
    {
        Documents documents(Service, m_application->get_Documents().value().path(), observer());
        return documents.get_Count().value();
    }
    QDBusObjectPath activeDocument() const { return m_application->get_ActiveDocument().value(); }

    // Members are destroyed in reverse order: the proxy and the window go before the record their
    // callbacks write to, and the bus goes last.
    ActivatingBus m_bus{QStringLiteral(LEXARA_PROGRAM)};
    testbus::EndAtExit m_editor;
    QTemporaryDir m_project;
    Recorded m_recorded;
    std::unique_ptr<sampler::Form1> m_form;
    std::unique_ptr<Application> m_application;
};

LEXARA_TEST(TestSampler);

#include "tst_sampler.moc"
