#pragma once

#include "tests/support/TestPaths.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QString>

inline QString fixture(const char *name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/dtd/") + QLatin1String(name);
}

// The exception a parse raised; one with line -1 and the text "<no error>" when it raised none.
template <typename Parse>
DTDParseException failureOf(Parse parse)
{
    try {
        parse();
    } catch (const DTDParseException &e) {
        return e;
    }
    return DTDParseException(QStringLiteral("<no error>"));
}
