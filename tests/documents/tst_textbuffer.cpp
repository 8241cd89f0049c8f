/*
 * Checks that edits in a tab's text buffer reach the owning document's modified flag and title,
 * and when changed-line marks go away. A small document owns two buffers; they report to it
 * through OnTextBufferModified, and it combines their state with its own flag before telling the
 * base class. The tests type through the buffer's Scintilla worker or an attached view, then undo
 * or clear one part and read the title, the flag and the line flags. The kit's option word is
 * shared by all buffers, so a test that changes it holds a KitOptions for its whole length.
 */
#include "documents/CLexaraTextBuffer.h"
#include "documents/TextBufferOwner.h"

#include "editor/kit/EditorKit.h"
#include "editor/view/SyntaxView.h"

#include "platform/framework/Document.h"
#include "tests/support/TestMain.h"

#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

// An owner in the manner of the XML document: its own content plus two tab texts.
class TabTextsDocument : public fw::Document, public TextBufferOwner
{
public:
    CLexaraTextBuffer dtd{*this};
    CLexaraTextBuffer schema{*this};
    int notices = 0;
    bool contentChanged = false;

    TabTextsDocument() { setTitle(QStringLiteral("doc.xml")); }

    void setModifiedFlag(bool modified) override
    {
        // The document's own flag is kept apart from the combined one, so clearing it here leaves
        // a changed buffer counted.
        m_ownModified = modified;
        fw::Document::setModifiedFlag(isAnyPartModified(m_ownModified));
    }

    void OnTextBufferModified(CLexaraTextBuffer &, bool modified) override
    {
        ++notices;
        // This stays true once set: the notice with false that an undo sends does not reset it.
        contentChanged = contentChanged || modified;
        // The combined state is worked out afresh instead of taken from the argument, so a false
        // from one buffer cannot hide a change in the other.
        fw::Document::setModifiedFlag(isAnyPartModified(m_ownModified));
    }

    bool onOpenDocument(const QString &) override { return true; }
    bool onSaveDocument(const QString &) override { return true; }

private:
    bool m_ownModified = false;
};

// Inserts at the caret and leaves the caret behind the new text, so calls in a row append to each
// other. The length is in bytes.
void type(tc::TextBuffer &buffer, const char *text)
{
    buffer.worker().SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(qstrlen(text)), text);
}

void undoAll(tc::TextBuffer &buffer)
{
    while (buffer.canUndo())
        buffer.undo();
}

bool anyLineHas(const tc::TextBuffer &buffer, quint32 flag = tc::kChangedLineFlag)
{
    for (int line = 0; line < buffer.lineCount(); ++line)
        if (buffer.lineFlags(line) & flag)
            return true;
    return false;
}

// Sets the kit's option word for one test.
struct KitOptions
{
    // Member initialisers run before the constructor's body, so this holds the earlier word. The
    // destructor puts it back even when a failed check leaves the test early.
    quint32 saved = tc::EditorKit::instance().options();
    explicit KitOptions(quint32 options) { tc::EditorKit::instance().setOptions(options); }
    ~KitOptions() { tc::EditorKit::instance().setOptions(saved); }
};

} // namespace

class TestTextBuffer : public QObject
{
    Q_OBJECT

private slots:
    // Typing in a tab's view: every key, not only the first, reaches the document.
    void typingMarksTheDocument()
    {
        TabTextsDocument document;
        // Declared after the document, so the view is destroyed first, while the buffer it shows
        // still exists.
        tc::SyntaxView view;
        view.attachBuffer(&document.dtd);
        QTest::keyClicks(&view, QStringLiteral("abc"));
        QCOMPARE(document.notices, 3);
        QVERIFY(document.contentChanged);
        QCOMPARE(document.title(), QStringLiteral("doc.xml *"));
        undoAll(document.dtd);
        QCOMPARE(document.title(), QStringLiteral("doc.xml"));
        QVERIFY(!document.isModified());
    }

    // Saving or undoing one part never clears another part's change.
    void modifiedIsTheOrOfTheParts_data()
    {
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<bool>("modified");
        QTest::newRow("content kept when the DTD text is saved") << QStringList{"own", "dtd"} << "save dtd" << true;
        QTest::newRow("schema kept when the DTD text is undone") << QStringList{"dtd", "schema"} << "undo dtd" << true;
        QTest::newRow("schema kept when the content is saved") << QStringList{"own", "schema"} << "save own" << true;
        QTest::newRow("DTD text alone, undone") << QStringList{"dtd"} << "undo dtd" << false;
        QTest::newRow("DTD text alone, saved") << QStringList{"dtd"} << "save dtd" << false;
    }

    void modifiedIsTheOrOfTheParts()
    {
        QFETCH(QStringList, edited);
        QFETCH(QString, cleared);
        TabTextsDocument document;
        if (edited.contains("own"))
            document.setModifiedFlag(true);
        if (edited.contains("dtd"))
            type(document.dtd, "<!ELEMENT a ANY>");
        if (edited.contains("schema"))
            type(document.schema, "<xsd:schema/>");
        QVERIFY(document.isModified());

        // One part is cleared and the others are left alone. With "own" and "dtd" edited, "save
        // dtd" leaves the own flag set, so the document must still be modified.
        if (cleared == "save dtd")
            document.dtd.setModified(false);
        else if (cleared == "undo dtd")
            undoAll(document.dtd);
        else
            document.setModifiedFlag(false);
        QTEST(document.isModified(), "modified");
        QCOMPARE(document.title().endsWith(fw::Document::ModifiedMarker), document.isModified());
    }

    void changedLineMarks_data()
    {
        QTest::addColumn<quint32>("options");
        QTest::addColumn<bool>("markedAfterUndo");
        QTest::newRow("both bits") << quint32(0x08 | 0x20) << false;
        QTest::newRow("marks only") << quint32(0x08) << true;
        QTest::newRow("only-while-undoable only") << quint32(0x20) << true;
        QTest::newRow("neither") << quint32(0) << true;
    }

    // Marks go once nothing is left to undo, and only when both bits are set; a line's other
    // flags always stay.
    void changedLineMarks()
    {
        QFETCH(quint32, options);
        const KitOptions kit(options);
        TabTextsDocument document;
        CLexaraTextBuffer &text = document.dtd;
        text.setText(QStringLiteral("one\ntwo\n"));
        constexpr quint32 otherFlag = 0x1;
        text.setLineFlag(0, otherFlag, true);
        // This mark is set by hand, not by typing, so its going shows that the buffer cleared
        // marks and not merely that typed lines were removed.
        text.setLineFlag(1, tc::kChangedLineFlag, true);

        type(text, "x\ny\n");
        type(text, "z");
        undoAll(text);
        QTEST(anyLineHas(text), "markedAfterUndo");
        QVERIFY(anyLineHas(text, otherFlag));
    }

    // With both bits, marks stay while there is something left to undo.
    void marksStayWhileUndoable()
    {
        const KitOptions kit(0x08 | 0x20);
        TabTextsDocument document;
        type(document.schema, "a\n");
        document.schema.worker().SendScintilla(Sci::SCI_GOTOPOS, 0UL); // two separate undo steps
        type(document.schema, "b\n");
        // Takes back "b\n" alone; the step for "a\n" is left, so the marks must survive.
        document.schema.undo();
        QVERIFY(document.schema.canUndo());
        QVERIFY(anyLineHas(document.schema));
    }
};

LEXARA_TEST(TestTextBuffer);

#include "tst_textbuffer.moc"
