/*
 * Trashes, deletes and renames single entries, checking the paths before the disk is changed.
 * Errors leave through fail, which stores the reason and yields false, so one statement both
 * reports and returns. Symbolic links are tested separately, because QFileInfo otherwise answers
 * for what a link points to.
 */
#include "platform/shell/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace shell {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The trash folder's "files" folder: <data home>/Trash/files, or <mount>/.Trash-<uid>/files
// or <mount>/.Trash/<uid>/files on another file system.
bool isInTrash(const QString &pathInTrash)
{
    // For /home/u/.local/share/Trash/files/a.txt trash is "Trash"; for
    // /mnt/.Trash/1000/files/a.txt trash is "1000" and outer, one level higher, is ".Trash".
    const QFileInfo info(pathInTrash);
    const QDir files = info.dir();
    if (!info.isAbsolute() || files.dirName() != QLatin1String("files"))
        return false;
    const QString trash = QFileInfo(files.absolutePath()).dir().dirName();
    const QString outer = QFileInfo(QFileInfo(files.absolutePath()).absolutePath()).dir().dirName();
    return trash == QLatin1String("Trash") || trash.startsWith(QLatin1String(".Trash-"))
           || outer == QLatin1String(".Trash");
}

} // namespace

bool moveToTrash(const QString &path, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("No file was named."));
    const QFileInfo source(path);
    // exists() is false for a link whose target is gone, yet the link itself can still be trashed.
    if (!source.exists() && !source.isSymLink())
        return fail(error, QStringLiteral("%1 does not exist.").arg(path));
    // Without the user's data folder Qt moves the file into the current directory and still
    // reports success, so the folder must exist first and the result is checked.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return fail(error, QStringLiteral("There is no trash folder for this user."));
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash))
        return fail(error, QStringLiteral("%1 could not be moved to the trash.").arg(path));
    if (!isInTrash(pathInTrash)) {
        // The file has already moved by now, so this tries to put it back under its old path
        // before failure is reported.
        QFile::rename(pathInTrash, path);
        return fail(error, QStringLiteral("%1 could not be moved to the trash.").arg(path));
    }
    return true;
}

bool removePermanently(const QString &path, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("No file was named."));
    const QFileInfo info(path);
    // isDir() is also true for a link to a folder; without the link test the contents of the
    // folder behind it would be deleted.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        return fail(error, QStringLiteral("%1 could not be deleted.").arg(path));
    return true;
}

bool renameEntry(const QString &from, const QString &to, QString *error)
{
    if (from.isEmpty() || to.isEmpty())
        return fail(error, QStringLiteral("No file was named."));
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        return fail(error, QStringLiteral("%1 already exists.").arg(to));
    // The object form of rename keeps errorString() for the message, which the static form cannot
    // give.
    QFile entry(from);
    if (!entry.rename(to))
        return fail(error, QStringLiteral("%1 could not be renamed: %2").arg(from, entry.errorString()));
    return true;
}

} // namespace shell
