#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a start: register or unregister the automation server, run
// hidden for an automation client, and which file to open.
struct StartCommandLine
{
    enum class Registration { None, Register, Unregister };

    Registration registration = Registration::None;
    // Started by an automation client (or for embedding): no splash, no file, no tip, hidden.
    bool automation = false;
    QString fileName;

    // The splash and the tip of the day belong to a start a user made.
    bool showSplash() const { return !automation; }

    // The arguments after the program's name. A registration switch counts only as the whole
    // last argument, so a file whose path ends in "RegServer" is still a file.
    static StartCommandLine parse(const QStringList &arguments);
};
