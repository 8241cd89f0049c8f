#pragma once

class QWidget;

namespace fw {

// The window a message box or dialog belongs to: the active window, unless that window may
// go while the dialog is open (the splash closes and deletes itself on a timer, and would
// take the dialog with it); then the main window when it is shown, else none.
QWidget *dialogParent();

} // namespace fw
