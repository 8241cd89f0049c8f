/*
 * Picks a popup's corner by flipping and shifting it; the left and top limits come last, so an
 * oversized popup keeps its top-left corner on screen.
 */
#include "app/look/PopupPlacement.h"

#include <algorithm>

namespace look {

QPoint placePopup(const QRect &button, const QSize &popup, const QRect &screen)
{
    // QRect's bottom and right are inclusive, hence each + 1.
    QPoint at(button.left(), button.bottom() + 1);
    if (at.y() + popup.height() > screen.bottom() + 1)
        at.setY(button.top() - popup.height());
    if (at.x() + popup.width() > screen.right() + 1)
        at.setX(screen.right() + 1 - popup.width());
    at.setX(std::max(at.x(), screen.left()));
    at.setY(std::max(at.y(), screen.top()));
    return at;
}

} // namespace look
