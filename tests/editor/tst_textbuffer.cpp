
/*
 * Checks that a TextBuffer writes back what it read, with encoding, byte order mark and line ends
 * intact, and that its modified state, undo state and line marks follow edits but not loads. The
 * file tests write raw bytes into a temporary folder shared by the slots, load them, edit through
 * worker() or by keys sent to an attached SyntaxView, save, and compare bytes again. Slots ending
 * in _data supply the rows that Qt Test feeds one by one to the slot of the same name. Editor
 * options are global, so a slot that changes them has to put them back.
 */
#include "editor/buffer/PieceQueue.h"
#include "editor/buffer/TextBuffer.h"
#include "editor/view/SyntaxView.h"
#include "tests/support/FilePermissionsApply.h"
#include "tests/support/OpenDataFolder.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace tc;

namespace {

// Records every modified-state call, as an owning document sees them.
class RecordingBuffer : public TextBuffer
{
public:
    // Holds the calls in order, repeats included. The tests clear it just before the step they
    // look at, so that calls made by setText() or by attaching a view do not count.
    QList<bool> calls;
    void setModified(bool modified) override
    {
        calls.append(modified);
        // Passed on to the base class, so that isModified() can be checked beside the log.
        TextBuffer::setModified(modified);
    }
};

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of the helper.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, since WriteOnly truncates; rows that reuse a name start afresh. The
// bytes are on disk on return, because the QFile closes as it goes out of scope. QVERIFY needs a
// void function and leaves only this helper: the calling slot goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TextBufferTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and data row, so none starts without a usable
    // folder.
    void init() { QVERIFY(m_dir.isValid()); }

