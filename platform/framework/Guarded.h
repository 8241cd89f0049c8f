#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace fw {

// The command handlers' four catches: a DTD parse error or an HVXException shows its text,
// a dom::ComError shows the text HVUtil::ThrowAgain would give it, anything else shows
// "Halvery Util Component Error...". True when the work finished without an exception.
bool guarded(const std::function<void()> &work);

// As above for work with a result; failResult when an exception was shown.
template <typename Result, typename Work>
Result guarded(Work &&work, Result failResult)
{
    Result result = failResult;
    if (!guarded(std::function<void()>([&] { result = std::forward<Work>(work)(); })))
        return failResult;
    return result;
}

// The text guarded() shows for the exception being handled (inside a catch block).
QString currentExceptionText();

} // namespace fw
