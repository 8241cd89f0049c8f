#pragma once

#include <QString>
#include <QStringList>

namespace fw {

// Hands a file or an address to one of the desktop's helper programs (xdg-open, xdg-email).
// The helper ends with a failure when the desktop has no program for the job (no browser, no
// mail program), long after the command that started it: the user is told then.
class DesktopHelper
{
public:
    // Starts the program (an argument list, never a shell); failureText is shown when it ends
    // with a failure. False, and nothing shown, when it could not start: the caller says so.
    static bool start(const QString &program, const QStringList &arguments, const QString &failureText);
};

} // namespace fw
