/*
 * Supplies the progress callback of a transfer: the handler set for the whole program if there is
 * one, else that of the object's own dialog.
 */
#include "app/panes/TransferProgress.h"

namespace {

TransferProgress::Handler &handler()
{
    static TransferProgress::Handler current;
    return current;
}

} // namespace

TransferProgress::TransferProgress(QString label) : m_progress(std::move(label)) {}

TransferProgress::Handler TransferProgress::setHandler(Handler newHandler)
{
    // Handing back the previous handler lets the caller restore it; setting an empty one brings
    // the dialog back.
    return std::exchange(handler(), std::move(newHandler));
}

net::FtpProgress TransferProgress::callback()
{
    // Decided at this call, so set the handler before asking for the callback.
    if (handler())
        return handler();
    return m_progress.callback();
}
