#include "editor/syntax/LineLexer.h"

#include <Qsci/qsciscintilla.h>

namespace tc {

namespace {

using Sci = QsciScintillaBase;
constexpr int kStyleCount = 32; // styles 32 and above are Scintilla's own

int validStyle(int colour)
{
    return colour >= 0 && colour < kStyleCount ? colour : Colour::Normal;
}

} // namespace

LineLexer::LineLexer(std::shared_ptr<const LineParser> parser, const QHash<int, QColor> &colours, QObject *parent)
    : QsciLexerCustom(parent)
    , m_parser(std::move(parser))
    , m_colours{{Colour::Normal, Qt::black}, {Colour::Keyword, Qt::blue}, {Colour::Comment, QColor(0, 128, 0)}}
{
    m_colours.insert(colours);
}

const char *LineLexer::language() const
{
    return "Lines";
}

QString LineLexer::description(int style) const
{
    return style >= 0 && style < kStyleCount ? QStringLiteral("Colour %1").arg(style) : QString();
}

QColor LineLexer::defaultColor(int style) const
{
    return m_colours.value(style, QsciLexerCustom::defaultColor(style));
}

void LineLexer::styleText(int start, int end)
{
    QsciScintilla *editor = this->editor();
    if (!editor)
        return;
    const int first = static_cast<int>(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, start));
    const int last = static_cast<int>(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, end));
    int state = first > 0 ? static_cast<int>(editor->SendScintilla(Sci::SCI_GETLINESTATE, first - 1)) : 0;
    startStyling(static_cast<int>(editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, first)));
    QList<ColourBlock> blocks;
    for (int line = first; line <= last; ++line)
        styleLine(line, blocks, state);
}

void LineLexer::styleLine(int line, QList<ColourBlock> &blocks, int &state)
{
    QsciScintilla *editor = this->editor();
    const long lineStart = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long contentEnd = editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    const long lineCount = editor->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long lineEnd = line + 1 < lineCount ? editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1)
                                              : editor->SendScintilla(Sci::SCI_GETLENGTH);
    QByteArray text(contentEnd - lineStart + 1, '\0');
    editor->SendScintilla(Sci::SCI_GETTEXTRANGE, lineStart, contentEnd, text.data());
    text.chop(1);

    blocks.clear();
    state = m_parser->ParseLine(state, text, &blocks);
    editor->SendScintilla(Sci::SCI_SETLINESTATE, line, static_cast<long>(state));

    // Each block runs to the next one; the last one takes the line end too.
    const int length = static_cast<int>(lineEnd - lineStart);
    int position = 0;
    int colour = Colour::Normal;
    for (const ColourBlock &block : std::as_const(blocks)) {
        const int blockStart = std::clamp(block.position, position, length);
        setStyling(blockStart - position, validStyle(colour));
        position = blockStart;
        colour = block.colour;
    }
    setStyling(length - position, validStyle(colour));
}

} // namespace tc
