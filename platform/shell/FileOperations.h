#pragma once

#include <QString>

namespace shell {

// File operations of the desktop. Each answers whether it worked; error (when given) gets a
// readable reason otherwise. Nothing is done for an empty path.

// Moves a file or folder to the user's trash (freedesktop.org trash, restorable from the
// desktop's trash folder).
bool moveToTrash(const QString &path, QString *error = nullptr);
// Deletes for good; a folder with everything in it. Symbolic links are removed, never followed.
bool removePermanently(const QString &path, QString *error = nullptr);
// Renames a file or folder; an existing target is never replaced.
bool renameEntry(const QString &from, const QString &to, QString *error = nullptr);

} // namespace shell
