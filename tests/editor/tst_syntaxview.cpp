
/*
 * Checks what a SyntaxView shows: the style of single characters, styling done while idle, view
 * settings, folding, printing and spelling marks. The colouring tests give the view a text and a
 * syntax, usually through UpdateSyntaxInfo and a file name, have Scintilla colour it and read the
 * styles back through SendScintilla. Scintilla's positions are byte offsets into the UTF-8 text,
 * not character counts, so words are looked up in the UTF-8 form. Settings and the printer setup
 * live in the shared EditorKit, so the tests that change them there put them back.
 */
#include "editor/buffer/TextBuffer.h"
#include "editor/syntax/LexerFactory.h"
#include "editor/view/SpellChecker.h"
#include "editor/view/SyntaxView.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerxml.h>

using namespace tc;

namespace {

using Sci = QsciScintillaBase;

// Scintilla styles text as it is needed, so a style read straight after an edit could be out of
// date. Colouring from 0 to -1, the end of the text, brings all of it up to date first.
int styleAt(SyntaxView &view, long position)
{
    view.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    return static_cast<int>(view.SendScintilla(Sci::SCI_GETSTYLEAT, position));
}

// A parser in the manner of the DTD views: the word KEY is a keyword, "<!--" opens a
// comment that may run over several lines, "-->" closes it.
class CommentParser : public LineParser
{
public:
    // One bit of the state that passes from line to line. It is set and cleared on its own, so
    // other bits would go through unchanged.
    static constexpr int InComment = 4;
    // Returns the state in which the next line starts. Each block holds a byte position and the
    // colour that applies from there to the next block: "x KEY y" gives Normal at 0, Keyword at 2
    // and Normal at 5. Blocks may be null when only the state is wanted.
    int ParseLine(int state, QByteArrayView line, QList<ColourBlock> *blocks) const override
    {
        const auto add = [blocks](qsizetype position, int colour) {
            if (blocks)
                blocks->append({static_cast<int>(position), colour});
        };
        // The first block takes its colour from the state carried in. An empty line inside a
        // comment skips the loop, so this alone marks it as comment.
        add(0, (state & InComment) ? Colour::Comment : Colour::Normal);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QByteArrayView rest = line.sliced(i);
            if (!(state & InComment) && rest.startsWith("<!--")) {
                add(i, Colour::Comment);
                state |= InComment;
            } else if ((state & InComment) && rest.startsWith("-->")) {
                // The closing "-->" still belongs to the comment, so normal text begins three
                // bytes further on.
                add(i + 3, Colour::Normal);
                state &= ~InComment;
            } else if (!(state & InComment) && rest.startsWith("KEY")) {
                add(i, Colour::Keyword);
                add(i + 3, Colour::Normal);
            }
        }
        return state;
    }
};

class OwnColouringView : public SyntaxView
{
protected:
    // A parser returned here takes the place of the colouring that the chosen syntax would bring.
    std::shared_ptr<const LineParser> lineParser() const override { return std::make_shared<CommentParser>(); }
};

} // namespace

class SyntaxViewTest : public QObject
{
    Q_OBJECT
private slots:
    void coloursXml()
    {
        SyntaxView view;
        view.setText(QStringLiteral("<a href=\"x\">text<!-- c --></a>"));
        view.UpdateSyntaxInfo(QStringLiteral("doc.xml"), -1);
        // Byte 1 is the "a" of the tag, 3 the "h" of href, 9 the "x" between the quotes, 13 the
        // "e" of text and 18 a dash of the comment's opening.
        QCOMPARE(styleAt(view, 1), int(QsciLexerXML::Tag));
        QCOMPARE(styleAt(view, 3), int(QsciLexerXML::Attribute));
        QCOMPARE(styleAt(view, 9), int(QsciLexerXML::HTMLDoubleQuotedString));
        QCOMPARE(styleAt(view, 13), int(QsciLexerXML::Default));
        QCOMPARE(styleAt(view, 18), int(QsciLexerXML::HTMLComment));
    }

