#pragma once

#include <functional>

class QDialog;

// Runs a dialog modally. Tests replace the run to drive the dialog offscreen and end it
// themselves, as a user would.
namespace modal {

using Runner = std::function<int(QDialog &dialog)>;

// The dialog's result (QDialog::Accepted or Rejected).
int run(QDialog &dialog);
// Returns the previous runner; an empty runner goes back to QDialog::exec.
Runner setRunner(Runner runner);

} // namespace modal
