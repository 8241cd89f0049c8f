/*
 * Shows progress in a dialog created by the first report after the delay. Nothing here interrupts
 * the work: it must stop itself when report answers false.
 */
#include "platform/framework/Progress.h"

#include "platform/framework/DialogParent.h"

#include <QApplication>
#include <QProgressDialog>

namespace fw {

namespace {

constexpr qint64 ShowAfterMs = 500;
// The dialog is repainted a few times a second, not for every step of the work.
constexpr qint64 UpdateEveryMs = 100;

Progress::Handler &handler()
{
    static Progress::Handler current;
    return current;
}

} // namespace

Progress::Progress(QString label) : m_label(std::move(label))
{
    m_running.start();
}

Progress::~Progress() = default;

Progress::Handler Progress::setHandler(Handler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

std::function<bool(qint64, qint64)> Progress::callback()
{
    // The function captures this object, which must outlive it.
    return [this](qint64 done, qint64 total) { return report(done, total); };
}

bool Progress::report(qint64 done, qint64 total)
{
    if (handler())
        return handler()(m_label, done, total);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || m_running.elapsed() < ShowAfterMs)
        return true;
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_label, QObject::tr("Cancel"), 0, 100, dialogParent());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        // Reaching 100 must not reset the dialog, as more reports may follow.
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->show();
    } else if (m_sinceShown.isValid() && m_sinceShown.elapsed() < UpdateEveryMs) {
        // Between repaints the last known answer is given without turning the event loop.
        return !m_dialog->wasCanceled();
    }
    m_sinceShown.start();
    if (total > 0) {
        m_dialog->setMaximum(100);
        // 3 of 8 shows 37.
        m_dialog->setValue(int(done * 100 / total));
    } else {
        // A range of 0 to 0 shows a busy bar.
        m_dialog->setMaximum(0);
    }
    // Lets a click on Cancel arrive before it is asked for below.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

} // namespace fw
