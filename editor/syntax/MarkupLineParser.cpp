/*
 * Colours one line of XML or HTML and returns what the next line needs to go on from there.
 * ParseLine() makes a Scanner, which unpacks the state word, steps through the line with a handler
 * for the current mode and packs the word again. The handlers share the read position, the mode
 * and two facts about the tag being read; a handler may change the mode without moving, leaving
 * the byte to the next handler. The depth counts start and end tags without comparing their names,
 * and foldDepth() reads it back from the word.
 */
#include "editor/syntax/MarkupLineParser.h"

#include <Qsci/qscilexerhtml.h>

#include <algorithm>
#include <array>

namespace tc {

namespace {

using Html = QsciLexerHTML;

// What a line starts inside of.
enum Mode : int {
    Text,
    Tag,
    TagDouble,
    TagSingle,
    Comment,
    CData,
    Instruction,
    Declaration,
    DeclarationDouble,
    DeclarationSingle,
    // Between the '[' and ']' of a declaration such as "<!DOCTYPE a [ ... ]>". The Subset modes
    // mirror the outer ones but lead back here instead of to Text.
    Subset,
    SubsetDeclaration,
    SubsetDouble,
    SubsetSingle,
    SubsetComment,
    SubsetInstruction,
    // After the ']', until the '>' that ends the whole declaration.
    SubsetEnd,
    // The content of an HTML script or style element, where '<' and '&' are plain characters.
    RawText,
    // Must stay at 32 or below, or a mode no longer fits in kModeMask.
    ModeCount
};

// The style a line begins with, by the mode it starts in; the entries must keep the order of Mode.
// For RawText, run() asks rawStyle() instead, as the style depends on the element.
constexpr std::array<int, ModeCount> kModeStyle = {
    Html::Default,
    Html::OtherInTag,
    Html::HTMLDoubleQuotedString,
    Html::HTMLSingleQuotedString,
    Html::HTMLComment,
    Html::CDATA,
    Html::XMLStart,
    Html::SGMLDefault,
    Html::SGMLDoubleQuotedString,
    Html::SGMLSingleQuotedString,
    Html::SGMLBlockDefault,
    Html::SGMLBlockDefault,
    Html::SGMLDoubleQuotedString,
    Html::SGMLSingleQuotedString,
    Html::SGMLComment,
    Html::XMLStart,
    Html::SGMLDefault,
    Html::Default,
};

// Literals come in pairs, double-quoted first (Scanner::literal).
static_assert(TagSingle == TagDouble + 1 && DeclarationSingle == DeclarationDouble + 1
              && SubsetSingle == SubsetDouble + 1);
static_assert(Html::HTMLSingleQuotedString == Html::HTMLDoubleQuotedString + 1
              && Html::SGMLSingleQuotedString == Html::SGMLDoubleQuotedString + 1);

// HTML's elements whose content is text up to their end tag.
enum Raw : int { NoRaw, Script, Style };

// The state word: the mode, the raw-text element the tag being read opens (or the text is
// inside), whether that tag opens an element, and the element depth.
constexpr unsigned kModeMask = 0x1f;
// From the low end: five bits of mode, two of raw element, one flag, 22 of depth. Inside a
// "<script" tag at depth 2 the word is 1 + 32 + 128 + 512 = 673.
constexpr int kRawShift = 5;
constexpr unsigned kRawMask = 0x3;
constexpr unsigned kOpensFlag = 1u << 7;
constexpr int kDepthShift = 8;
// The largest depth that fits in 22 bits. The word then uses 30 bits and stays positive as an int.
constexpr int kMaxDepth = (1 << 22) - 1;

bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are parts of UTF-8 characters. Taking them all as name bytes means a name
    // is not cut inside a character.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The second text must be in lower case already. Only ASCII letters are folded, so the result does
// not depend on the locale.
bool sameIgnoringCase(QByteArrayView text, QByteArrayView lower)
{
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != lower[i])
            return false;
    }
    return true;
}

// Indexed by Raw, so the order must match that enum.
constexpr QByteArrayView kRawNames[] = {"", "script", "style"};