    // A text longer than one turn of styling is styled to its end while the program is idle,
    // shown or not, so that a jump to its end finds it styled.
    void stylesAheadWhileIdle()
    {
        // Declared before the view, which it has to outlive.
        TextBuffer buffer;
        const QByteArray line = "<a x=\"1\">text</a>\n";
        buffer.load([&](const TextBuffer::Sink &sink) {
            // 80000 lines of 18 bytes make 1,440,000 bytes, more than is styled in one turn.
            for (int i = 0; i < 80000; ++i)
                sink(line);
        });
        SyntaxView view;
        view.attachBuffer(&buffer);
        view.UpdateSyntaxInfo(QStringLiteral("doc.xml"), -1);
        const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
        // No event loop has run since the syntax was chosen, so idle styling cannot have reached
        // the end yet. The QTRY below keeps processing events until it has, for at most 30
        // seconds.
        QCOMPARE_LT(view.SendScintilla(Sci::SCI_GETENDSTYLED), length);
        QTRY_COMPARE_WITH_TIMEOUT(view.SendScintilla(Sci::SCI_GETENDSTYLED), length, 30000);
        // Reads the style directly, because styleAt would force the colouring and prove nothing.
        // Going back 18 bytes from the end reaches the "<" of the last line, and one more byte its
        // "a".
        QCOMPARE(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(length - line.size() + 1)),
                 long(QsciLexerXML::Tag));
    }

    // Our markup scanner in the component's XML and HTML styles, with what runs over lines.
    void coloursMarkup_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("at"); // the style of the first character of this
        QTest::addColumn<int>("style");
        const auto row = [](const char *name, const char *file, const char *text, const char *at, int style) {
            QTest::newRow(name) << file << text << at << style;
        };
        using X = QsciLexerXML;
        row("comment over lines", "a.xml", "<!-- a\nin -->out", "in", X::HTMLComment);
        row("after a comment", "a.xml", "<!-- a\nin -->out", "out", X::Default);
        row("CDATA", "a.xml", "<![CDATA[<a>]]>t", "<a>", X::CDATA);
        row("after CDATA", "a.xml", "<![CDATA[<a>]]>t", "t", X::Default);
        row("declaration", "a.xml", "<?xml version='1.0'?><a/>", "version", X::XMLStart);
        row("declaration end", "a.xml", "<?xml version='1.0'?><a/>", "?>", X::XMLEnd);
        row("empty element end", "a.xml", "<?xml version='1.0'?><a/>", "/>", X::XMLTagEnd);
        row("entity reference", "a.xml", "<a>x &amp; y</a>", "&amp;", X::Entity);
        row("after a reference", "a.xml", "<a>x &amp; y</a>", " y", X::Default);
        row("value over lines", "a.xml", "<a b='1\n2' c=\"3\">t", "2'", X::HTMLSingleQuotedString);
        row("attribute after it", "a.xml", "<a b='1\n2' c=\"3\">t", "c=", X::Attribute);
        row("text after the tag", "a.xml", "<a b='1\n2' c=\"3\">t", "t", X::Default);
        row("subset declaration", "a.xml", "<!DOCTYPE a [\n<!ENTITY x 'y'>\n]>\n<a/>", "ENTITY", X::SGMLCommand);
        row("subset literal", "a.xml", "<!DOCTYPE a [\n<!ENTITY x 'y'>\n]>\n<a/>", "'y'", X::SGMLSingleQuotedString);
        row("after the DOCTYPE", "a.xml", "<!DOCTYPE a [\n<!ENTITY x 'y'>\n]>\n<a/>", "<a/>", X::Tag);
        // This reference has no semicolon, so the markup that follows has to end it. The next row
        // checks that the comment is still recognised.
        row("reference before markup", "a.xml", "a&b<!-- c -->", "&b", X::Entity);
        row("markup after a reference", "a.xml", "a&b<!-- c -->", "<!--", X::HTMLComment);
        // The "<" before this "b" is a comparison inside the script and must not open a tag.
        row("script is script", "a.html", "<script>if (a<b) f();</script><p>", "b)", QsciLexerHTML::JavaScriptDefault);
        row("after the script", "a.html", "<script>if (a<b) f();</script><p>", "<p>", X::Tag);
        row("unquoted value", "a.html", "<td width=10>", "10", X::HTMLValue);
    }

    void coloursMarkup()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, at);
        QFETCH(int, style);
        SyntaxView view;
        view.setText(text);
        view.UpdateSyntaxInfo(file, -1);
        // The first occurrence counts, and case matters: in "<![CDATA[<a>]]>t" the search for "t"
        // passes over the capital T and finds byte 15.
        const long position = text.toUtf8().indexOf(at.toUtf8());
        QVERIFY(position >= 0);
        QCOMPARE(styleAt(view, position), style);
    }

    // Whatever the bytes, the colouring styles the text to its end, in one piece or in many.
    void coloursAnyBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QFile reduced(QStringLiteral(LEXARA_TEST_DATA "/colouring/reduced-random-bytes.xml"));
        QVERIFY(reduced.open(QIODevice::ReadOnly));
        // The row with NULs states its length, 16 bytes, because a plain C string would end at the
        // first one. The long line repeats 9 bytes 10000 times, 90,000 bytes without a line end.
        const QByteArray hostile[][2] = {
            {"reduced random bytes", reduced.readAll()},
            {"reference before a declaration", "a&<!DOCTYPE a>"},
            {"reference before a comment", "<p>Q&A<!-- note --></p>"},
            {"NUL and invalid UTF-8", QByteArray("<a\0b='\xff\xfe'>\x80&\0<!\xc3", 16)},
            {"lone carriage returns", "<a\r<!--\r-->\r&x\r<!\r<?x\r?>\r"},
            {"unclosed everything", "<a b='<!-- <![CDATA[ <?x <!DOCTYPE ["},
            {"long line", QByteArray("<a&<!x '\"").repeated(10000)},
        };
        // Each text runs once as XML and once as HTML, which makes fourteen rows.
        for (const char *file : {"doc.xml", "doc.html"})
            for (const auto &[name, bytes] : hostile)
                QTest::addRow("%s, %s", file, name.constData()) << file << bytes;
    }

    void coloursAnyBytes()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        SyntaxView view;
        // Appending by length passes the bytes on as they are, NULs and invalid UTF-8 included. A
        // QString on the way would convert them.
        view.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
        view.UpdateSyntaxInfo(file, -1);
        const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
        // An eighth of the text, but at least 7 bytes, so that pieces can end in the middle of a
        // tag or comment and the colouring has to resume there.
        const long piece = std::max(length / 8, 7L);
        // The bound lets the last step run past the end, where std::min cuts it back. A text of 16
        // bytes is styled up to 7, 14 and then 16.
        for (long end = piece; end < length + piece; end += piece)
            view.SendScintilla(Sci::SCI_COLOURISE, view.SendScintilla(Sci::SCI_GETENDSTYLED), std::min(end, length));
        QCOMPARE(view.SendScintilla(Sci::SCI_GETENDSTYLED), length);
        // The same text once more in a single piece, over styles that are already there.
        view.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
        QCOMPARE(view.SendScintilla(Sci::SCI_GETENDSTYLED), length);
    }

    void coloursCss()
    {
        SyntaxView view;
        // The CSS entry of the syntax list carries index 9, which has no lexer, so the CSS lexer
        // is made directly by its own index, 10.
        const auto lexer = createLexer(10, KeywordList());
        view.setLexer(lexer.get());
        view.setText(QStringLiteral("p { color: red; }"));
        QCOMPARE(styleAt(view, 0), int(QsciLexerCSS::Tag));
        QCOMPARE(styleAt(view, 4), int(QsciLexerCSS::CSS1Property));
        QCOMPARE(styleAt(view, 11), int(QsciLexerCSS::Value));
        // setLexer does not take ownership, and the lexer, declared after the view, is destroyed
        // before it. The view has to let go of it first.
        view.setLexer(nullptr);
    }

    void coloursBasicKeywordsInAnyCase()
    {
        SyntaxView view;
        view.setText(QStringLiteral("DIM total as Integer"));
        view.UpdateSyntaxInfo(QStringLiteral("m.bas"), -1);
        // Bytes 0, 10 and 13 begin "DIM", "as" and "Integer", keywords in upper, lower and mixed
        // case. Byte 4 begins "total", an ordinary name.
        QCOMPARE(styleAt(view, 0), Colour::Keyword);
        QCOMPARE(styleAt(view, 4), Colour::Normal);
        QCOMPARE(styleAt(view, 10), Colour::Keyword);
        QCOMPARE(styleAt(view, 13), Colour::Keyword);
    }

    void ownLineColouringWinsAndCarriesState()
    {
        OwnColouringView view;
        view.setText(QStringLiteral("x KEY y\nplain\n\nend\nKEY"));
        // The dtd entry has no lexer of its own, so the colours checked below can come only from
        // the view's parser.
        view.UpdateSyntaxInfo(QStringLiteral("a.dtd"), -1);
        QCOMPARE(styleAt(view, 0), Colour::Normal);
        QCOMPARE(styleAt(view, 2), Colour::Keyword);
        QCOMPARE(styleAt(view, 5), Colour::Normal);
        QCOMPARE(view.lexer()->color(Colour::Keyword), QColor(0, 0, 255)); // from dtd.csf

        // A comment opened above restyles the lines below it, empty ones included.
        const auto lastLine = [&view] { return view.SendScintilla(Sci::SCI_POSITIONFROMLINE, 4L); };
        // The line "KEY" keeps its number, 4, while each insertion moves its position, so lastLine
        // asks for it anew. On the first line, byte 6 is now the "K", which is comment and no
        // longer a keyword.
        view.insertAt(QStringLiteral("<!--"), 0, 0);
        QCOMPARE(styleAt(view, 6), Colour::Comment);
        QCOMPARE(styleAt(view, lastLine()), Colour::Comment);
        QCOMPARE(view.SendScintilla(Sci::SCI_GETLINESTATE, 2L), long(CommentParser::InComment));
        view.insertAt(QStringLiteral("-->"), 3, 0);
        QCOMPARE(styleAt(view, lastLine()), Colour::Keyword);
    }

    void viewSettingsReachEveryView()
    {
        EditorKit &kit = EditorKit::instance();
        // A copy, since the kit's settings are replaced below and have to be restored at the end.
        const ViewSettings saved = kit.viewSettings();
        SyntaxView first, second;
        second.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
        ViewSettings settings = saved;
        settings.tabSize = 7;
        settings.lineNumbers = true;
        settings.whiteSpace = true;
        settings.font = QFont(QStringLiteral("Monospace"), 15);
        settings.colours["XML"][QsciLexerXML::Tag] = Qt::darkRed;
        // Colours are kept by language and style number. This one uses a number of the XML lexer
        // under "CSS", to show that it does not reach an XML view.
        settings.colours["CSS"][QsciLexerXML::Attribute] = Qt::darkGreen;
        kit.setViewSettings(settings);
        // The view passed here is left out of the update, so first keeps the old tab width while
        // second takes the new one.
        kit.updateAllViews(&first);
        QCOMPARE(first.tabWidth(), saved.tabSize);
        QCOMPARE(second.tabWidth(), 7);
        QVERIFY(second.marginWidth(0) > 0);
        QCOMPARE(second.whitespaceVisibility(), QsciScintilla::WsVisible);
        QCOMPARE(second.lexer()->font(QsciLexerXML::Tag).pointSize(), 15);
        QCOMPARE(second.lexer()->color(QsciLexerXML::Tag), QColor(Qt::darkRed));
        QVERIFY(second.lexer()->color(QsciLexerXML::Attribute) != QColor(Qt::darkGreen));
        kit.setViewSettings(saved);
        kit.updateAllViews();
        // This counts on the saved settings having line numbers off.
        QCOMPARE(second.marginWidth(0), 0);
    }

    // A font sized in pixels shows at that height: QScintilla takes sizes in points only.
    void fontSizedInPixels()
    {
        EditorKit &kit = EditorKit::instance();
        SyntaxView view;
        view.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
        for (int pixels : {10, 24}) {
            ViewSettings settings = kit.viewSettings();
            settings.font = QFont(QStringLiteral("Monospace"));
            settings.font.setPixelSize(pixels);
            // Applied to this view alone, so the kit's own settings need no restoring.
            view.applySettings(settings);
            const long lineHeight = view.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
            // One pixel either way is allowed for rounding when the pixel size becomes points.
            QVERIFY2(qAbs(lineHeight - QFontMetrics(settings.font).height()) <= 1,
                     qPrintable(QString::number(lineHeight)));
        }
    }

    void goesToLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("cursorLine");
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("middle") << 3 << 2;
        QTest::newRow("beyond the end") << 99 << 4;
        QTest::newRow("zero") << 0 << 0;
    }

    void goesToLine()
    {
        SyntaxView view;
        view.setText(QStringLiteral("a\nb\nc\nd\ne"));
        QFETCH(int, line);
        view.goToLine(line);
        QFETCH(int, cursorLine);
        int actualLine = -1, index = -1;
        view.getCursorPosition(&actualLine, &index);
        QCOMPARE(actualLine, cursorLine);
        QCOMPARE(index, 0);
    }

    void foldsXmlElements()
    {
        SyntaxView view;
        view.setText(QStringLiteral("<a>\n  <b>\n    x\n  </b>\n</a>\n"));
        view.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
        view.setFoldingShown(true);
        // The lexer works out the fold levels as it styles, so the whole text must be coloured
        // before foldAll has anything to fold.
        view.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
        view.foldAll(true);
        QVERIFY(view.SendScintilla(Sci::SCI_GETLINEVISIBLE, 0L));
        QVERIFY(!view.SendScintilla(Sci::SCI_GETLINEVISIBLE, 2L));
        view.foldAll(false);
        QVERIFY(view.SendScintilla(Sci::SCI_GETLINEVISIBLE, 2L));
    }

    void printsThroughThePrinterSetup()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        EditorKit &kit = EditorKit::instance();
        SyntaxView view;
        view.setText(QStringLiteral("<a>printed</a>"));

        // A setup that returns false stands for a cancelled dialog, and printText has to report
        // that nothing was printed.
        kit.setPrinterSetup([](QPrinter &) { return false; });
        QVERIFY(!view.printText());

        kit.setPrinterSetup([&pdf](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(view.printText());
        // The kit outlives this test, and the function above refers to the local pdf, so it must
        // not stay registered.
        kit.setPrinterSetup(nullptr);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void marksMisspelledProse()
    {
        // The dictionary comes from the system, and without it the kit has no checker to test.
        if (!EditorKit::instance().spellChecker())
            QSKIP("no en_US dictionary installed");
        SyntaxView view;
        view.resize(600, 300);
        view.setText(QStringLiteral("<elemnt>Thiss is a sentense about caf\u00e9 food</elemnt>"));
        view.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
        QVERIFY(view.setSpellChecking(true));
        const auto marked = [&view](const char *word) {
            const long at = view.text().toUtf8().indexOf(word);
            return view.SendScintilla(Sci::SCI_INDICATORVALUEAT, SyntaxView::kSpellingIndicator, at) != 0;
        };
        QVERIFY(marked("Thiss"));
        QVERIFY(marked("sentense"));
        QVERIFY(!marked("is a"));
        QVERIFY(!marked("food"));
        QVERIFY(!marked("elemnt")); // markup is not prose
        // Turning the check off must also remove the marks already drawn.
        view.setSpellChecking(false);
        QVERIFY(!marked("Thiss"));
    }

    void missingDictionaryMeansNoSpelling()
    {
        // A folder without the dictionary and a language without one both give a null pointer,
        // which callers have to test for.
        QVERIFY(!SpellChecker::forLanguage(QStringLiteral("en_US"), {QStringLiteral("/nonexistent")}));
        QVERIFY(!SpellChecker::forLanguage(QStringLiteral("xx_XX")));
    }
};

LEXARA_TEST(SyntaxViewTest);

#include "tst_syntaxview.moc"
