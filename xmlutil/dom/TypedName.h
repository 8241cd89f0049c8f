#pragma once

#include "platform/dom/ComError.h"
#include "xmlutil/dom/HVXException.h"

#include <utility>

// A node made from a name the user typed: the DOM's refusal (a prefix declared nowhere where
// the node goes, a name XML does not allow) reaches the user as its reason alone.
template <class Make>
auto typedName(Make &&make) -> decltype(make())
{
    try {
        return std::forward<Make>(make)();
    } catch (const dom::ComError &error) {
        if (error.description().isEmpty())
            throw;
        throw HVXException(error.description());
    }
}
