#pragma once

#include <QString>

namespace dtd {

// An entity declaration, general or parameter. An internal entity has a replacement text; an
// external one a system identifier (and perhaps a public one), and for an unparsed entity a
// notation.
struct DTDEntity
{
    QString name;
    bool parameter = false;
    QString value;
    QString publicId;
    QString systemId;
    QString notation;
    // Where the declaration stands: relative system identifiers are resolved against it.
    QString baseUri;
    bool external = false;

    bool isExternal() const { return external; }
};

struct DTDNotation
{
    QString name;
    QString publicId;
    QString systemId;
};

} // namespace dtd
