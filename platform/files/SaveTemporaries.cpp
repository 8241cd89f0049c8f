#include "platform/files/SaveTemporaries.h"

#include "platform/files/FileDescriptor.h"

#include <QRandomGenerator>

#include <functional>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files::saveTemporaries {

namespace {

const QByteArray Mark = "lexara-";
// The longest random part: a 32-bit number in base 36.
constexpr int RandomLength = 7;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

int openAt(int folder, const char *name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The file's name as a temporary's starts: a dot, the name (cut to fit the system's limit on
// names), a dot and the mark.
QByteArray namePrefix(const QByteArray &target)
{
    return '.' + nameOf(target).left(NAME_MAX - 2 - Mark.size() - RandomLength) + '.' + Mark;
}

// Removes the entry when it is a temporary a save left: one of ours that no living save holds.
void removeIfStale(int folder, const char *name)
{
    struct stat entry{};
    if (fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(entry.st_mode) || entry.st_uid != geteuid()
        || entry.st_nlink != 1)
        return;
    // Read-only and without following a link: opening it changes nothing.
    const FileDescriptor fd(openAt(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat opened{};
    // Removed while the lock is held, so no save can take it up meanwhile.
    if (fd.isOpen() && fstat(fd.get(), &opened) == 0 && opened.st_ino == entry.st_ino && opened.st_dev == entry.st_dev
        && flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
}

} // namespace

QByteArray prefixFor(const QByteArray &target)
{
    return folderOf(target) + '/' + namePrefix(target);
}

QByteArray takeName(const QByteArray &target, const std::function<bool(const QByteArray &)> &make)
{
    const QByteArray prefix = prefixFor(target);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QByteArray candidate = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (make(candidate))
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

int create(const QByteArray &target, unsigned mode, QByteArray &path)
{
    int fd = -1;
    path = takeName(target, [&](const QByteArray &candidate) {
        fd = openAt(AT_FDCWD, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
        return fd >= 0;
    });
    // Held until the save ends; the system lets go of it when the program ends.
    if (fd >= 0)
        flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

void removeStale(const QByteArray &target)
{
    const FileDescriptor folder(openAt(AT_FDCWD, folderOf(target).constData(), O_RDONLY | O_DIRECTORY));
    if (!folder.isOpen())
        return;
    const int listed = dup(folder.get());
    DIR *entries = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            close(listed);
        return;
    }
    const QByteArray prefix = namePrefix(target);
    while (const dirent *entry = readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name.size() > prefix.size() && name.startsWith(prefix))
            removeIfStale(folder.get(), entry->d_name);
    }
    closedir(entries);
}

} // namespace files::saveTemporaries
