#pragma once

#include <QString>

#include <optional>

class QsciScintillaBase;

namespace tc {

struct FindOptions
{
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false; // ECMAScript syntax; the replacement refers to groups as \1 ... \9
    bool forward = true;
    bool wrap = true;
};

// Byte positions in the editor's text.
struct TextRange
{
    long start = 0;
    long end = 0;
    bool operator==(const TextRange &) const = default;
};

// The next match from a position in the options' direction, wrapping round the text when
// the options allow it.
std::optional<TextRange> findText(QsciScintillaBase &editor, const FindOptions &options, long from);

// Replaces the range, which must be a match of the options; returns the replaced range's new end.
long replaceMatch(QsciScintillaBase &editor, const FindOptions &options, TextRange match, const QString &replacement);

// Replaces every match as one undo step; returns the number of replacements.
int replaceAllText(QsciScintillaBase &editor, const FindOptions &options, const QString &replacement);

} // namespace tc
