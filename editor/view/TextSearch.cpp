/*
 * Searches and replaces through Scintilla's target range, so a search moves neither the selection
 * nor the scroll position; the caller selects what it wants shown. Each search sets the flags and
 * both target ends anew, and a hit leaves the target on the match. Positions and lengths are UTF-8
 * bytes.
 */
#include "editor/view/TextSearch.h"

#include <Qsci/qsciscintillabase.h>

namespace tc {

namespace {

using Sci = QsciScintillaBase;

unsigned long searchFlags(const FindOptions &options)
{
    unsigned long flags = 0;
    if (options.matchCase)
        flags |= Sci::SCFIND_MATCHCASE;
    if (options.wholeWord)
        flags |= Sci::SCFIND_WHOLEWORD;
    // The C++11 flag only selects the engine; it needs the regular expression flag beside it.
    if (options.regex)
        flags |= Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX;
    return flags;
}

long textLength(QsciScintillaBase &editor)
{
    return editor.SendScintilla(Sci::SCI_GETLENGTH);
}

// Searches from start towards end (backwards when end < start).
std::optional<TextRange> searchBetween(QsciScintillaBase &editor, const FindOptions &options, long start, long end)
{
    const QByteArray pattern = options.text.toUtf8();
    editor.SendScintilla(Sci::SCI_SETSEARCHFLAGS, searchFlags(options));
    editor.SendScintilla(Sci::SCI_SETTARGETSTART, start);
    editor.SendScintilla(Sci::SCI_SETTARGETEND, end);
    const long found =
        editor.SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<uintptr_t>(pattern.size()), pattern.constData());
    // An invalid regular expression also gives a negative result, so it counts as not found.
    if (found < 0)
        return std::nullopt;
    return TextRange{found, editor.SendScintilla(Sci::SCI_GETTARGETEND)};
}

} // namespace

std::optional<TextRange> findText(QsciScintillaBase &editor, const FindOptions &options, long from)
{
    if (options.text.isEmpty())
        return std::nullopt;
    const long length = textLength(editor);
    const long textEnd = options.forward ? length : 0;
    if (auto match = searchBetween(editor, options, from, textEnd))
        return match;
    if (!options.wrap)
        return std::nullopt;
    const long textStart = options.forward ? 0 : length;
    // The second pass covers the rest: from 40 in 100 bytes, forward searches 40 to 100, then 0 to
    // 40; backward 40 to 0, then 100 to 40.
    return searchBetween(editor, options, textStart, from);
}

long replaceMatch(QsciScintillaBase &editor, const FindOptions &options, TextRange match, const QString &replacement)
{
    const QByteArray text = replacement.toUtf8();
    editor.SendScintilla(Sci::SCI_SETTARGETSTART, match.start);
    editor.SendScintilla(Sci::SCI_SETTARGETEND, match.end);
    if (options.regex) {
        // Tagged groups refer to the last search: repeat it on exactly this range.
        searchBetween(editor, options, match.start, match.end);
        editor.SendScintilla(Sci::SCI_REPLACETARGETRE, static_cast<uintptr_t>(text.size()), text.constData());
    } else {
        // Takes the text literally, so a \1 stays as typed.
        editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    }
    // The target now spans the new text: 5 bytes put in place of 10 to 13 give 15.
    return editor.SendScintilla(Sci::SCI_GETTARGETEND);
}

int replaceAllText(QsciScintillaBase &editor, const FindOptions &options, const QString &replacement)
{
    if (options.text.isEmpty())
        return 0;
    FindOptions forward = options;
    forward.forward = true;
    int count = 0;
    long from = 0;
    editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    // The length is read again each time because replacements change it.
    while (auto match = searchBetween(editor, forward, from, textLength(editor))) {
        const long end = replaceMatch(editor, forward, *match, replacement);
        ++count;
        // An empty match would be found again at the same place.
        if (match->start == match->end) {
            if (end >= textLength(editor))
                break;
            // Steps over one whole character, not one byte: x* replaced by - at the start of "ab"
            // ends at 1, and the search goes on from 2.
            from = editor.SendScintilla(Sci::SCI_POSITIONAFTER, end);
        } else {
            // Going on behind the new text keeps a replacement that contains the pattern from
            // being matched again.
            from = end;
        }
    }
    editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
    return count;
}

} // namespace tc
