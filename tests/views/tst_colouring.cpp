/*
 * Checks how DTD and CSS text is coloured, at two levels. The table test feeds single lines to the
 * line parsers and compares a bracketed rendering and the state handed to the next line. The view
 * tests open files through DocumentsFixture and read the styles back from the editor. The last
 * test initializes the shared editor kit again without two keyword lists, so it has to load the
 * full set once more before it ends.
 */
#include "tests/support/TestPaths.h"
#include "tests/views/DocumentsFixture.h"

#include "views/CssLineParser.h"
#include "views/DtdLineParser.h"

#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTest>

namespace {

using Sci = QsciScintillaBase;

// The line as the parser colours it: keywords in {}, comments in [], normal text bare.
QByteArray rendered(const KeywordLineParser &parser, int state, const QByteArray &line)
{
    QList<tc::ColourBlock> blocks;
    parser.ParseLine(state, line, &blocks);
    QByteArray out;
    int colour = tc::Colour::Normal;
    const auto close = [&] {
        if (colour == tc::Colour::Keyword)
            out += '}';
        else if (colour == tc::Colour::Comment)
            out += ']';
    };
    // The colour at byte i is that of the last listed block starting at or before it, which relies
    // on the blocks being in ascending order. In "ANY<!-- ELEMENT -->EMPTY" the colour changes at
    // bytes 0, 3 and 19.
    for (qsizetype i = 0; i < line.size(); ++i) {
        int here = colour;
        for (const tc::ColourBlock &block : std::as_const(blocks))
            if (block.position <= i)
                here = block.colour;
        // Neighbouring blocks of one colour share a single pair of brackets, so the rendering
        // shows colours and not how many blocks the parser made.
        if (i == 0 || here != colour) {
            close();
            colour = here;
            if (colour == tc::Colour::Keyword)
                out += '{';
            else if (colour == tc::Colour::Comment)
                out += '[';
        }
        out += line[i];
    }
    // Ends a run that reaches the end of the line. For an empty line the colour is still normal
    // and nothing is added.
    close();
    return out;
}

int styleAt(tc::SyntaxView &view, int line, const char *text)
{
    // Scintilla styles text lazily, so the whole document is styled first; otherwise the style
    // read below could be out of date.
    view.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    const long lineStart = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    // Counted in UTF-8 bytes because Scintilla positions are byte offsets. Only the first
    // occurrence in the line is found, and -1 reports that the text is not there.
    const int column = int(view.text(line).toUtf8().indexOf(text));
    return column < 0 ? -1 : int(view.SendScintilla(Sci::SCI_GETSTYLEAT, lineStart + column));
}

} // namespace

