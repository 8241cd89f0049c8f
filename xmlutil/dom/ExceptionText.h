#pragma once

#include <QString>
#include <exception>
#include <optional>

// The text a command handler shows for one of the toolkit's exceptions: a DTD parse error's or
// an HVXException's message, a dom::ComError worded as HVUtil::ThrowAgain words it; nothing for
// any other exception. Whoever starts the program registers it with fw::addExceptionTranslator.
std::optional<QString> toolkitExceptionText(const std::exception_ptr &error);
