
/*
 * Runs TextDocument through the framework's open, edit, save and Save As paths, with a real
 * document template and view, and checks titles, syntax choice, file bytes and the messages shown
 * on failure. A test opens a document through a small template wrapper, takes its first view,
 * sends it keys and then looks at the document. Where failures are expected, a PromptScript holds
 * the message texts, and their running number shows that each refusal is reported once. The last
 * slots check the search for the longest line on its own.
 */
#include "editor/buffer/LongLines.h"
#include "editor/document/TextDocument.h"
#include "editor/view/SyntaxView.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tc;

namespace {

// Counts how often the document is told that it was modified, which shows whether edits in the
// view travel through the buffer to the document.
class CountingDocument : public TextDocument
{
public:
    int modifiedCalls = 0;
    void setModifiedFlag(bool modified) override
    {
        // Adds 1 for true and 0 for false, so the reset after a save does not count.
        modifiedCalls += modified;
        TextDocument::setModifiedFlag(modified);
    }
};

struct TextTemplate
{
    // The document factory creates nothing but CountingDocument, which is what makes the
    // static_cast in open() valid.
    fw::DocTemplate docTemplate{{QStringLiteral("Text"),
                                 QStringLiteral("Text File"),
                                 QStringLiteral("Text Files (*.txt)"),
                                 QStringLiteral(".txt"),
                                 {},
                                 {}},
                                [] { return new CountingDocument; },
                                nullptr,
                                [](fw::Document *) { return new SyntaxView; }};

    // Closes what a test left open, also when a failed check ended it early. Objects handed to
    // deleteLater() are deleted by the flush, while docTemplate still exists: members are
    // destroyed after this body.
    ~TextTemplate()
    {
        for (fw::Document *document : docTemplate.documents())
            document->onCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives null when the file is refused. An empty path opens a new, untitled document without
    // reading anything.
    CountingDocument *open(const QString &path)
    {
        return static_cast<CountingDocument *>(docTemplate.openDocumentFile(path, false));
    }
};

// Null if the document has no view, since value(0) gives a default for an empty list, or if the
// first view is of another type.
SyntaxView *viewOf(fw::Document *document)
{
    return dynamic_cast<SyntaxView *>(document->views().value(0));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TextDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    void editsMarkTheTitleAndSaveKeepsTheBytes()
    {
        QTemporaryDir dir;
        // The suffix decides the syntax, checked below as DTD; the content plays no part in the
        // Save As check, where the same text turns into CSS.
        const QString path = dir.filePath(QStringLiteral("doc.dtd"));
        {
            // The block closes the file, so its bytes are on disk before the document reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<!-- \xE9 -->\r\n<!ELEMENT a EMPTY>\r\n");
        }
        TextTemplate text;
        CountingDocument *document = text.open(path);
        QVERIFY(document);
        SyntaxView *view = viewOf(document);
        QCOMPARE(view->syntax()->name(), QStringLiteral("DTD"));
        QCOMPARE(view->text(), QStringLiteral("<!-- \u00e9 -->\r\n<!ELEMENT a EMPTY>\r\n"));
        QCOMPARE(document->title(), QStringLiteral("doc.dtd"));

        view->setCursorPosition(1, 0);
        QTest::keyClicks(view, QStringLiteral("xy"));
        QCOMPARE(document->title(), QStringLiteral("doc.dtd *"));
        // One call for each of the two keys, even though the title changed only at the first.
        QCOMPARE(document->modifiedCalls, 2);

        QVERIFY(document->doFileSave());
        QVERIFY(!document->isModified());
        // Document and buffer each answer for a modified state, and a save has to clear both.
        QVERIFY(!document->buffer().isModified());
        QCOMPARE(document->title(), QStringLiteral("doc.dtd"));
        QCOMPARE(readFile(path), QByteArray("<!-- \xE9 -->\r\nxy<!ELEMENT a EMPTY>\r\n"));

        QTest::keyClicks(view, QStringLiteral("z"));
        QCOMPARE(document->title(), QStringLiteral("doc.dtd *"));
        // The save point, not the empty undo history, is what counts as unmodified: the "xy" typed
        // before the save can still be there.
        view->undo();
        QVERIFY(!document->isModified()); // back at the saved text

        // Save As picks the syntax again by the new name.
        const QString css = dir.filePath(QStringLiteral("doc.css"));
        QVERIFY(document->doSave(css));
        QCOMPARE(view->syntax()->name(), QStringLiteral("CSS"));
        // After the undo the text equals what was saved under the old name, so both files must
        // match byte for byte.
        QCOMPARE(readFile(css), readFile(path));
    }

    void failuresAreReported()
    {
        QTemporaryDir dir;
        TextTemplate text;
        fw::PromptScript prompts;
        QVERIFY(!text.open(dir.filePath(QStringLiteral("missing.xml"))));
        // The number of texts runs on through the slot: 1 after the failed open, still 1 after the
        // new document, 2 after the failed save.
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().constFirst().contains(QLatin1String("missing.xml")));

        CountingDocument *document = text.open(QString());
        QVERIFY(document);
        QTest::keyClicks(viewOf(document), QStringLiteral("unsaved"));
        QVERIFY(!document->onSaveDocument(dir.filePath(QStringLiteral("no/such/folder/a.txt"))));
        QCOMPARE(prompts.texts().size(), 2);
        // A failed save must not clear the modified state, or the document could be closed without
        // a question and the text lost.
        QVERIFY(document->isModified());
        QVERIFY(document->title().endsWith(QLatin1String(" *")));
    }

