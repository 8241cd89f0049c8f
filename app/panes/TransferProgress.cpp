#include "app/panes/TransferProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

constexpr qint64 ShowAfterMs = 500;
// The dialog is repainted a few times a second, not for every block of data.
constexpr qint64 UpdateEveryMs = 100;

TransferProgress::Handler &handler()
{
    static TransferProgress::Handler current;
    return current;
}

} // namespace

TransferProgress::TransferProgress(QString label) : m_label(std::move(label))
{
    m_running.start();
}

TransferProgress::~TransferProgress() = default;

TransferProgress::Handler TransferProgress::setHandler(Handler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

net::FtpProgress TransferProgress::callback()
{
    return [this](qint64 done, qint64 total) { return report(done, total); };
}

bool TransferProgress::report(qint64 done, qint64 total)
{
    if (handler())
        return handler()(done, total);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || m_running.elapsed() < ShowAfterMs)
        return true;
    if (!m_dialog) {
        m_dialog =
            std::make_unique<QProgressDialog>(m_label, QObject::tr("Cancel"), 0, 100, QApplication::activeWindow());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->show();
    } else if (m_sinceShown.isValid() && m_sinceShown.elapsed() < UpdateEveryMs) {
        return !m_dialog->wasCanceled();
    }
    m_sinceShown.start();
    if (total > 0) {
        m_dialog->setMaximum(100);
        m_dialog->setValue(int(done * 100 / total));
    } else {
        m_dialog->setMaximum(0);
    }
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}