    void savesUnchangedTextByteIdentical_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << QByteArray("<a>\xC3\xA9t\xC3\xA9</a>\n");
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF<a>\xE2\x82\xAC</a>\n");
        // The length is given because the text holds NUL bytes, at which a plain C string would
        // end: 2 bytes of mark plus 6 characters of 2 bytes make 14.
        QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE<\0a\0>\0\xE9\0\r\0\n\0", 14);
        QTest::newRow("latin-1") << QByteArray("<a>caf\xE9</a>\n");
        QTest::newRow("crlf") << QByteArray("<a>\r\n  <b/>\r\n</a>\r\n");
        QTest::newRow("lf") << QByteArray("<a>\n  <b/>\n</a>");
        QTest::newRow("cr") << QByteArray("<a>\r<b/>\r</a>\r");
        // With three styles in one file, writing any single style would change bytes, so each line
        // has to keep its own end.
        QTest::newRow("mixed") << QByteArray("<a>\r\n<b/>\n<c/>\r</a>\r\n");
        QTest::newRow("nul byte") << QByteArray("a\0b\n", 4);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("declared latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>");
        // The declaration is false here: E9 followed by '<' is not valid UTF-8. The byte still has
        // to come back as E9, not as C3 A9 or a replacement character.
        QTest::newRow("declared utf-8, latin-1 bytes")
            << QByteArray("<?xml version='1.0' encoding='UTF-8'?><a>\xE9</a>");
    }

    void savesUnchangedTextByteIdentical()
    {
        QFETCH(QByteArray, bytes);
        const QString source = m_dir.filePath(QStringLiteral("in.txt"));
        const QString target = m_dir.filePath(QStringLiteral("out.txt"));
        writeFile(source, bytes);
        TextBuffer buffer;
        QVERIFY(buffer.loadFromFile(source));
        // Loading must leave neither a modified state nor an undo step that would take the user
        // back to an empty text.
        QVERIFY(!buffer.isModified());
        QVERIFY(!buffer.canUndo());
        QVERIFY(buffer.saveToFile(target));
        QCOMPARE(readFile(target), bytes);
    }

    // Each row gives the bytes on disk, the whole text put in their place, and the bytes expected
    // after the save.
    void aChangedDeclarationChangesTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>";
        QTest::newRow("latin-1 to utf-8")
            << latin1 << QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><a>\u00e9</a>")
            << QByteArray("<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>");
        // The text starts as plain ASCII, and the declaration uses the alias latin1. The é must
        // come out as the single byte E9.
        QTest::newRow("utf-8 to latin-1")
            << QByteArray("<a/>") << QStringLiteral("<?xml version='1.0' encoding='latin1'?>\u00e9")
            << QByteArray("<?xml version='1.0' encoding='latin1'?>\xE9");
        // A byte order mark is written although the original had none: 2 bytes of mark plus 39
        // characters of 2 bytes make 80. Digits after a NUL are written as \0001 or \0006, since
        // an octal escape takes up to three digits and \01 would be one character.
        QTest::newRow("to utf-16") << QByteArray("<a/>") << QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>")
                                   << QByteArray(
                                          "\xFF\xFE<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0'\0001\0.\0000\0'\0 "
                                          "\0e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0U\0T\0F\0-\0001\0006\0'\0?\0>\0",
                                          80);
        // A name that matches no encoding leaves the loaded one in force, so é stays E9; a fall
        // back to UTF-8 would give C3 A9.
        QTest::newRow("unknown name keeps the encoding")
            << latin1 << QStringLiteral("<?xml version='1.0' encoding='no-such'?>\u00e9")
            << QByteArray("<?xml version='1.0' encoding='no-such'?>\xE9");
    }

    void aChangedDeclarationChangesTheEncoding()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, edited);
        QFETCH(QByteArray, saved);
        const QString path = m_dir.filePath(QStringLiteral("declared.xml"));
        writeFile(path, original);
        TextBuffer buffer;
        QVERIFY(buffer.loadFromFile(path));
        // Replaces the whole text as one selection, so the old declaration is gone and only the
        // edited one can decide the bytes.
        buffer.worker().selectAll();
        buffer.worker().replaceSelectedText(edited);
        QVERIFY(buffer.saveToFile(path));
        QCOMPARE(readFile(path), saved);
    }

    // The file has CR LF ends and a Latin-1 byte, and both the new line and the new character have
    // to follow suit.
    void editedLatin1FileKeepsItsEncodingAndLineEnds()
    {
        const QString path = m_dir.filePath(QStringLiteral("latin.dtd"));
        writeFile(path, "<!-- caf\xE9 -->\r\n<!ELEMENT a EMPTY>\r\n");
        TextBuffer buffer;
        QVERIFY(buffer.loadFromFile(path));
        SyntaxView view;
        view.attachBuffer(&buffer);
        view.setCursorPosition(1, 0);
        QTest::keyClick(&view, Qt::Key_Return);
        // The character is sent as the event's text with no key code, as ü has no plain ASCII key.
        // In the file it becomes the single byte FC.
        QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QStringLiteral("\u00fc"), Qt::NoModifier);
        QVERIFY(buffer.isModified());
        QVERIFY(buffer.saveToFile(path));
        QCOMPARE(readFile(path), QByteArray("<!-- caf\xE9 -->\r\n\r\n\xFC<!ELEMENT a EMPTY>\r\n"));
        QVERIFY(!buffer.isModified());
    }

    // A text loaded in pieces (more than the size expected) and edited in the middle, where the
    // buffer keeps its gap, is written whole from the buffer's own storage.
    void editedUtf8TextIsSavedWhole()
    {
        TextBuffer buffer;
        QSignalSpy edits(&buffer, &TextBuffer::edited);
        buffer.load(
            [](const TextBuffer::Sink &sink) {
                sink("<a>\xC3\xA9\n");
                // The pieces come to 6 and 5 bytes against an expected size of 2, so the storage
                // has to grow while loading.
                sink("</a>\n");
            },
            2);
        QCOMPARE(buffer.utf8(), QByteArray("<a>\xC3\xA9\n</a>\n"));
        QVERIFY(!buffer.isModified());
        QVERIFY(!buffer.canUndo());
        QCOMPARE(edits.count(), 0);
        SyntaxView view;
        view.attachBuffer(&buffer);
        view.setCursorPosition(1, 0);
        QTest::keyClicks(&view, QStringLiteral("x"));
        const QString path = m_dir.filePath(QStringLiteral("edited.xml"));
        QVERIFY(buffer.saveToFile(path, Eol::Lf));
        QCOMPARE(readFile(path), QByteArray("<a>\xC3\xA9\nx</a>\n"));
        QVERIFY(!buffer.isModified());
    }

    // Written on a thread of its own: every piece arrives in order, also more pieces than the
    // buffers going round and one piece larger than a buffer; a load is no edit.
    void concurrentLoadTakesEveryPieceInOrder()
    {
        // Filled by the writer and read only after loadConcurrently() has returned; the reference
        // is good only because the call does not return before the writer is done.
        QByteArray expected;
        TextBuffer buffer;
        QSignalSpy edits(&buffer, &TextBuffer::edited);
        buffer.loadConcurrently([&expected](const TextBuffer::Sink &sink) {
            for (int i = 0; i < 200; ++i) {
                const QByteArray line = QByteArray::number(i) + '\n';
                expected += line;
                sink(line);
            }
            // One and a half times PieceBytes, so this single piece cannot fit one buffer and has
            // to be split.
            const QByteArray big(3 * PieceQueue::PieceBytes / 2, 'x');
            expected += big;
            sink(big);
        });
        QCOMPARE(buffer.utf8(), expected);
        QCOMPARE(buffer.lineCount(), 201);
        QVERIFY(!buffer.isModified());
        QVERIFY(!buffer.canUndo());
        QCOMPARE(edits.count(), 0);
    }

    // A writer that fails: its failure reaches the caller, and the buffer takes edits again.
    void concurrentLoadPassesOnTheWritersFailure()
    {
        TextBuffer buffer;
        // The writer has already delivered a piece when it throws, so the failure comes in the
        // middle of a load. The exception must surface from loadConcurrently() with its own type.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, buffer.loadConcurrently([](const TextBuffer::Sink &sink) {
            sink("<a>");
            throw std::runtime_error("no more");
        }));
        SyntaxView view;
        view.attachBuffer(&buffer);
        // Typing shows that the buffer is no longer in its loading state: the key is taken, counts
        // as a modification and can be undone.
        QTest::keyClicks(&view, QStringLiteral("x"));
        QVERIFY(buffer.isModified());
        QVERIFY(buffer.canUndo());
    }

    void failedSaveKeepsFileAndModifiedState()
    {
        const QString path = m_dir.filePath(QStringLiteral("latin.txt"));
        writeFile(path, "caf\xE9");
        TextBuffer buffer;
        QVERIFY(buffer.loadFromFile(path));
        // The lone E9 made the file load as Latin-1, so the euro sign gives a text that the
        // encoding cannot hold.
        buffer.worker().insertAt(QStringLiteral("\u20ac"), 0, 0); // not in Latin-1
        QString error;
        QVERIFY(!buffer.saveToFile(path, std::nullopt, true, &error));
        QVERIFY(error.contains(QLatin1String("ISO-8859-1")));
        QVERIFY(buffer.isModified());
        // The refusal must come before the file is touched: a save that truncated first would lose
        // the old text.
        QCOMPARE(readFile(path), QByteArray("caf\xE9"));

        // Fails for another reason, as the target folder does not exist; the buffer must stay
        // modified here too.
        QVERIFY(!buffer.saveToFile(m_dir.filePath(QStringLiteral("missing/folder/x.txt")), std::nullopt, true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(buffer.isModified());
    }

    // The folder refuses the temporary file of an atomic save: a writable file is written in
    // place, a read-only one is still refused and stays as it was.
    void aFolderWithoutWritePermissionStillSavesItsWritableFiles()
    {
        const QString folder = m_dir.filePath(QStringLiteral("closed"));
        QVERIFY(QDir().mkpath(folder));
        // Others may pass through the test's folder to reach this one.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ExeOther));
        const QString writable = folder + QStringLiteral("/open.dtd");
        const QString readOnly = folder + QStringLiteral("/locked.dtd");
        writeFile(writable, "old");
        writeFile(readOnly, "old");
        using Access = FilePermissionsApply;
        // Permissions are set only after both files are written, and the folder comes last:
        // without its write permission no further file could be created in it.
        QVERIFY(Access::grantToEveryone(writable, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(Access::grantToEveryone(readOnly, QFileDevice::ReadOwner));
        QVERIFY(Access::grantToEveryone(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        TextBuffer buffer;
        buffer.setText(QStringLiteral("new"));
        QString error;
        {
            // Both objects live just for the two saves; the checks and the clean-up below run
            // after they are gone.
            OpenDataFolder data;
            FilePermissionsApply asAUser;
            QVERIFY2(buffer.saveToFile(writable, std::nullopt, true, &error), qPrintable(error));
            QVERIFY(!buffer.saveToFile(readOnly, std::nullopt, true, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(writable), QByteArray("new"));
        QCOMPARE(readFile(readOnly), QByteArray("old"));
        // Entries of a folder can be deleted only with write permission on it, so this is needed
        // for the temporary folder to be removed.
        QVERIFY(
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void saveCanConvertLineEnds()
    {
        TextBuffer buffer;
        // The CR LF that is already there must not be doubled, and the last line, which has no
        // end, must not gain one.
        buffer.setText(QStringLiteral("a\r\nb\nc"));
        const QString path = m_dir.filePath(QStringLiteral("eol.txt"));
        QVERIFY(buffer.saveToFile(path, Eol::CrLf));
        QCOMPARE(readFile(path), QByteArray("a\r\nb\r\nc"));
    }

    // The base class has to call the virtual setModified() for each edit, not just when the state
    // flips; an owning document relies on being told every time.
    void everyEditReachesTheModifiedState()
    {
        RecordingBuffer buffer;
        buffer.setText(QStringLiteral("x"));
        QVERIFY(!buffer.isModified());
        SyntaxView view;
        view.attachBuffer(&buffer);
        buffer.calls.clear();

        QTest::keyClicks(&view, QStringLiteral("abc"));
        // Three keys give three calls, although the buffer was already modified after the first.
        QCOMPARE(buffer.calls, (QList<bool>{true, true, true}));
        QVERIFY(buffer.isModified());

        buffer.calls.clear();
        // Loops until nothing is left, as typed characters may be joined into one undo step. The
        // last call must report false, since the text is back where it started.
        while (buffer.canUndo())
            buffer.undo();
        QVERIFY(!buffer.isModified());
        QCOMPARE(buffer.calls.last(), false);

        buffer.calls.clear();
        QTest::keyClicks(&view, QStringLiteral("d"));
        QCOMPARE(buffer.calls, QList<bool>{true});

        QVERIFY(buffer.saveToFile(m_dir.filePath(QStringLiteral("saved.txt"))));
        QVERIFY(!buffer.isModified());
        // Drops what the save itself reported, so that only the two keys are counted.
        buffer.calls.clear();
        QTest::keyClicks(&view, QStringLiteral("ef"));
        QCOMPARE(buffer.calls, (QList<bool>{true, true}));
        QVERIFY(buffer.isModified());
    }

    void programmaticTextIsNoEdit()
    {
        RecordingBuffer buffer;
        QSignalSpy edits(&buffer, &TextBuffer::edited);
        buffer.setText(QStringLiteral("generated\ntext"));
        QVERIFY(!buffer.isModified());
        QVERIFY(!buffer.canUndo());
        QCOMPARE(edits.count(), 0);
        // A call with false is allowed, as resetting the state is harmless; a single true would
        // mark a generated text as changed.
        QVERIFY(!buffer.calls.contains(true));
    }

    void insertedLinesCarryTheChangedMark()
    {
        TextBuffer buffer;
        buffer.setText(QStringLiteral("one\ntwo\nthree\n"));
        const quint32 otherFlag = 1u << 3;
        buffer.setLineFlag(2, otherFlag, true);
        buffer.worker().insertAt(QStringLiteral("new\nlines "), 1, 0);
        QCOMPARE(buffer.lineFlags(0), 0u);
        QCOMPARE(buffer.lineFlags(1), kChangedLineFlag);
        QCOMPARE(buffer.lineFlags(2), kChangedLineFlag);
        QCOMPARE(buffer.lineFlags(3), otherFlag);
        // Clearing one flag must leave the text of the line alone, which the last check confirms.
        buffer.setLineFlag(2, kChangedLineFlag, false);
        QCOMPARE(buffer.lineFlags(2), 0u);
        QCOMPARE(buffer.lineText(2), QStringLiteral("lines two"));
    }

    void marksNeedTheOption()
    {
        EditorKit &kit = EditorKit::instance();
        const quint32 saved = kit.options();
        kit.setOptions(saved & ~EditorKit::OptionMarkChangedLines);
        TextBuffer buffer;
        buffer.setText(QStringLiteral("one\n"));
        buffer.worker().insertAt(QStringLiteral("x"), 0, 0);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the option off for the slots that follow.
        kit.setOptions(saved);
        QCOMPARE(buffer.lineFlags(0), 0u);
    }

    // Text lives in the buffer, not in the view: a key sent to the first view shows in the second
    // without any refresh.
    void viewsShareTheBuffer()
    {
        TextBuffer buffer;
        buffer.setText(QStringLiteral("shared"));
        SyntaxView first, second;
        first.attachBuffer(&buffer);
        second.attachBuffer(&buffer);
        QTest::keyClicks(&first, QStringLiteral(">"));
        QCOMPARE(second.text(), QStringLiteral(">shared"));
        QCOMPARE(buffer.text(), QStringLiteral(">shared"));
        QVERIFY(buffer.isModified());
    }

private:
    // One folder for all slots, removed with the test object. Slots therefore use file names of
    // their own or overwrite what they find.
    QTemporaryDir m_dir;
};

LEXARA_TEST(TextBufferTest);

#include "tst_textbuffer.moc"