    // The component addresses 2 GB: a larger file is refused from its size, before a byte is
    // read (a sparse file, so a read would show as a test that takes long).
    void aFileBeyondTheComponentIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QFile sparse(path);
        // 3 GB is 3,221,225,472 bytes, above the limit of 2,147,483,648. The cast comes before the
        // shift because 3 << 30 does not fit a 32-bit int.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(3) << 30));
        sparse.close();
        TextTemplate text;
        fw::PromptScript prompts;
        QVERIFY(!text.open(path));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().startsWith(QStringLiteral("Cannot open the file %1: it is ").arg(path)),
                 qPrintable(prompts.texts().first()));
        // A refused open must not leave a half-made document behind in the template.
        QVERIFY(text.docTemplate.documents().isEmpty());
    }

    // A line too long to lay out is shown cut, read-only; neither Save nor Save As writes the cut
    // text anywhere, so the file keeps what is not shown.
    void longLinesAreShownCutAndNeverSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.txt"));
        // The cut falls inside a two-byte character: it is cut before it.
        const QByteArray longLine = QByteArray(longLines::MaxLength - 1, 'x') + "\xc3\xa9" + QByteArray(100, 'y');
        const QByteArray bytes = "first\r\n" + longLine + "\r\nlast\r\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        TextTemplate text;
        fw::PromptScript prompts;
        CountingDocument *document = text.open(path);
        QVERIFY(document);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().startsWith(
                     QStringLiteral("Line 2 of %1 is %2 bytes long").arg(path).arg(longLine.size())),
                 qPrintable(prompts.texts().first()));
        const TextBuffer &buffer = document->buffer();
        QVERIFY(buffer.isShownCut());
        QCOMPARE(buffer.lineText(0), QStringLiteral("first"));
        QCOMPARE(buffer.lineText(1), QString(longLines::MaxLength - 1, u'x')
                                         + QStringLiteral("[... 102 more bytes of this line not shown]"));
        QCOMPARE(buffer.lineText(2), QStringLiteral("last"));

        // The keys must have no effect, and they add no message either.
        QTest::keyClicks(viewOf(document), QStringLiteral("typed"));
        QVERIFY(!document->isModified());
        QVERIFY(!document->onSaveDocument(path));
        QVERIFY(!document->doSave(dir.filePath(QStringLiteral("copy.txt"))));
        QCOMPARE(readFile(path), bytes);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("copy.txt"))));
        // One message from the open and one from each of the two refused saves.
        QCOMPARE(prompts.texts().size(), 3);
        QVERIFY(prompts.texts().last().contains(QStringLiteral("a cut text is never saved")));
    }

    void longestLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("empty") << QByteArray() << qsizetype(0) << qsizetype(0);
        QTest::newRow("LF") << QByteArray("a\nbbb\ncc") << qsizetype(2) << qsizetype(3);
        QTest::newRow("CR LF counts once") << QByteArray("aa\r\n\r\nbbb") << qsizetype(3) << qsizetype(3);
        QTest::newRow("CR alone") << QByteArray("a\rbbbb\r") << qsizetype(2) << qsizetype(4);
        // On a tie the earlier line wins, so a later line has to be strictly longer to replace it.
        QTest::newRow("the first of equals") << QByteArray("ab\ncd") << qsizetype(1) << qsizetype(2);
    }
    void longestLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, line);
        QFETCH(qsizetype, length);
        const longLines::Longest longest = longLines::longestLine(text);
        QCOMPARE(longest.line, line);
        QCOMPARE(longest.length, length);
    }
};

LEXARA_TEST(TextDocumentTest);

#include "tst_textdocument.moc"
