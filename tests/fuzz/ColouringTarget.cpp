// Fuzz target: the colouring of every syntax a text view can have, on any bytes. The first
// byte picks the syntax and an edit, the second the size of the pieces the text is styled in;
// the rest is the text, handed to the editor as it is (invalid UTF-8 and NUL included). Once
// styled, the text gets the edit at the start of a line and is styled again from there. A
// colouring that stops making progress traps.
#include "editor/syntax/KeywordList.h"
#include "editor/syntax/LexerFactory.h"
#include "editor/syntax/LineLexer.h"
#include "views/CssLineParser.h"
#include "views/DtdLineParser.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Text that changes what the lines after it are inside of.
const char *const Edits[] = {"<!--", "-->", "\"", "'", "<![CDATA[", "]]>", "<", ">",
                             "&",    "<?",  "?>", "[", "]",         "\r",  "\n"};

struct SyntaxViews
{
    SyntaxViews()
    {
        for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 10})
            add(tc::createLexer(index, tc::KeywordList()));
        for (const auto &parser : {dtdLineParser(), cssLineParser()})
            add(std::make_unique<tc::LineLexer>(parser, QHash<int, QColor>()));
    }

    void add(std::unique_ptr<QsciLexer> lexer)
    {
        auto view = std::make_unique<QsciScintilla>();
        view->setUtf8(true);
        view->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
        view->setLexer(lexer.get());
        views.push_back(std::move(view));
        lexers.push_back(std::move(lexer));
    }

    std::vector<std::unique_ptr<QsciLexer>> lexers;
    std::vector<std::unique_ptr<QsciScintilla>> views;
};

SyntaxViews *syntaxViews = nullptr;

void styleInPieces(QsciScintilla &view, long piece)
{
    const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
    for (long styled = view.SendScintilla(Sci::SCI_GETENDSTYLED); styled < length;) {
        view.SendScintilla(Sci::SCI_COLOURISE, styled, std::min(styled + piece, length));
        const long now = view.SendScintilla(Sci::SCI_GETENDSTYLED);
        if (now <= styled)
            __builtin_trap();
        styled = now;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv); // lives as long as the process
    syntaxViews = new SyntaxViews;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t syntaxCount = syntaxViews->views.size();
    QsciScintilla &view = *syntaxViews->views[data[0] % syntaxCount];
    const char *edit = Edits[data[0] / syntaxCount % std::size(Edits)];
    const long piece = 1 + long(data[1]) * long(data[1]);
    view.SendScintilla(Sci::SCI_CLEARALL);
    view.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(size - 2), reinterpret_cast<const char *>(data + 2));
    styleInPieces(view, piece);

    const long line = data[1] % view.SendScintilla(Sci::SCI_GETLINECOUNT);
    view.SendScintilla(Sci::SCI_INSERTTEXT,
                       static_cast<unsigned long>(view.SendScintilla(Sci::SCI_POSITIONFROMLINE, line)), edit);
    styleInPieces(view, piece);
    return 0;
}
