#include "platform/framework/Guarded.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "platform/framework/Prompt.h"

#include <exception>

namespace fw {

QString currentExceptionText()
{
    const QString generic = QStringLiteral("Halvery Util Component Error...");
    if (!std::current_exception())
        return generic;
    try {
        throw;
    } catch (const DTDParseException &e) {
        return e.getMessage();
    } catch (const HVXException &e) {
        return e.getMessage();
    } catch (const dom::ComError &e) {
        return HVUtil::ComErrorText(e);
    } catch (...) {
        return generic;
    }
}

bool guarded(const std::function<void()> &work)
{
    QString message;
    try {
        work();
        return true;
    } catch (...) {
        message = currentExceptionText();
    }
    // Shown outside the handler: the box runs an event loop.
    try {
        Prompt::show(message);
    } catch (...) {
        // Nothing may leave a command handler.
    }
    return false;
}

} // namespace fw
