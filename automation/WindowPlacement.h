#pragma once

#include <QRect>
#include <QSize>

// The place a client asks for, cut to the available area of the screen and moved into it: a
// window far larger than any screen stalls the window system or breaks the connection to it.
// Values are those of the client, any 32-bit number. The window keeps its minimum size; one
// larger than the screen starts at the area's top left corner.
QRect placedOnScreen(int left, int top, int width, int height, const QSize &minimum, const QRect &available);
