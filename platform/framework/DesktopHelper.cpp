#include "platform/framework/DesktopHelper.h"

#include "platform/framework/Prompt.h"

#include <QCoreApplication>
#include <QProcess>

namespace fw {

namespace {
constexpr int StartTimeoutMs = 10000;
} // namespace

bool DesktopHelper::start(const QString &program, const QStringList &arguments, const QString &failureText)
{
    // Owned by the application: the helper usually hands over to the browser or mail program
    // and ends long after the command that started it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failureText](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             Prompt::show(failureText, Prompt::Buttons::Ok, Prompt::Icon::Error);
                     });
    process->start(program, arguments);
    if (process->waitForStarted(StartTimeoutMs))
        return true;
    delete process;
    return false;
}

} // namespace fw
