#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the user's data folder (where the program keeps its own files, the copies of files
// written in place among them) at a new folder everyone may write, so that a test acting as
// another user (FilePermissionsApply) has a data folder of its own; the previous one comes
// back when it goes.
class OpenDataFolder
{
public:
    OpenDataFolder() : m_previous(qgetenv("XDG_DATA_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        QFile::setPermissions(m_folder.path(), QFileDevice::Permissions::fromInt(0x7777));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.path()));
    }
    ~OpenDataFolder()
    {
        if (m_hadPrevious)
            qputenv("XDG_DATA_HOME", m_previous);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    OpenDataFolder(const OpenDataFolder &) = delete;
    OpenDataFolder &operator=(const OpenDataFolder &) = delete;

    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious;
};
