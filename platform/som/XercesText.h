#pragma once

#include <QString>
#include <xercesc/util/XercesDefs.hpp>

namespace som {

// Xerces-C strings are UTF-16 on every platform we build for.
inline QString fromXerces(const XMLCh *text)
{
    return text ? QString::fromUtf16(reinterpret_cast<const char16_t *>(text)) : QString();
}

inline const XMLCh *toXerces(const QString &text)
{
    return reinterpret_cast<const XMLCh *>(text.utf16());
}

} // namespace som
