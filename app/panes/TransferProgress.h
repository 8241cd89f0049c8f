#pragma once

#include "platform/framework/Progress.h"
#include "platform/net/FtpSession.h"

#include <QString>
#include <functional>

// Progress of one FTP transfer with a Cancel button (see fw::Progress). The dialog is modal:
// while it shows, nothing starts a second request on the busy connection.
class TransferProgress
{
public:
    explicit TransferProgress(QString label);

    net::FtpProgress callback();

    // Replaces the dialog (tests answer whether to go on); returns the previous handler.
    using Handler = std::function<bool(qint64 done, qint64 total)>;
    static Handler setHandler(Handler handler);

private:
    fw::Progress m_progress;
};
