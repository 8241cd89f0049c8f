/*
 * Checks the CSS and DTD text documents from file to file: a test writes bytes into the fixture's
 * folder, opens them through the document manager, edits by keystrokes in the view or by calls on
 * the document, saves, and compares the bytes on disk. Each test builds its own DocumentsFixture
 * or document, so no text or file passes from one test to the next. DtdSavedToFixture links a save
 * in one window to the reload of the others and is needed only where that link is under test. A
 * PromptScript has to exist before the call that may ask the user something.
 */
#include "tests/views/DocumentsFixture.h"

#include "documents/DtdSaved.h"

#include "platform/framework/DocTemplate.h"
#include "platform/framework/Mail.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QStringEncoder>
#include <QTest>

namespace {

// The result is a whole file's content, because WriteBom puts FF FE in front: "X" gives FF FE 58
// 00. A caller that wants only the characters drops the first two bytes.
QByteArray utf16le(const char *text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(QString::fromUtf8(text));
}

// Lets every saved DTD reach the documents of the fixture, as the application object does.
struct DtdSavedToFixture
{
    // The lambda keeps a reference to the fixture, so this object is declared after it. Locals are
    // destroyed in reverse order, which cuts the link while the manager still exists.
    explicit DtdSavedToFixture(DocumentsFixture &files)
        : connection(QObject::connect(files.manager.get(), &fw::DocManager::documentSaved,
                                      [&files](fw::Document *savedBy, const QString &path) {
                                          reloadDtdDocuments(files.manager->documents(), savedBy, path);
                                      }))
    {}
    ~DtdSavedToFixture() { QObject::disconnect(connection); }

    QMetaObject::Connection connection;
};

} // namespace

