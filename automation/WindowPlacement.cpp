#include "automation/WindowPlacement.h"

#include <algorithm>

namespace {

// One axis: the length cut to the room (never below the minimum), the start moved so the
// length lies within the room as far as it can. In 64 bits: the far edge of a window at 2^31-1
// does not fit an int.
std::pair<int, int> placedOnAxis(qint64 start, qint64 length, qint64 minimum, qint64 roomStart, qint64 room)
{
    const qint64 least = std::max<qint64>(1, minimum);
    const qint64 placedLength = std::clamp<qint64>(length, least, std::max(least, room));
    const qint64 placedStart =
        std::clamp<qint64>(start, roomStart, roomStart + std::max<qint64>(0, room - placedLength));
    return {int(placedStart), int(placedLength)};
}

} // namespace

QRect placedOnScreen(int left, int top, int width, int height, const QSize &minimum, const QRect &available)
{
    const auto [x, w] = placedOnAxis(left, width, minimum.width(), available.left(), available.width());
    const auto [y, h] = placedOnAxis(top, height, minimum.height(), available.top(), available.height());
    return {x, y, w, h};
}
