#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace look {

// Where a popup opens under a button: its top-left corner at the button's bottom-left; above
// the button when it would pass the screen's bottom; moved left when it would pass the right
// edge; never beyond the screen's left or top edge. All in global co-ordinates; screen is the
// available area of the button's screen, wherever that screen lies.
QPoint placePopup(const QRect &button, const QSize &popup, const QRect &screen);

} // namespace look
