#pragma once

#include <QString>
#include <sys/types.h>

// The program's one temporary folder for this user: $XDG_RUNTIME_DIR/lexara, else
// <system temp>/lexara-<uid>. It must be a real folder (not a symlink) owned by the user and
// closed to everyone else; a folder that is not is refused, never used.
class PrivateTempFolder
{
public:
    // Where the folder belongs for this user.
    static QString location();
    // Creates the folder (mode 0700) when missing; the path when the folder is private, else
    // an empty string.
    static QString ensure(const QString &path);
    // True when the path is a folder (not a symlink) owned by the uid that no one else may enter.
    static bool isPrivate(const QString &path, uid_t owner);
    // Deletes the plain files directly inside a private folder of the owner; sub-folders,
    // symlinks and whatever they point to stay. False when the folder was refused.
    static bool removePlainFiles(const QString &path, uid_t owner);
};
