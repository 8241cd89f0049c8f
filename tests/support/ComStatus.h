#pragma once

#include "platform/dom/ComError.h"

#include <functional>

// Runs a body and returns the status of the dom::ComError it raised (0 when none).
inline HRESULT statusOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const dom::ComError &e) {
        return e.hr();
    }
    return 0;
}
