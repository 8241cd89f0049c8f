#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <sys/fsuid.h>

// File permissions as an ordinary user meets them, also when the tests run as root: the
// file-system user and group become "nobody" while this lives (root's override goes with them).
struct FilePermissionsApply
{
    FilePermissionsApply() : previousGroup(setfsgid(65534)), previousUser(setfsuid(65534)) {}
    ~FilePermissionsApply()
    {
        setfsuid(previousUser);
        setfsgid(previousGroup);
    }
    FilePermissionsApply(const FilePermissionsApply &) = delete;
    FilePermissionsApply &operator=(const FilePermissionsApply &) = delete;

    // Gives the owner's permissions to everyone, so "nobody" has them too.
    static bool grantToEveryone(const QString &path, QFileDevice::Permissions ownerPermissions)
    {
        const int owner = int(ownerPermissions);
        return QFile::setPermissions(path,
                                     QFileDevice::Permissions::fromInt(owner | owner >> 4 | owner >> 8 | owner >> 12));
    }

    const int previousGroup;
    const int previousUser;
};
