#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points the user's data, configuration and runtime folders (settings, the trash, the
// temporary folder) into a private temporary folder, for this process and the programs it
// starts, and names the application as the program does. Create it before the application.
class PrivateUserFolders
{
public:
    PrivateUserFolders()
    {
        for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = m_home.path() + QLatin1Char('/') + QString::fromLatin1(variable);
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(variable, QFile::encodeName(folder));
        }
        QCoreApplication::setOrganizationName(QStringLiteral("Halvery"));
        QCoreApplication::setApplicationName(QStringLiteral("Lexara"));
    }

private:
    QTemporaryDir m_home;
};