class TestColouring : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<bool>("dtd");
        // In the rows below 0 means outside a comment and 4 inside one still open; the state a
        // line ends with is the next line's input.
        QTest::addColumn<int>("stateIn");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("stateOut");

        const auto dtd = [](const char *name, int in, const char *line, const char *expected, int out) {
            QTest::newRow(name) << true << in << QByteArray(line) << QByteArray(expected) << out;
        };
        dtd("element", 0, "<!ELEMENT note (#PCDATA)>", "<!{ELEMENT} note (#{PCDATA})>", 0);
        dtd("attribute list", 0, "<!ATTLIST note id CDATA #REQUIRED>", "<!{ATTLIST} note id {CDATA} #{REQUIRED}>", 0);
        dtd("case matters", 0, "(#pcdata|Empty|EMPTY)", "(#pcdata|Empty|{EMPTY})", 0);
        // A dot or an underscore joins words, so ELEMENT.x is one word and no keyword.
        dtd("joined words", 0, "ELEMENT.x a_ELEMENT ELEMENT_ ANY", "ELEMENT.x a_ELEMENT ELEMENT_ {ANY}", 0);
        // The two bytes do not join the word after them, so ANY is still a keyword. The literal is
        // split because the A of ANY would otherwise be read as another digit of the hex escape.
        dtd("bytes above 127", 0,
            "\xc3\xa9"
            "ANY",
            "\xc3\xa9{ANY}", 0);
        dtd("comment on its line", 0, "ANY<!-- ELEMENT -->EMPTY", "{ANY}[<!-- ELEMENT -->]{EMPTY}", 0);
        dtd("comment opens", 0, "<!ELEMENT a <!-- ANY", "<!{ELEMENT} a [<!-- ANY]", 4);
        dtd("comment goes on", 4, "ELEMENT ANY", "[ELEMENT ANY]", 4);
        dtd("comment closes", 4, "ANY --> EMPTY", "[ANY -->] {EMPTY}", 0);
        dtd("empty line in a comment", 4, "", "", 4);
        // The closer is looked for only after the four characters of the opener. A search that
        // could reuse the opener's last dash would find --> at byte 3 and end the comment there.
        dtd("opener is not a closer", 0, "<!--->ANY", "[<!--->ANY]", 4);

        // The state is 0 on both sides in the CSS rows, as neither kind of comment mark has an
        // effect on colouring there.
        const auto css = [](const char *name, const char *line, const char *expected) {
            QTest::newRow(name) << false << 0 << QByteArray(line) << QByteArray(expected) << 0;
        };
        css("property", "font-size: 9pt; FONT-SIZE: 1px", "{font-size}: 9pt; FONT-SIZE: 1px");
        // The longer name has to win over its own beginning, or only "background" of
        // "background-color" would be coloured.
        css("longest name", "background-color: red; background: url(a.png)",
            "{background-color}: red; {background}: url(a.png)");
        css("no comments", "/* color */ margin: 0", "/* {color} */ {margin}: 0");
        css("no markup comments", "<!-- color", "<!-- {color}");
    }

    void lines()
    {
        QFETCH(bool, dtd);
        QFETCH(int, stateIn);
        QFETCH(QByteArray, line);
        const KeywordLineParser &parser = dtd ? *dtdLineParser() : *cssLineParser();
        QFETCH(QByteArray, expected);
        QCOMPARE(rendered(parser, stateIn, line), expected);
        // Parses the line again without a block list: the state returned must not depend on blocks
        // being collected.
        QTEST(parser.ParseLine(stateIn, line, nullptr), "stateOut");
    }

    // What the user sees: the view of a DTD document, and its restyling after an edit.
    void dtdViewColours()
    {
        DocumentsFixture files;
        auto *document = files.open<CMainDTDDocument>(
            files.write("notes.dtd", "<!-- notes\n<!ELEMENT x ANY>\n\n-->\n<!ELEMENT note (#PCDATA)>\n"));
        auto *view = DocumentsFixture::viewOf<CMainDTDView>(document);
        QVERIFY(view);
        QCOMPARE(styleAt(*view, 1, "ELEMENT"), tc::Colour::Comment);
        QCOMPARE(styleAt(*view, 3, "-->"), tc::Colour::Comment);
        QCOMPARE(styleAt(*view, 4, "ELEMENT"), tc::Colour::Keyword);
        QCOMPARE(styleAt(*view, 4, "note"), tc::Colour::Normal);
        QCOMPARE(styleAt(*view, 4, "PCDATA"), tc::Colour::Keyword);

        view->insertAt(QStringLiteral(" -->"), 0, 10);
        QCOMPARE(styleAt(*view, 1, "ELEMENT"), tc::Colour::Keyword);
        QCOMPARE(styleAt(*view, 1, "x"), tc::Colour::Normal);
    }

    void cssViewColours()
    {
        DocumentsFixture files;
        auto *document = files.open<CCSSDocument>(files.write("site.css", "p { font-size: 9pt }\n"));
        auto *view = DocumentsFixture::viewOf<CCSSView>(document);
        QVERIFY(view);
        QCOMPARE(styleAt(*view, 0, "font-size"), tc::Colour::Keyword);
        QCOMPARE(styleAt(*view, 0, "9pt"), tc::Colour::Normal);
    }

    // Without their keyword lists the kit says so once each and goes on; the views still colour.
    void missingKeywordLists()
    {
        QTemporaryDir data;
        const QDir source(QStringLiteral(LEXARA_DATA_SOURCE));
        for (const QString &name : source.entryList({QStringLiteral("*.csf")}, QDir::Files))
            if (name != QLatin1String("dtd.csf") && name != QLatin1String("css.csf"))
                QVERIFY(QFile::copy(source.filePath(name), data.filePath(name)));
        qputenv("LEXARA_DATA_DIR", data.path().toLocal8Bit());
        fw::PromptScript prompts;
        QVERIFY(tc::EditorKit::instance().initialize());
        // Put back before the messages are compared, because a failed comparison leaves the test
        // at once.
        qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE);
        QCOMPARE(prompts.texts(),
                 QStringList({QStringLiteral("The keyword list file(dtd) specified does not exist."),
                              QStringLiteral("The keyword list file(css) specified does not exist.")}));

        {
            // The inner block closes these views before the kit is initialized again.
            DocumentsFixture files;
            auto *dtd = files.open(files.write("a.dtd", "<!ELEMENT a ANY>\n"));
            auto *css = files.open(files.write("a.css", "b { color: red }\n"));
            QCOMPARE(styleAt(*DocumentsFixture::viewOf<CMainDTDView>(dtd), 0, "ELEMENT"), tc::Colour::Keyword);
            QCOMPARE(styleAt(*DocumentsFixture::viewOf<CCSSView>(css), 0, "color"), tc::Colour::Keyword);
        }
        // The kit is a single shared instance, so without this the reduced setup would outlast the
        // test.
        QVERIFY(tc::EditorKit::instance().initialize());
    }
};

LEXARA_TEST(TestColouring);

#include "tst_colouring.moc"
