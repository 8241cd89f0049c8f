#pragma once

#include <QtGlobal>

// Bounds that keep a hostile or broken DTD from exhausting memory, time or the stack.
namespace dtd::limits {

// Parameter entities being expanded at once (one inside another).
constexpr int EntityDepth = 40;
// Nested groups in one content model.
constexpr int GroupDepth = 256;
// Characters of one entity value or attribute default after expansion.
constexpr qsizetype ValueLength = 10'000'000;
// Characters that parameter entities may add, in all: this floor plus this many times the
// size of the DTD itself.
constexpr qint64 ExpansionFloor = 50'000'000;
constexpr qint64 ExpansionRatio = 10;

} // namespace dtd::limits
