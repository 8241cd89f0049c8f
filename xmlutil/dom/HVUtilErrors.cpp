/*
 * Words the toolkit's exceptions as text, either rethrown as a fresh HVXException or returned for
 * a held exception_ptr. Both routes take a ComError's wording from ComErrorText, so the same error
 * reads alike in each.
 */
#include "xmlutil/dom/HVUtil.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/ExceptionText.h"
#include "xmlutil/dom/HVXException.h"

QString HVUtil::ComErrorText(const dom::ComError &error)
{
    // A description of zero or one character counts as missing, and the source is then left out
    // too.
    if (error.description().size() < 2)
        return QStringLiteral("Halvery Util Component Error...");
    const QString format = QStringLiteral("\n\t") + QStringLiteral("Error source:") + QStringLiteral(" %1 \n\t")
                           + QStringLiteral("Error description:") + QStringLiteral(" %2 \n");
    // The two-argument arg fills both markers in one pass, so a "%2" inside the source text stays
    // as it is.
    return format.arg(error.source(), error.description());
}

void HVUtil::ThrowAgain(const dom::ComError &error)
{
    throw HVXException(ComErrorText(error));
}

void HVUtil::ThrowAgain(const DTDParseException &error)
{
    throw HVXException(error.getMessage());
}

void HVUtil::ThrowAgain(const HVXException &error)
{
    throw HVXException(error.getMessage());
}

void HVUtil::ThrowAgain()
{
    throw HVXException(QStringLiteral("Unhandled exception"));
}

std::optional<QString> toolkitExceptionText(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined, so this case must leave before the try.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const DTDParseException &e) {
        return e.getMessage();
    } catch (const HVXException &e) {
        return e.getMessage();
    } catch (const dom::ComError &e) {
        return HVUtil::ComErrorText(e);
    } catch (...) {
        return std::nullopt;
    }
}
