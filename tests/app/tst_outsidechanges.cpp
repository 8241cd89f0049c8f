/*
 * Checks what happens when a file on disk changes under an open document window. Each test opens
 * files through a FrameWindows, lets writeFromOtherProgram replace the bytes on disk, and then
 * either activates the window or runs FileSave. The answer to a question has to be queued in the
 * prompts before the step that asks it. Afterwards the recorded questions, the shown content, the
 * file and the modified flag are compared.
 */
#include "tests/app/FrameWindows.h"

#include "platform/framework/CommandId.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestMain.h"

#include <QMdiArea>
#include <QtTest>

namespace {

using Answer = fw::Prompt::Answer;

// Makes the document's window the active one, as a click on it does, and lets the question
// that follows be asked.
void activate(FrameWindows &w, fw::Document *document)
{
    w.frame->mdiArea()->setActiveSubWindow(document->frames().first());
    // Lets whatever the activation left pending run, so that the question has been asked and
    // answered before the caller compares.
    QCoreApplication::processEvents();
}

// The document's content as its windows show it.
QString contentOf(fw::Document *document)
{
    // An XML document is compared by its root element's name only, the others by their whole text;
    // whatever is not XML must be a TextDocument, as the second cast is not checked.
    if (auto *xml = qobject_cast<CLexaraDoc *>(document))
        return xml->GetRootElementName();
    return qobject_cast<tc::TextDocument *>(document)->buffer().text();
}

} // namespace

// Files changed by another program while the XML, CSS and DTD windows show them.
class TestOutsideChanges : public QObject
{
    Q_OBJECT

private slots:
    void reloadWhenTheWindowIsActivated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QString>("reloaded");
        QTest::newRow("XML") << "a.xml" << QByteArray("<films><film/></films>") << "films";
        QTest::newRow("CSS") << "a.css" << QByteArray("h1 {}\n") << "h1 {}\n";
        QTest::newRow("DTD") << "a.dtd" << QByteArray("<!ELEMENT films EMPTY>\n") << "<!ELEMENT films EMPTY>\n";
    }

    void reloadWhenTheWindowIsActivated()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, theirs);
        QFETCH(QString, reloaded);
        FrameWindows w;
        const QString path = w.write(name, name.endsWith(u".xml") ? "<books/>" : "p {}\n");
        fw::Document *document = w.manager.openDocumentFile(path);
        // Takes the activation away from the first document, so that activate() below is a real
        // change of window.
        w.manager.openDocumentFile(w.write(QStringLiteral("other.css"), "q {}\n"));
        QVERIFY(document);
        writeFromOtherProgram(path, theirs);

        w.prompts.add(Answer::Yes);
        activate(w, document);
        QCOMPARE(w.prompts.texts(),
                 QStringList{QStringLiteral("The file %1 was changed by another program.\nReload it?").arg(path)});
        QCOMPARE(contentOf(document), reloaded);
        QVERIFY(!document->isModified());
    }

    // Changes kept over the file another program changed: Save asks before it writes.
    void saveOverTheOtherProgramsChangeAsks()
    {
        FrameWindows w;
        const QString path = w.write(QStringLiteral("a.xml"), "<books/>");
        auto *document = qobject_cast<CLexaraDoc *>(w.manager.openDocumentFile(path));
        QVERIFY(document);
        document->GetDom()->documentElement()->setAttribute(QStringLiteral("mine"), QStringLiteral("1"));
        // Marked by hand after the direct DOM edit; the modified state is what adds the loss of
        // changes to the question below.
        document->setModifiedFlag(true);
        writeFromOtherProgram(path, "<films/>");
        w.manager.openDocumentFile(w.write(QStringLiteral("other.css"), "q {}\n"));

        w.prompts.add(Answer::No);
        activate(w, document);
        QCOMPARE(w.prompts.texts().last(),
                 QStringLiteral("The file %1 was changed by another program.\nReload it and lose your changes here?")
                     .arg(path));
        // Refusing leaves their content on disk and the document modified, so the second Save has
        // to ask again.
        w.prompts.add(Answer::No);
        QVERIFY(w.run(fw::cmd::FileSave));
        QCOMPARE(FrameWindows::read(path), QByteArray("<films/>"));
        QVERIFY(document->isModified());
        w.prompts.add(Answer::Yes);
        QVERIFY(w.run(fw::cmd::FileSave));
        QVERIFY(FrameWindows::read(path).contains("mine=\"1\""));
        QVERIFY(!document->isModified());
        // One reload question and one for each Save, so index 1 is the first Save's question.
        QCOMPARE(w.prompts.texts().size(), 3);
        QVERIFY(w.prompts.texts().at(1).startsWith(
            QStringLiteral("The file %1 was changed by another program after").arg(path)));
    }

    // Agreeing to write over the other program's change writes what the window shows, edited
    // or not.
    void saveOfAnUneditedWindowWritesItsContent()
    {
        FrameWindows w;
        const QString path = w.write(QStringLiteral("a.css"), "p {}\n");
        fw::Document *document = w.manager.openDocumentFile(path);
        QVERIFY(document);
        writeFromOtherProgram(path, "h1 {}\n");
        // No window is activated here, so the one question is Save's own; after Yes the disk goes
        // from "h1 {}" back to the window's "p {}".
        w.prompts.add(Answer::Yes);
        QVERIFY(w.run(fw::cmd::FileSave));
        QCOMPARE(w.prompts.texts().size(), 1);
        QCOMPARE(FrameWindows::read(path), QByteArray("p {}\n"));
        QVERIFY(!document->isModified());
    }
};

LEXARA_TEST(TestOutsideChanges);

#include "tst_outsidechanges.moc"
