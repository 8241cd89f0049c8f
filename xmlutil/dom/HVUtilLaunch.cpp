/*
 * Finds a browser, starts programs detached and turns a failed start into an HVXException.
 * OpenWebPage gets a browser path from the lookups, which record what they find in the registry,
 * and passes it to LaunchExe. When a start fails, QProcess's error text is traced back to an
 * errno, the errno to a code, and the code to the message thrown.
 */
#include "xmlutil/dom/HVUtil.h"

#include "platform/settings/RegistryKey.h"
#include "xmlutil/dom/HVXException.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

using settings::RegistryKey;

namespace {

const QString kDefaultBrowserKey = QStringLiteral("Software\\Halvery\\Browsers\\Default");
const QString kAlternativeBrowserKey = QStringLiteral("Software\\Halvery\\Browsers\\Alternative");

struct StartError
{
    int code;
    const char *text;
};

constexpr StartError kStartErrorTexts[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

// The system errors of a failed start and the codes whose texts describe them.
struct ErrnoCode
{
    int error;
    int code;
};

// Several errors may share one code, as ENOTDIR, ENAMETOOLONG and ELOOP share 3. A code used here
// needs a row in kStartErrorTexts, or its message becomes the unknown-error text.
constexpr ErrnoCode kErrnoCodes[] = {
    {EAGAIN, 0}, {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EACCES, 5},
    {EPERM, 5},  {EISDIR, 5}, {ENOMEM, 8},  {ENOEXEC, 11},     {ETXTBSY, 26},
};

[[noreturn]] void throwCantOpenLink(const QString &reason)
{
    throw HVXException(QStringLiteral("Can't open link:\n\n") + reason);
}

QString unknownErrorText(int code)
{
    return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
}

// QProcess tells why a start failed only as text ("execv: <reason>"); find the system error
// whose reason that is.
int errnoOfStartFailure(const QString &errorString)
{
    constexpr int kLastErrno = 255;
    // Compares the end of the message with the system's text for each number in turn, so "execv: "
    // followed by the text of ENOENT gives ENOENT. The ": " in front keeps a short reason from
    // matching the tail of a longer one.
    for (int error = 1; error <= kLastErrno; ++error) {
        if (errorString.endsWith(QStringLiteral(": ") + qt_error_string(error)))
            return error;
    }
    // Zero has no row in kErrnoCodes, so an unrecognised reason ends as "Unknown Error (0)
    // occurred."
    return 0;
}

bool folderIsMissing(const QString &program)
{
    // A bare name is looked for on the search path and names no folder, so only a program with a
    // slash is tested.
    return program.contains(QLatin1Char('/')) && !QFileInfo(program).dir().exists();
}

[[noreturn]] void reportStartFailure(const QString &program, int error)
{
    // The system reports ENOENT for a missing file and a missing folder alike. Switching to
    // ENOTDIR picks code 3, the path message, instead of code 2.
    if (error == ENOENT && folderIsMissing(program))
        error = ENOTDIR;
    for (const ErrnoCode &known : kErrnoCodes) {
        // ReportWinExecError throws, so the first matching row ends the loop.
        if (known.error == error)
            HVUtil::ReportWinExecError(known.code);
    }
    // The number shown here is the errno itself, not one of the table codes.
    throwCantOpenLink(unknownErrorText(error));
}

void beep()
{
    // Library code must not need a GUI: only an existing QApplication beeps.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

// The browser recorded under the key while it is still installed; else the first candidate
// found on the search path, recorded for the next lookup.
QString lookUpBrowser(const QString &keyPath, const QStringList &candidates)
{
    QString recorded;
    // findExecutable accepts a full path as well as a bare name and answers empty when nothing
    // executable is there, so a browser removed since it was recorded leads to a new search.
    if (HVUtil::GetRegKey(HKEY_CURRENT_USER, keyPath, recorded) == ERROR_SUCCESS && !recorded.isEmpty()
        && !QStandardPaths::findExecutable(recorded).isEmpty())
        return recorded;
    for (const QString &candidate : candidates) {
        const QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty()) {
            // The empty value name is the one GetRegKey reads, which is how the next lookup finds
            // this path. The result of the write is not checked.
            RegistryKey::create(keyPath).writeString(QString(), found);
            return found;
        }
    }
    return {};
}

} // namespace

long HVUtil::GetRegKey(HKEY root, const QString &subkey, QString &value)
{
    long status = ERROR_SUCCESS;
    const auto key = RegistryKey::open(root, subkey, RegistryKey::Access::Read, &status);
    if (key) {
        // Without a readable text the caller's value keeps its old content while the status can
        // still be ERROR_SUCCESS. Callers therefore have to test the text too, as lookUpBrowser
        // does.
        if (const auto text = key->readString(QString()))
            value = *text;
    }
    return status;
}

QString HVUtil::GetIEPath()
{
    // The desktop's default browser.
    return lookUpBrowser(kDefaultBrowserKey, {QStringLiteral("xdg-open")});
}

QString HVUtil::GetNetscapePath()
{
    return lookUpBrowser(kAlternativeBrowserKey,
                         {QStringLiteral("firefox"), QStringLiteral("chromium"), QStringLiteral("google-chrome")});
}

bool HVUtil::LaunchExe(const QString &program, const QStringList &arguments)
{
    // The program and each argument go to the new process as they are: no shell, no splitting.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // startDetached lets the new program outlive this local QProcess.
    if (!program.isEmpty() && process.startDetached())
        return true;
    // An empty program was never started, so there is no error text to read; ENOENT gives it the
    // "file was not found" message.
    const int error = program.isEmpty() ? ENOENT : errnoOfStartFailure(process.errorString());
    beep();
    // This call throws, so LaunchExe either returns true or does not return at all.
    reportStartFailure(program, error);
}

void HVUtil::ReportWinExecError(int code)
{
    for (const StartError &known : kStartErrorTexts) {
        if (known.code == code)
            throwCantOpenLink(QString::fromUtf8(known.text));
    }
    throwCantOpenLink(unknownErrorText(code));
}

bool HVUtil::OpenWebPage(const QString &url)
{
    QString browser = GetIEPath();
    if (browser.isEmpty())
        browser = GetNetscapePath();
    // With no browser found the name is still empty here, and LaunchExe beeps and throws. The
    // address travels as a single argument, whatever characters it holds.
    return LaunchExe(browser, {url});
}
