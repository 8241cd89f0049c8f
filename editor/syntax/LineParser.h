#pragma once

#include <QByteArrayView>
#include <QList>

namespace tc {

// From `position` (a byte offset in the line) on, the line is drawn in colour class `colour`.
struct ColourBlock
{
    int position = 0;
    int colour = 0;
    bool operator==(const ColourBlock &) const = default;
};

// The kit's colour classes that line parsers use.
namespace Colour {
constexpr int Normal = 2;
constexpr int Keyword = 11;
constexpr int Comment = 16;
} // namespace Colour

// Colours one line at a time: a view that colours its own lines supplies one. The state
// word the previous line returned comes in (0 for the first line); the returned word goes to
// the next line. Without blocks the caller only wants the state word.
class LineParser
{
public:
    virtual ~LineParser() = default;
    virtual int ParseLine(int state, QByteArrayView line, QList<ColourBlock> *blocks) const = 0;
    // The nesting depth a state word carries, by which lines fold; -1 for a syntax that does
    // not fold.
    virtual int foldDepth(int /*state*/) const { return -1; }
};

} // namespace tc
