#pragma once

class QMdiArea;
class QMenu;

namespace fw {

// The document windows of an MDI area, listed at the end of a menu (the Window menu) as MDI
// programs list them: a separator, then one entry per window in the order they were opened
// ("&1 title" for the first nine), the active one checked. Choosing an entry brings that
// window to the front. The list is made anew each time the menu opens.
void listWindowsIn(QMenu *menu, QMdiArea *area);

} // namespace fw
