#include "app/PrivateTempFolder.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t PrivateMode = 0700;

bool isPrivateStat(const struct stat &info, uid_t owner)
{
    return S_ISDIR(info.st_mode) && info.st_uid == owner && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

QString PrivateTempFolder::location()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && isPrivate(runtime, getuid()))
        return runtime + QStringLiteral("/lexara");
    return QDir::tempPath() + QStringLiteral("/lexara-") + QString::number(getuid());
}

QString PrivateTempFolder::ensure(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // An existing entry is kept as it is; isPrivate decides whether it may be used.
    if (mkdir(encoded.constData(), PrivateMode) != 0 && errno != EEXIST)
        return {};
    return isPrivate(path, getuid()) ? path : QString();
}

bool PrivateTempFolder::isPrivate(const QString &path, uid_t owner)
{
    struct stat info{};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && isPrivateStat(info, owner);
}

bool PrivateTempFolder::removePlainFiles(const QString &path, uid_t owner)
{
    // Work through one descriptor of the folder, so a folder swapped for a symlink after the
    // check cannot redirect the deletions.
    const int folder = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat info{};
    DIR *entries = fstat(folder, &info) == 0 && isPrivateStat(info, owner) ? fdopendir(folder) : nullptr;
    if (!entries) {
        close(folder);
        return false;
    }
    while (const dirent *entry = readdir(entries)) {
        struct stat entryInfo{};
        // Failures are ignored: what cannot be removed stays.
        if (fstatat(folder, entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entryInfo.st_mode))
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
    return true;
}
