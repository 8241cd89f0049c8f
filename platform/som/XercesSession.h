#pragma once

#include <xercesc/util/PlatformUtils.hpp>

namespace som {

// Xerces-C counts its initialisations, so each user may bracket its own.
struct XercesSession
{
    XercesSession() { xercesc::XMLPlatformUtils::Initialize(); }
    ~XercesSession() { xercesc::XMLPlatformUtils::Terminate(); }
    XercesSession(const XercesSession &) = delete;
    XercesSession &operator=(const XercesSession &) = delete;
};

} // namespace som
