// Fuzz target: the schema model compiled from any text. Only our error may leave.
#include "platform/dom/ComError.h"
#include "platform/som/Schema.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        som::compileSchema(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QString());
    } catch (const dom::ComError &) {
    }
    return 0;
}
