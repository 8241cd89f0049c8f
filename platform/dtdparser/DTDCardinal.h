#pragma once

#include <QString>

namespace dtd {

// How often a content item may occur. The numbers are the codes the generators read.
enum class DTDCardinal : int {
    None = 0,       // exactly once
    Optional = 1,   // ?
    ZeroOrMore = 2, // *
    OneOrMore = 3,  // +
};

// "", "?", "*" or "+".
inline QString cardinalSuffix(DTDCardinal cardinal)
{
    switch (cardinal) {
    case DTDCardinal::Optional: return QStringLiteral("?");
    case DTDCardinal::ZeroOrMore: return QStringLiteral("*");
    case DTDCardinal::OneOrMore: return QStringLiteral("+");
    case DTDCardinal::None: break;
    }
    return QString();
}

} // namespace dtd
