/*
 * Decides from the user id, the environment and the program arguments whether the browser engine
 * can be started, and words the reason when it cannot. The overload with parameters depends on the
 * process only through its arguments and the file system; the one without gathers the real values
 * and passes them on.
 */
#include "views/preview/BrowserEngineCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <unistd.h>

namespace {

const QString kNoSandbox = QStringLiteral("--no-sandbox");

bool sandboxOff(const QProcessEnvironment &environment, const QStringList &arguments)
{
    // Unset, empty and "0" leave the sandbox on; another value, such as "1", turns it off.
    const QString disabled = environment.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    // The flags are compared as whole words, so "--no-sandbox-x" does not count as the switch.
    return (!disabled.isEmpty() && disabled != u"0")
           || environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).split(u' ').contains(kNoSandbox)
           || arguments.contains(kNoSandbox);
}

QString helperProgram(const QProcessEnvironment &environment)
{
    // A path named in the environment replaces Qt's own location, and is not checked here: the
    // refusal test does that.
    const QString named = environment.value(QStringLiteral("QTWEBENGINEPROCESS_PATH"));
    if (!named.isEmpty())
        return named;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
}

} // namespace

QString browserEngineRefusal(unsigned effectiveUser, const QProcessEnvironment &environment,
                             const QStringList &arguments, const QString &helperProgram)
{
    // Comes before the helper test, so a root user with both problems is told about the sandbox.
    if (effectiveUser == 0 && !sandboxOff(environment, arguments))
        return QCoreApplication::translate(
            "CLexaraPreview",
            "The preview cannot be shown: Lexara runs as the root user, and the browser engine does not run as root "
            "with its sandbox. Run Lexara as an ordinary user, or start it with QTWEBENGINE_DISABLE_SANDBOX=1 set to "
            "run the browser engine without its sandbox.");
    if (!QFileInfo(helperProgram).isExecutable())
        return QCoreApplication::translate("CLexaraPreview",
                                           "The preview cannot be shown: the browser engine's program %1 is not "
                                           "installed.")
            .arg(helperProgram);
    return QString();
}

QString browserEngineRefusal()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return browserEngineRefusal(geteuid(), environment, QCoreApplication::arguments(), helperProgram(environment));
}
