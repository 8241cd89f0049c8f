#include "automation/BusAnswer.h"

#include "platform/dom/ComError.h"

namespace {

// The D-Bus limit, less room for the message's header and its other arguments.
constexpr qsizetype MaxAnswerBytes = (qsizetype(1) << 27) - (qsizetype(1) << 16);

// A surrogate pair is four bytes, two for each half.
qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}

[[noreturn]] void refuse(qsizetype bytes)
{
    throw dom::ComError(
        E_FAIL, QStringLiteral("automation"),
        QStringLiteral("The answer (%1 MiB) is larger than the 128 MiB a bus message carries").arg(bytes >> 20));
}

} // namespace

QString fittingAnswer(QString text)
{
    if (text.size() * 3 > MaxAnswerBytes) {
        const qsizetype bytes = utf8Size(text);
        if (bytes > MaxAnswerBytes)
            refuse(bytes);
    }
    return text;
}

void checkPathsFit(qsizetype count, qsizetype pathLength)
{
    // Each path is its length, a terminating zero, a length word and padding.
    const qsizetype bytes = count * (pathLength + 8);
    if (bytes > MaxAnswerBytes)
        refuse(bytes);
}
