/*
 * Writes and removes the files through which the session bus can start the program. Registering
 * makes both folders, writes the service file and then copies the interface descriptions out of
 * the program's resources. It stops at the first failure, and what was written by then stays.
 * Registering and unregistering both take the path from serviceFile, so they agree on the file.
 */
#include "platform/automation/ServiceRegistration.h"

#include "platform/automation/AutomationServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace automation {

namespace {

const QString InterfaceResources = QStringLiteral(":/lexara/dbus-interfaces");

// QSaveFile writes to a temporary file that replaces the target only on commit. A short write or a
// full disk therefore leaves an existing file as it was.
bool writeWhole(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

// Inside double quotes these four characters keep a special meaning, so each gets a backslash:
// /opt/a$b becomes "/opt/a\$b". Spaces need nothing beyond the quotes.
QString quotedForExec(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString ServiceRegistration::serviceFile(const QString &dataHome)
{
    return dataHome + QStringLiteral("/dbus-1/services/") + QString::fromLatin1(AutomationServer::ServiceName)
           + QStringLiteral(".service");
}

QString ServiceRegistration::interfaceFolder(const QString &dataHome)
{
    return dataHome + QStringLiteral("/dbus-1/interfaces");
}

QByteArray ServiceRegistration::serviceFileText(const QString &programPath)
{
    return QByteArrayLiteral("[D-BUS Service]\nName=") + AutomationServer::ServiceName
           + "\nExec=" + quotedForExec(programPath).toUtf8() + " -Automation\n";
}

ServiceRegistration::Result ServiceRegistration::registerServer(const QString &dataHome, const QString &programPath)
{
    const QString services = QFileInfo(serviceFile(dataHome)).path();
    if (!QDir().mkpath(services) || !QDir().mkpath(interfaceFolder(dataHome)))
        return Result::FoldersFailed;
    if (!writeWhole(serviceFile(dataHome), serviceFileText(programPath)))
        return Result::FilesFailed;
    QDirIterator descriptions(InterfaceResources, QDir::Files);
    bool written = false;
    while (descriptions.hasNext()) {
        QFile description(descriptions.next());
        if (!description.open(QIODevice::ReadOnly)
            || !writeWhole(interfaceFolder(dataHome) + QLatin1Char('/') + descriptions.fileName(),
                           description.readAll()))
            return Result::FilesFailed;
        written = true;
    }
    // Finding no descriptions in the resources counts as a failure too, since clients would have
    // nothing to build against.
    return written ? Result::Registered : Result::FilesFailed;
}

bool ServiceRegistration::unregisterServer(const QString &dataHome)
{
    QFile service(serviceFile(dataHome));
    // A missing file is success, so unregistering can be repeated.
    return !service.exists() || service.remove();
}

} // namespace automation
