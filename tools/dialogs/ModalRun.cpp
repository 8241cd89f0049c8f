/*
 * Sends modal dialogs through one replaceable runner held in a function-local static, with
 * QDialog::exec as the fallback.
 */
#include "tools/dialogs/ModalRun.h"

#include <QDialog>

namespace modal {

namespace {

Runner &currentRunner()
{
    static Runner runner;
    return runner;
}

} // namespace

int run(QDialog &dialog)
{
    return currentRunner() ? currentRunner()(dialog) : dialog.exec();
}

Runner setRunner(Runner runner)
{
    return std::exchange(currentRunner(), std::move(runner));
}

} // namespace modal
