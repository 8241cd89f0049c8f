/*
 * Passes status texts to one handler shared by the whole program; ids are turned into texts first,
 * and the idle text takes that route too.
 */
#include "platform/framework/StatusText.h"

#include "platform/framework/StringTable.h"

namespace fw {

namespace {
StatusText::Handler &handler()
{
    static StatusText::Handler current;
    return current;
}
} // namespace

void StatusText::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void StatusText::show(const QString &text)
{
    // Calling an empty std::function would throw.
    if (handler())
        handler()(text);
}

void StatusText::show(int stringId)
{
    show(StringTable::text(stringId));
}

void StatusText::showIdle()
{
    show(str::Ready);
}

} // namespace fw