// Qt Test runs each private slot as a test; one with a twin named with _data runs once for each
// row the twin adds, and QFETCH reads the columns by name.
class TestTextDocuments : public QObject
{
    Q_OBJECT

private slots:
    void typeAndSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("newLine");
        QTest::newRow("UTF-8 CSS, LF") << "style.css" << QByteArray("p { color: red }\nh1 { margin: 0 }\n")
                                       << QByteArray("\n");
        // The byte E9 followed by "t" is not valid UTF-8, so this row proves that a file in a
        // single-byte encoding is written back byte for byte and not converted.
        QTest::newRow("Latin-1 DTD, CRLF")
            << "latin.dtd" << QByteArray("<!ENTITY e \"\xe9t\xe9\">\r\n<!ELEMENT a ANY>\r\n") << QByteArray("\r\n");
        QTest::newRow("CSS, CR") << "mac.css" << QByteArray("a { top: 0 }\rb { left: 0 }") << QByteArray("\r");
        // The typed break must be LF here, while the CR LF after the second element has to survive
        // the save: line ends already in the file are not made uniform.
        QTest::newRow("DTD with BOM, mixed line ends")
            << "bom.dtd" << QByteArray("\xEF\xBB\xBF<!ELEMENT a ANY>\n<!ELEMENT b ANY>\r\n<!ELEMENT c ANY>\n")
            << QByteArray("\n");
        QTest::newRow("UTF-16 DTD") << "wide.dtd" << utf16le("<!ELEMENT \xc3\xa9 ANY>\r\n") << QByteArray("\r\n");
    }

    // Open, type a word and a line break at the start, save: the file is its old bytes with
    // only the edit added, in its own encoding and line ends.
    void typeAndSave()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, newLine);
        DocumentsFixture files;
        const QString path = files.write(name, bytes);
        TextFileDocument *document = files.open(path);
        QVERIFY(document);
        auto *view = DocumentsFixture::viewOf<TextFileView>(document);
        QCOMPARE(document->title(), name);

        // Position 0 of the text lies behind a byte order mark, which is no part of the editable
        // text. The expected bytes below therefore put the edit after the mark.
        view->setCursorPosition(0, 0);
        QTest::keyClicks(view, QStringLiteral("X"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(document->title(), name + " *");
        QVERIFY(document->doFileSave());
        QCOMPARE(document->title(), name);
        QVERIFY(!document->isModified());

        const bool wide = bytes.startsWith("\xFF\xFE");
        const qsizetype bom = wide ? 2 : bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        // In the UTF-16 row the edit is X, CR, LF as 58 00 0D 00 0A 00. The helper's own mark is
        // cut off with mid(2), since the file keeps the single one it began with.
        const QByteArray edit = wide ? utf16le(("X" + newLine).constData()).mid(2) : "X" + newLine;
        QCOMPARE(DocumentsFixture::read(path), bytes.left(bom) + edit + bytes.mid(bom));
    }

    void saveAsOfAnUnchangedDocument()
    {
        DocumentsFixture files;
        const QByteArray bytes("<!ELEMENT a ANY>\r\n");
        TextFileDocument *document = files.open(files.write("a.dtd", bytes));
        const QString copy = files.dir.filePath("b.dtd");
        // Nothing was typed, yet the copy must be written in full, and from then on the document
        // belongs to the new path and takes its title from it.
        QVERIFY(document->doSave(copy));
        QCOMPARE(DocumentsFixture::read(copy), bytes);
        QCOMPARE(document->pathName(), copy);
        QCOMPARE(document->title(), QStringLiteral("b.dtd"));
    }

    // A write that fails is reported and keeps the document modified under its old name.
    void failedSave()
    {
        DocumentsFixture files;
        const QString path = files.write("a.css", "a { top: 0 }\n");
        TextFileDocument *document = files.open(path);
        DocumentsFixture::viewOf<TextFileView>(document)->insert(QStringLiteral("b { left: 0 }\n"));
        // A folder with the target's name makes the write fail, because a folder cannot be opened
        // as a file for writing. The test needs no changed permissions for that.
        QVERIFY(QDir(files.dir.path()).mkdir("folder.css"));
        fw::PromptScript prompts;
        QVERIFY(!document->doSave(files.dir.filePath("folder.css")));
        QCOMPARE(prompts.requests().size(), 1);
        QVERIFY(document->isModified());
        QCOMPARE(document->title(), QStringLiteral("a.css *"));
        QCOMPARE(document->pathName(), path);
        // The old file must not be touched by the failed attempt either: it still lacks the
        // inserted rule.
        QCOMPARE(DocumentsFixture::read(path), QByteArray("a { top: 0 }\n"));
    }

    void appendText_data()
    {
        QTest::addColumn<int>("eol");
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QByteArray>("expected");
        // CR LF has to count as one break. Were each character converted on its own, "a\r\nb"
        // after "x" would give "xa\n\nb" and not "xa\nb".
        QTest::newRow("CR LF") << int(tc::Eol::Lf) << "a\r\nb" << QByteArray("xa\nb");
        QTest::newRow("ends with a break") << int(tc::Eol::Lf) << "a\r\nb\r\n" << QByteArray("xa\nb\n");
        QTest::newRow("lone CR") << int(tc::Eol::Lf) << "a\rb" << QByteArray("xa\nb");
        QTest::newRow("LF from a generator") << int(tc::Eol::Lf) << "a\nb\n" << QByteArray("xa\nb\n");
        QTest::newRow("into a CR LF text") << int(tc::Eol::CrLf) << "a\nb" << QByteArray("xa\r\nb");
    }

    void appendText()
    {
        QFETCH(int, eol);
        QFETCH(QString, appended);
        CMainDTDDocument document;
        // The line end is set before the text, as it decides what appended breaks turn into:
        // "a\nb" becomes "xa\r\nb" in a CR LF buffer.
        document.buffer().initNew(tc::Eol(eol));
        document.buffer().setText(QStringLiteral("x"));
        document.AppendText(appended);
        QTEST(document.buffer().utf8(), "expected");
        QVERIFY(document.isModified());
        QVERIFY(document.buffer().canUndo());
    }

    // The mail copy of an unsaved document is no save: undoing back to the copied state
    // leaves the document modified (the file still lacks the edit), and no other window reloads.
    // A file that cannot be read again leaves an empty, unmodified text.
    void reloadOfAMissingFile()
    {
        DocumentsFixture files;
        const QString path = files.write("gone.dtd", "<!ELEMENT a ANY>\n");
        auto *document = files.open<CMainDTDDocument>(path);
        // Removed only after opening, so the document still holds the old text and the reload is
        // what has to empty it. The reload reports true all the same.
        QVERIFY(QFile::remove(path));
        QVERIFY(DocumentsFixture::viewOf<CMainDTDView>(document)->ReloadFromFile());
        QCOMPARE(document->buffer().text(), QString());
        QVERIFY(!document->isModified());
    }

    void sendEmailIsNoSave()
    {
        DocumentsFixture files;
        const DtdSavedToFixture reloading(files);
        auto *document = files.open<CMainDTDDocument>(files.write("m.dtd", "<!ELEMENT a ANY>\n"));
        auto *view = DocumentsFixture::viewOf<CMainDTDView>(document);
        QTest::keyClicks(view, QStringLiteral("x"));
        QStringList attached;
        const fw::Mail::Handler previous = fw::Mail::setHandler([&attached](const QString &path) {
            attached.append(path);
            return true;
        });
        // The result is kept and checked later. QVERIFY leaves the function when it fails, which
        // would skip the next line and leave a handler installed that refers to the dead local
        // list.
        const bool sent = document->onCommand(fw::cmd::FileSendMail);
        fw::Mail::setHandler(previous);
        QVERIFY(sent);
        QCOMPARE(attached.size(), 1);
        QCOMPARE(DocumentsFixture::read(attached.first()), QByteArray("x<!ELEMENT a ANY>\n"));

        view->setCursorPosition(0, 5); // a separate undo step
        QTest::keyClicks(view, QStringLiteral("y"));
        // This takes back only the y, so the text is again exactly what was mailed. Had the
        // mailing set the saved state, the document would now count as unmodified.
        view->undo();
        QVERIFY(document->isModified());
        QCOMPARE(document->title(), QStringLiteral("m.dtd *"));
    }

    void templates()
    {
        DocumentsFixture files;
        const QList<fw::DocTemplate *> templates = files.manager->templates();
        // The order counts too: CSS comes first and DTD second, and reloadAfterAnotherWindowSaved
        // takes the DTD template by its index 1.
        QCOMPARE(templates.size(), 2);
        const fw::DocTemplate::Strings &css = templates[0]->strings();
        QCOMPARE(QStringList({css.docName, css.fileNewName, css.filterName, css.filterExt, css.regFileTypeId,
                              css.regFileTypeName}),
                 QStringList({"Lexara", "CSS File", "CSS Files (*.css)", ".css", "Lexara.Document", "CSS Document"}));
        QCOMPARE(templates[1]->strings().filterName, QStringLiteral("DTD Files (*.dtd)"));
        QCOMPARE(templates[1]->strings().regFileTypeName, QStringLiteral("DTD Document"));
        QVERIFY(!createTextDocTemplate(129, fw::DocTemplate::viewFactory<CCSSView>()));

        // The files are empty, so only the extension can have chosen the document class and the
        // view class.
        auto *style = files.open<CCSSDocument>(files.write("a.css", ""));
        QVERIFY(DocumentsFixture::viewOf<CCSSView>(style));
        auto *dtd = files.open<CMainDTDDocument>(files.write("a.dtd", ""));
        QVERIFY(DocumentsFixture::viewOf<CMainDTDView>(dtd));
    }

    void reloadAfterAnotherWindowSaved_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("unchanged: reloads unasked") << false << false << 0 << true;
        QTest::newRow("changed, user agrees") << true << true << 1 << true;
        QTest::newRow("changed, user declines") << true << false << 1 << false;
    }

    // A window whose own text has unsaved changes is asked before the saved file replaces it.
    void reloadAfterAnotherWindowSaved()
    {
        QFETCH(bool, edited);
        QFETCH(bool, reloaded);
        DocumentsFixture files;
        const DtdSavedToFixture reloading(files);
        const QString shared = files.write("shared.dtd", "<!ELEMENT old ANY>\n");
        // The framework opens a file once; a second window of it comes from its template.
        auto *other = qobject_cast<CMainDTDDocument *>(files.manager->templates()[1]->openDocumentFile(shared));
        // This document has a file of its own and is then saved over the shared one, so the other
        // window's text and the file differ until that window reloads.
        auto *saver = files.open<CMainDTDDocument>(files.write("new.dtd", "<!ELEMENT new ANY>\n"));
        if (edited)
            DocumentsFixture::viewOf<CMainDTDView>(other)->insert(QStringLiteral("<!-- mine -->\n"));
        // Taken after the insertion, so that a declined reload is compared with the text including
        // the user's own line.
        const QString otherText = other->buffer().text();

        QFETCH(bool, agree);
        // The answer is scripted in the unedited row as well, but goes unused there: that row
        // expects no question.
        fw::PromptScript prompts({agree ? fw::Prompt::Answer::Yes : fw::Prompt::Answer::No});
        QVERIFY(saver->doSave(shared));
        QTEST(int(prompts.requests().size()), "questions");
        if (edited)
            QVERIFY(prompts.texts().first().contains(shared));
        QCOMPARE(other->buffer().text(), reloaded ? QStringLiteral("<!ELEMENT new ANY>\n") : otherText);
        // A reload leaves the text equal to the file and so unmodified. In the one row without a
        // reload the user's insertion is still unsaved.
        QCOMPARE(other->isModified(), !reloaded);
    }
};

LEXARA_TEST(TestTextDocuments);

#include "tst_textdocuments.moc"
