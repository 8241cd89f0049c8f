#include "platform/framework/Guarded.h"

#include "platform/framework/Prompt.h"

#include <QList>

namespace fw {

namespace {

QList<ExceptionTranslator> &translators()
{
    static QList<ExceptionTranslator> registered;
    return registered;
}

} // namespace

void addExceptionTranslator(ExceptionTranslator translator)
{
    translators().append(std::move(translator));
}

QString currentExceptionText()
{
    const std::exception_ptr error = std::current_exception();
    if (error) {
        for (const ExceptionTranslator &translate : std::as_const(translators())) {
            try {
                if (std::optional<QString> text = translate(error))
                    return *text;
            } catch (...) {
                // A translator that fails knows nothing; the next one is asked.
            }
        }
    }
    return QStringLiteral("Halvery Util Component Error...");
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