Raw rawElement(QByteArrayView name)
{
    for (int raw : {Script, Style})
        if (sameIgnoringCase(name, kRawNames[raw]))
            return Raw(raw);
    return NoRaw;
}

// HTML elements that never have an end tag, so never open a fold.
bool isVoidElement(QByteArrayView name)
{
    static constexpr QByteArrayView names[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                               "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](QByteArrayView known) { return sameIgnoringCase(name, known); });
}

class Scanner
{
public:
    Scanner(QByteArrayView line, int state, bool html, QList<ColourBlock> *blocks)
        : m_line(line)
        , m_html(html)
        , m_blocks(blocks)
    {
        const auto word = static_cast<unsigned>(state);
        // Bits that name no mode or no raw element fall back to Text and NoRaw, so kModeStyle and
        // kRawNames are not indexed out of range. State 0 means text at depth 0, which is right
        // for the first line.
        m_mode = (word & kModeMask) < ModeCount ? Mode(word & kModeMask) : Text;
        const unsigned raw = (word >> kRawShift) & kRawMask;
        m_raw = raw <= Style ? Raw(raw) : NoRaw;
        m_opens = (word & kOpensFlag) != 0;
        m_depth = int((word >> kDepthShift) & unsigned(kMaxDepth));
    }

    int run()
    {
        // A block at position 0 is needed even for an empty line: without it LineLexer would draw
        // the start in Colour::Normal.
        colour(0, m_mode == RawText ? rawStyle() : kModeStyle[m_mode]);
        while (m_i < m_line.size())
            step();
        return m_mode | (m_raw << kRawShift) | (m_opens ? int(kOpensFlag) : 0) | (m_depth << kDepthShift);
    }

private:
    // Moves on by at least one byte, or changes to a mode that will.
    void step()
    {
        switch (m_mode) {
        case Text: text(); break;
        case Tag: tag(); break;
        case TagDouble: closeAt("\"", Tag, Html::OtherInTag); break;
        case TagSingle: closeAt("'", Tag, Html::OtherInTag); break;
        case Comment: closeAt("-->", Text, Html::Default); break;
        case CData: closeAt("]]>", Text, Html::Default); break;
        case Instruction: closeInstruction(Text, Html::Default); break;
        case Declaration: declaration(); break;
        case DeclarationDouble: closeAt("\"", Declaration, Html::SGMLDefault); break;
        case DeclarationSingle: closeAt("'", Declaration, Html::SGMLDefault); break;
        case Subset: subset(); break;
        case SubsetDeclaration: subsetDeclaration(); break;
        case SubsetDouble: closeAt("\"", SubsetDeclaration, Html::SGMLBlockDefault); break;
        case SubsetSingle: closeAt("'", SubsetDeclaration, Html::SGMLBlockDefault); break;
        case SubsetComment: closeAt("-->", Subset, Html::SGMLBlockDefault); break;
        case SubsetInstruction: closeInstruction(Subset, Html::SGMLBlockDefault); break;
        case SubsetEnd: subsetEnd(); break;
        case RawText: rawText(); break;
        case ModeCount: m_mode = Text; break;
        }
    }

    // Past the end it gives '\0', which matches no character the handlers look for, so looking
    // ahead needs no check of its own.
    char at(qsizetype i) const { return i < m_line.size() ? m_line[i] : '\0'; }
    bool startsHere(QByteArrayView text) const { return m_line.sliced(m_i).startsWith(text); }

    // Returns `from` itself when no name starts there; callers compare the two to notice that.
    qsizetype nameEnd(qsizetype from) const
    {
        while (from < m_line.size() && isNameChar(m_line[from]))
            ++from;
        return from;
    }

    void colour(qsizetype position, int style)
    {
        // The scan is the same without blocks, so the state word does not depend on whether
        // colours are wanted.
        if (!m_blocks)
            return;
        if (!m_blocks->isEmpty()) {
            ColourBlock &last = m_blocks->last();
            if (last.colour == style)
                return;
            // Positions must not go backwards. A block that would be empty is replaced, and equal
            // neighbours are merged. For "<a>" the Default block at 0 gives way to Tag, the
            // OtherInTag block at 2 is dropped when '>' is coloured Tag, and {0, Tag}, {3,
            // Default} remain.
            if (last.position == position) {
                m_blocks->removeLast();
                if (!m_blocks->isEmpty() && m_blocks->constLast().colour == style)
                    return;
            }
        }
        m_blocks->append({int(position), style});
    }

    // Runs to the end of the line, or past `end`, after which comes `next`.
    void closeAt(QByteArrayView end, Mode next, int styleAfter)
    {
        const qsizetype found = m_line.indexOf(end, m_i);
        // Without the end mark the mode stays, so the next line goes on inside the same comment or
        // literal.
        if (found < 0) {
            m_i = m_line.size();
            return;
        }
        m_i = found + end.size();
        m_mode = next;
        // Starts after the end mark, which therefore keeps the style of what it closes.
        colour(m_i, styleAfter);
    }

    void closeInstruction(Mode next, int styleAfter)
    {
        // Differs from closeAt() in that the end mark gets a style of its own.
        const qsizetype found = m_line.indexOf("?>", m_i);
        if (found < 0) {
            m_i = m_line.size();
            return;
        }
        colour(found, Html::XMLEnd);
        m_i = found + 2;
        m_mode = next;
        colour(m_i, styleAfter);
    }

    void text()
    {
        while (m_i < m_line.size() && m_line[m_i] != '<' && m_line[m_i] != '&')
            ++m_i;
        if (m_i == m_line.size())
            return;
        if (m_line[m_i] == '&')
            reference(Html::Entity, Html::Default);
        else
            markup();
    }

    // "&name;", "&#...;" or "%name;"; without a name the character is only itself.
    void reference(int style, int styleAfter)
    {
        qsizetype end = m_i + 1;
        // Only '&' may be followed by '#'; "%#" is no reference.
        if (style == Html::Entity && at(end) == '#')
            ++end;
        end = nameEnd(end);
        if (end == m_i + 1) {
            ++m_i;
            return;
        }
        // The ';' is coloured if it is there but is not required. For "&lt;" at position 4 the
        // entity runs from 4 to 8, for "&lt" from 4 to 7.
        if (at(end) == ';')
            ++end;
        colour(m_i, style);
        colour(end, styleAfter);
        m_i = end;
    }

    void markup()
    {
        // The longer openings must be tested before "<!", which both of them begin with.
        if (startsHere("<!--")) {
            open(4, Html::HTMLComment, Comment);
        } else if (startsHere("<![CDATA[")) {
            open(9, Html::CDATA, CData);
        } else if (startsHere("<!")) {
            declarationStart(Declaration, Html::SGMLDefault);
        } else if (startsHere("<?")) {
            open(2, Html::XMLStart, Instruction);
        } else if (startsHere("</")) {
            colour(m_i, Html::Tag);
            m_i = nameEnd(m_i + 2);
            // Any end tag closes one level, whatever its name; the lower bound keeps stray end
            // tags from making the depth negative. The change counts as soon as the name is read,
            // not at the '>'.
            m_depth = std::max(m_depth - 1, 0);
            enterTag(NoRaw, false);
        } else if (isNameStart(at(m_i + 1))) {
            colour(m_i, Html::Tag);
            const qsizetype nameStart = m_i + 1;
            m_i = nameEnd(nameStart);
            const QByteArrayView name = m_line.sliced(nameStart, m_i - nameStart);
            // Only HTML has raw-text and void elements. In XML each start tag may open a level, so
            // "<br>" counts there but not in HTML.
            enterTag(m_html ? rawElement(name) : NoRaw, !(m_html && isVoidElement(name)));
        } else {
            ++m_i; // opens nothing: text
        }
    }

    void open(qsizetype length, int style, Mode mode)
    {
        colour(m_i, style);
        // Steps over the opening mark, so that a quote is not at once found again as its own end.
        m_i += length;
        m_mode = mode;
    }

    // A literal in '"' or '\'': of each pair of modes and of styles the second is the
    // single-quoted one.
    void literal(Mode doubleQuoted, int doubleQuotedStyle)
    {
        const int single = m_line[m_i] == '\'' ? 1 : 0;
        open(1, doubleQuotedStyle + single, Mode(doubleQuoted + single));
    }

    // "<!NAME", then what follows the name.
    void declarationStart(Mode mode, int styleAfter)
    {
        colour(m_i, Html::SGMLCommand);
        // The 2 skips "<!"; the name may be empty, and then only those two characters get the
        // command style.
        m_i = nameEnd(m_i + 2);
        m_mode = mode;
        colour(m_i, styleAfter);
    }

    void enterTag(Raw raw, bool opens)
    {
        // Both facts wait for the '>' and are kept in the state word, so a tag may stretch over
        // several lines. The depth rises on the line where the '>' stands.
        m_raw = raw;
        m_opens = opens;
        m_mode = Tag;
        colour(m_i, Html::OtherInTag);
    }

    void tag()
    {
        const char c = m_line[m_i];
        if (c == '>') {
            colour(m_i, Html::Tag);
            ++m_i;
            closeTag();
        } else if (c == '/' && at(m_i + 1) == '>') {
            colour(m_i, Html::XMLTagEnd);
            m_i += 2;
            // An element closed in its own tag opens no level, and "<script/>" must not turn the
            // text after it into raw text.
            m_opens = false;
            m_raw = NoRaw;
            closeTag();
        } else if (c == '"' || c == '\'') {
            literal(TagDouble, Html::HTMLDoubleQuotedString);
        } else if (c == '<') {
            // A tag left open ends where the next markup starts.
            m_opens = false;
            m_raw = NoRaw;
            // The position stays on the '<', which text() then reads as the start of new markup.
            // The unfinished tag leaves the depth alone.
            m_mode = Text;
        } else if (isNameStart(c)) {
            colour(m_i, Html::Attribute);
            m_i = nameEnd(m_i);
            // Ends the attribute's colour at its name; the '=' and blanks that follow are drawn as
            // the rest of the tag.
            colour(m_i, Html::OtherInTag);
        } else if (c == '=' && m_html) {
            ++m_i;
            unquotedValue();
        } else {
            ++m_i;
        }
    }

    // HTML's value="x" may be written value=x.
    void unquotedValue()
    {
        while (m_i < m_line.size() && isSpace(m_line[m_i]))
            ++m_i;
        const qsizetype start = m_i;
        // A '/' does not end the value, so in "href=/a/b>" all of "/a/b" is coloured. The '>' is
        // left for tag().
        while (m_i < m_line.size() && !isSpace(m_line[m_i]) && QByteArrayView("\"'<>").indexOf(m_line[m_i]) < 0)
            ++m_i;
        // Nothing was taken when a quote follows the '='; tag() then reads it as a literal.
        if (m_i == start)
            return;
        colour(start, Html::HTMLValue);
        colour(m_i, Html::OtherInTag);
    }

    void closeTag()
    {
        // Capped so that the depth cannot spill out of its bits in the state word.
        if (m_opens)
            m_depth = std::min(m_depth + 1, kMaxDepth);
        m_opens = false;
        // m_raw is kept on entering RawText, since rawText() needs it to know which end tag to
        // wait for.
        m_mode = m_raw == NoRaw ? Text : RawText;
        colour(m_i, rawStyle());
    }

    // A script is not prose (spelling leaves it alone); a style sheet stays plain text.
    int rawStyle() const { return m_raw == Script ? Html::JavaScriptDefault : Html::Default; }

    void rawText()
    {
        const QByteArrayView name = kRawNames[m_raw];
        for (qsizetype found = m_line.indexOf("</", m_i); found >= 0; found = m_line.indexOf("</", found + 2)) {
            const qsizetype nameStart = found + 2;
            // The whole name must match, in any case of letters: inside a script, "</b>" and
            // "</scripts>" are passed over and "</SCRIPT" ends it.
            if (sameIgnoringCase(m_line.sliced(nameStart, nameEnd(nameStart) - nameStart), name)) {
                // Stops on the "</" itself, so markup() reads the end tag and lowers the depth
                // that the start tag raised.
                m_i = found;
                m_raw = NoRaw;
                m_mode = Text;
                return;
            }
        }
        m_i = m_line.size();
    }

    void declaration()
    {
        const char c = m_line[m_i];
        // Literals have modes of their own, so a '>' or '[' inside quotes does not end or open
        // anything here.
        if (c == '"' || c == '\'') {
            literal(DeclarationDouble, Html::SGMLDoubleQuotedString);
        } else if (c == '[') {
            ++m_i;
            m_mode = Subset;
            colour(m_i, Html::SGMLBlockDefault);
        } else if (c == '>') {
            ++m_i;
            m_mode = Text;
            colour(m_i, Html::Default);
        } else if (c == '<') {
            // The '<' is not consumed; text() takes it up as new markup.
            m_mode = Text; // never closed
        } else {
            ++m_i;
        }
    }

    void subset()
    {
        // Only these three characters can begin something here; the rest is skipped in one go.
        while (m_i < m_line.size() && QByteArrayView("<%]").indexOf(m_line[m_i]) < 0)
            ++m_i;
        if (m_i == m_line.size())
            return;
        if (startsHere("<!--")) {
            open(4, Html::SGMLComment, SubsetComment);
        } else if (startsHere("<?")) {
            open(2, Html::XMLStart, SubsetInstruction);
        } else if (startsHere("<!")) {
            declarationStart(SubsetDeclaration, Html::SGMLBlockDefault);
        } else if (m_line[m_i] == '%') {
            reference(Html::SGMLEntity, Html::SGMLBlockDefault);
        } else if (m_line[m_i] == ']') {
            // The bracket belongs to the outer declaration again, hence the style without "Block".
            colour(m_i, Html::SGMLDefault);
            ++m_i;
            m_mode = SubsetEnd;
        } else {
            ++m_i;
        }
    }

    void subsetDeclaration()
    {
        const char c = m_line[m_i];
        if (c == '"' || c == '\'') {
            literal(SubsetDouble, Html::SGMLDoubleQuotedString);
        } else if (c == '>') {
            ++m_i;
            // No colour change is needed: what follows in the subset has the style that the
            // declaration's own text already had.
            m_mode = Subset;
        } else if (c == '%') {
            reference(Html::SGMLEntity, Html::SGMLBlockDefault);
        } else {
            ++m_i;
        }
    }

    void subsetEnd()
    {
        // Between ']' and '>' other characters are passed over without a change of style.
        const char c = m_line[m_i];
        if (c == '>') {
            ++m_i;
            m_mode = Text;
            colour(m_i, Html::Default);
        } else if (c == '<') {
            m_mode = Text; // never closed
        } else {
            ++m_i;
        }
    }

    // A view only: the caller's bytes must stay in place during the scan.
    QByteArrayView m_line;
    // Byte offset of the next character to read. It does not go beyond the line's size, which
    // startsHere() needs for slicing.
    qsizetype m_i = 0;
    bool m_html;
    // Not owned; null when only the state word is wanted.
    QList<ColourBlock> *m_blocks;
    Mode m_mode = Text;
    Raw m_raw = NoRaw;
    bool m_opens = false;
    int m_depth = 0;
};

} // namespace

int MarkupLineParser::ParseLine(int state, QByteArrayView line, QList<ColourBlock> *blocks) const
{
    // The Scanner lasts for this one line. The parser itself keeps nothing between calls, so lines
    // can be parsed again from any stored state word.
    return Scanner(line, state, m_dialect == Dialect::Html, blocks).run();
}

int MarkupLineParser::foldDepth(int state) const
{
    // State 0 gives depth 0 and not -1, which is how LineLexer learns that markup folds.
    return int((static_cast<unsigned>(state) >> kDepthShift) & unsigned(kMaxDepth));
}

} // namespace tc
