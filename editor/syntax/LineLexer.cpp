/*
 * Drives a LineParser over the lines Scintilla wants styled. styleText() widens the request to
 * whole lines, takes up the state word stored for the line before, and for each line stores the
 * new state, sets the fold level and turns the colour blocks into one style byte per text byte.
 * The bytes are gathered and sent in large pieces, in text order, since Scintilla goes on styling
 * where the last piece ended.
 */
#include "editor/syntax/LineLexer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace tc {

namespace {

using Sci = QsciScintillaBase;
constexpr int kStyleCount = 32; // the colour classes of the kit's line parsers

// Styles go to the editor in pieces of about this many bytes.
constexpr qsizetype kStylePiece = 1 << 20;

// Any style but Scintilla's own (the default style, line numbers, braces and the like).
int validStyle(int colour)
{
    // Scintilla keeps 32 to 39 for itself, so 0 to 31 and 40 to 255 pass, while -1, 33 or 300
    // becomes Colour::Normal.
    const bool own = colour >= Sci::STYLE_DEFAULT && colour <= Sci::STYLE_LASTPREDEFINED;
    return colour >= 0 && colour <= Sci::STYLE_MAX && !own ? colour : Colour::Normal;
}

QByteArrayView withoutLineEnd(QByteArrayView line)
{
    // The '\n' goes first, because in "\r\n" the '\r' is last only after that.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Each block runs to the next one; the last one takes the line end too.
void appendStyles(QByteArray &styles, const QList<ColourBlock> &blocks, qsizetype length)
{
    qsizetype position = 0;
    int colour = Colour::Normal;
    for (const ColourBlock &block : blocks) {
        // The clamp keeps the count below from turning negative when a block is out of order or
        // past the end. With length 10 and blocks {0, 11} and {3, 2}, three bytes get style 11 and
        // seven get style 2.
        const qsizetype blockStart = std::clamp<qsizetype>(block.position, position, length);
        styles.append(blockStart - position, char(validStyle(colour)));
        position = blockStart;
        colour = block.colour;
    }
    styles.append(length - position, char(validStyle(colour)));
}

int foldLevel(int depthBefore, int depthAfter)
{
    constexpr int deepest = Sci::SC_FOLDLEVELNUMBERMASK - Sci::SC_FOLDLEVELBASE;
    // A line has the level of the depth it starts at, so the line that closes an element still
    // folds away with the content. Going from depth 2 to 3 gives base + 2 with the header flag;
    // from 3 to 2 gives base + 3 without it.
    const int level = Sci::SC_FOLDLEVELBASE + std::clamp(depthBefore, 0, deepest);
    return depthAfter > depthBefore ? level | Sci::SC_FOLDLEVELHEADERFLAG : level;
}

} // namespace

LineLexer::LineLexer(std::shared_ptr<const LineParser> parser, const QHash<int, QColor> &colours, QObject *parent)
    : QsciLexerCustom(parent)
    , m_parser(std::move(parser))
    , m_colours{{Colour::Normal, Qt::black}, {Colour::Keyword, Qt::blue}, {Colour::Comment, QColor(0, 128, 0)}}
{
    // Inserted last, so the caller's colours replace the three defaults above.
    m_colours.insert(colours);
}

const char *LineLexer::language() const
{
    return "Lines";
}

QString LineLexer::description(int style) const
{
    // An empty description tells QScintilla that the style is not in use.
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
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    const long lineCount = editor->SendScintilla(Sci::SCI_GETLINECOUNT);
    const auto lineStart = [&](long line) {
        // The line after the last one starts at the text's end, which gives the last line an end
        // too.
        return line < lineCount ? editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line) : length;
    };
    const long first = editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, start);
    const long last = editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, end);
    if (last < first)
        return;
    const long rangeStart = lineStart(first);
    // Read in place: the text stays as it is while it is styled.
    const auto *text = reinterpret_cast<const char *>(editor->SendScintilla(
        Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(rangeStart), lineStart(last + 1) - rangeStart));
    // A parser that does not fold answers -1 for every state, so asking once is enough.
    const bool folds = m_parser->foldDepth(0) >= 0;

    // Relies on the line above having been styled already; the first line starts from state 0.
    int state = first > 0 ? static_cast<int>(editor->SendScintilla(Sci::SCI_GETLINESTATE, first - 1)) : 0;
    startStyling(static_cast<int>(rangeStart));
    QByteArray styles;
    QList<ColourBlock> blocks;
    for (long line = first, from = rangeStart; line <= last; ++line) {
        const long to = lineStart(line + 1);
        const QByteArrayView whole(text + (from - rangeStart), to - from);
        blocks.clear();
        const int before = state;
        state = m_parser->ParseLine(state, withoutLineEnd(whole), &blocks);
        editor->SendScintilla(Sci::SCI_SETLINESTATE, line, static_cast<long>(state));
        if (folds)
            editor->SendScintilla(
                Sci::SCI_SETFOLDLEVEL, line,
                static_cast<long>(foldLevel(m_parser->foldDepth(before), m_parser->foldDepth(state))));
        // Takes the length with the line end, although the parser did not see it: a byte left out
        // here would shift the styles of all later lines in the piece.
        appendStyles(styles, blocks, whole.size());
        if (styles.size() >= kStylePiece || line == last) {
            editor->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<uintptr_t>(styles.size()), styles.constData());
            styles.clear();
        }
        from = to;
    }
}

} // namespace tc
