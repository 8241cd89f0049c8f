#pragma once

#include "platform/dom/HResult.h"

#include <QString>

namespace dom {

// The outcome of the last load (IXMLDOMParseError), as a plain value: errorCode 0 means none.
// line and linepos are 1-based; 0 when the error has no position (a missing file).
struct ParseError
{
    HRESULT errorCode = 0;
    QString url;
    QString reason;
    QString srcText;
    long line = 0;
    long linepos = 0;
    long filepos = 0;
};

// "The system cannot locate the object specified": a file or URL that does not exist.
constexpr HRESULT XML_E_OBJECT_NOT_FOUND = hresultFromBits(0x800C0006);

} // namespace dom
