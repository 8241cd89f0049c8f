#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace fw {

// The command handlers' catch: work that throws shows the exception's text and the handler
// goes on. The text comes from the registered exception translators; an exception none of
// them knows shows "Halvery Util Component Error...". True when the work finished without an
// exception.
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

// Gives the text to show for an exception it knows, nothing for any other. The layers that
// define exceptions provide one; whoever starts the program registers them, so this layer
// needs none of their types.
using ExceptionTranslator = std::function<std::optional<QString>(const std::exception_ptr &error)>;

// Translators are asked in registration order; the first that knows the exception wins.
void addExceptionTranslator(ExceptionTranslator translator);

} // namespace fw
