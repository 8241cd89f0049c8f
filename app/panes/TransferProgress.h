#pragma once

#include "platform/net/FtpSession.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;

// Progress of one FTP transfer with a Cancel button. The dialog appears only when the
// transfer has run for half a second, and it is modal: while it shows, the rest of the
// program takes no input, so nothing starts a second request on the busy connection.
class TransferProgress
{
public:
    explicit TransferProgress(QString label);
    ~TransferProgress();
    TransferProgress(const TransferProgress &) = delete;
    TransferProgress &operator=(const TransferProgress &) = delete;

    net::FtpProgress callback();

    // Replaces the dialog (tests answer whether to go on); returns the previous handler.
    using Handler = std::function<bool(qint64 done, qint64 total)>;
    static Handler setHandler(Handler handler);

private:
    bool report(qint64 done, qint64 total);

    QString m_label;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceShown;
    std::unique_ptr<QProgressDialog> m_dialog;
};
