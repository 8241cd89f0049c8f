#pragma once

#include <QString>

namespace automation {

// Registration for activation on the session bus: the service file that lets the bus start
// this program with -Automation, and the interface descriptions clients build against.
class ServiceRegistration
{
public:
    enum class Result {
        Registered,
        FoldersFailed, // the registration folders could not be made
        FilesFailed,   // the service file or an interface description could not be written
    };

    // dataHome is $XDG_DATA_HOME (or its default); programPath the absolute path of this program.
    static Result registerServer(const QString &dataHome, const QString &programPath);
    // Removes the service file; the interface descriptions stay. True when no service file is
    // left.
    static bool unregisterServer(const QString &dataHome);

    static QString serviceFile(const QString &dataHome);
    static QString interfaceFolder(const QString &dataHome);
    // The service file's text; the program path is quoted for the bus's command-line parser.
    static QByteArray serviceFileText(const QString &programPath);
};

} // namespace automation
