#pragma once

#include "platform/framework/LongWork.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;

namespace fw {

// Progress of a long piece of work with a Cancel button. The dialog appears only once the work
// has run for half a second, and it is modal, so nothing else starts while it shows; it counts
// as long work (LongWork::whenIdle). Without a GUI application the work simply runs to its end.
class Progress
{
public:
    explicit Progress(QString label);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // How far the work is (a total of 0 or less: unknown); false once the user cancelled.
    bool report(qint64 done, qint64 total);
    // report as a function, for work that takes one.
    std::function<bool(qint64 done, qint64 total)> callback();

    // Replaces the dialog (tests answer whether to go on); returns the previous handler.
    // An empty handler restores the dialog.
    using Handler = std::function<bool(const QString &label, qint64 done, qint64 total)>;
    static Handler setHandler(Handler handler);

private:
    LongWork::Span m_span;
    QString m_label;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceShown;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace fw
