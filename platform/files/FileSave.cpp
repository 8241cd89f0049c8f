#include "platform/files/FileSave.h"

#include "platform/files/SaveTemporaries.h"
#include "platform/files/SavedCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace files {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("files::FileSave", text);
}

int openFile(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The file a save of the path writes: a followed symbolic link stays and the file it leads to
// changes.
QByteArray resolvedTarget(const QString &path, FileSave::Links links)
{
    const QFileInfo info(path);
    if (!info.isSymLink() || links == FileSave::Links::Replaced)
        return QFile::encodeName(info.absoluteFilePath());
    const QString canonical = info.canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? info.symLinkTarget() : canonical);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The name under which the system shows an open file, unnamed ones included.
QByteArray procPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// Gives an unnamed file a temporary's name; empty with errno set when it could not.
QByteArray linkUnnamed(int fd, const QByteArray &target)
{
    return saveTemporaries::takeName(target, [fd](const QByteArray &candidate) {
        return linkat(AT_FDCWD, procPath(fd).constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
}

// Makes a renamed or new entry of the folder last through a crash.
void syncFolder(const QByteArray &folder)
{
    const FileDescriptor fd(openFile(folder, O_RDONLY | O_DIRECTORY));
    if (fd.isOpen())
        fsync(fd.get());
}

// Why a path that leads to something else than a regular file is not saved to: writing to a
// pipe or a device is no save, and replacing it would take it from the programs that use it.
QString notRegularFile(mode_t mode)
{
    if (S_ISFIFO(mode))
        return tr("it is a named pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("it is a device, not a regular file");
    if (S_ISSOCK(mode))
        return tr("it is a socket, not a regular file");
    return tr("it is not a regular file");
}

// Whether the disk the file is on has the blocks a file of newSize needs beyond those it holds.
bool hasRoomFor(int fd, const struct stat &file, qint64 newSize)
{
    struct statvfs disk{};
    if (fstatvfs(fd, &disk) != 0 || disk.f_frsize == 0)
        return true; // not known: the write itself will tell
    const qint64 unit = qint64(disk.f_frsize);
    const qint64 held = qint64(file.st_blocks) * 512 / unit;
    const qint64 needed = (newSize + unit - 1) / unit - held;
    const qint64 available = qint64(geteuid() == 0 ? disk.f_bfree : disk.f_bavail);
    return needed <= available;
}

} // namespace

FileSave::FileSave(const QString &path, unsigned newFileMode, Links links)
    : m_path(path), m_links(links), m_newFileMode(newFileMode)
{
}

FileSave::~FileSave()
{
    abandonTemporary();
}

bool FileSave::open()
{
    m_target = resolvedTarget(m_path, m_links);
    struct stat info{};
    const bool followed = m_links == Links::Followed;
    m_existing = (followed ? stat(m_target.constData(), &info) : lstat(m_target.constData(), &info)) == 0;
    if (!m_existing && errno != ENOENT)
        return fail(errno);
    // A link that is replaced goes as a file that is not there: the new file is made in its place.
    if (m_existing && S_ISLNK(info.st_mode))
        m_existing = false;
    if (m_existing && S_ISDIR(info.st_mode))
        return fail(EISDIR);
    if (m_existing && !S_ISREG(info.st_mode))
        return fail(notRegularFile(info.st_mode));
    if (!m_existing)
        return createTemporary() || fail(errno);
    // The file must take writing whichever way it is saved.
    FileDescriptor existing(openFile(m_target, O_WRONLY | O_NONBLOCK));
    if (!existing.isOpen())
        return fail(errno);
    m_mode = info.st_mode & 0777;
    if (createTemporary())
        return true;
    // Written in place: the old text is read for its copy before it is written over.
    m_fd.reset(openFile(m_target, O_RDWR));
    if (!m_fd.isOpen())
        return fail(errno);
    m_inPlace = true;
    return true;
}

bool FileSave::createTemporary()
{
    // A new file is made with the user's usual permissions, a replacement takes the old one's.
    const mode_t mode = m_existing ? 0600 : m_newFileMode;
    saveTemporaries::removeStale(m_target);
    FileDescriptor unnamed(openFile(folderOf(m_target), O_TMPFILE | O_WRONLY, mode));
    if (unnamed.isOpen() && access(procPath(unnamed.get()).constData(), F_OK) == 0) {
        // The name it takes at the end is held by this save, as a named temporary is.
        flock(unnamed.get(), LOCK_EX | LOCK_NB);
        m_fd = std::move(unnamed);
        m_unnamed = true;
        return true;
    }
    // A file system without unnamed files.
    const int fd = saveTemporaries::create(m_target, mode, m_temporary);
    if (fd < 0)
        return false;
    m_fd.reset(fd);
    return true;
}

bool FileSave::write(QByteArrayView bytes)
{
    if (!m_fd.isOpen() || !m_error.isEmpty())
        return false;
    if (m_inPlace) {
        m_pending.append(bytes);
        return true;
    }
    if (!writeAllAt(m_fd.get(), bytes.data(), bytes.size(), m_written))
        return fail(errno);
    m_written += bytes.size();
    return true;
}

bool FileSave::commit()
{
    if (!m_fd.isOpen() || !m_error.isEmpty())
        return false;
    return m_inPlace ? commitInPlace() : commitTemporary();
}

bool FileSave::commitTemporary()
{
    const int fd = m_fd.get();
    const bool whole = (!m_existing || fchmod(fd, m_mode) == 0) && fsync(fd) == 0;
    // An unnamed file gets a name only now, beside the file, where the rename takes it.
    const bool named = whole && (!m_unnamed || !(m_temporary = linkUnnamed(fd, m_target)).isEmpty());
    const bool replaced = named && m_fd.reset() && rename(m_temporary.constData(), m_target.constData()) == 0;
    if (!replaced) {
        const int reason = errno;
        abandonTemporary();
        return fail(reason);
    }
    m_temporary.clear();
    syncFolder(folderOf(m_target));
    return true;
}

bool FileSave::commitInPlace()
{
    const int fd = m_fd.get();
    struct stat info{};
    if (fstat(fd, &info) != 0)
        return fail(errno);
    const qint64 newSize = m_pending.size();
    if (!hasRoomFor(fd, info, newSize))
        return fail(ENOSPC);
    QString copyError;
    const std::optional<SavedCopy> copy = SavedCopy::make(QFile::decodeName(m_target), fd, info.st_size, copyError);
    if (!copy)
        return fail(tr("its folder takes no new file, and %1").arg(copyError));
    if (writeAllAt(fd, m_pending.constData(), newSize, 0) && ftruncate(fd, off_t(newSize)) == 0 && fsync(fd) == 0) {
        copy->discard();
        m_pending.clear();
        return m_fd.reset() || fail(errno);
    }
    const int reason = errno;
    if (copy->restoreInto(fd)) {
        copy->discard();
        return fail(reason);
    }
    return fail(tr("%1; the file as it was before this save is kept in %2").arg(systemErrorText(reason), copy->path()));
}

void FileSave::abandonTemporary()
{
    if (m_temporary.isEmpty())
        return;
    m_fd.reset();
    unlink(m_temporary.constData());
    m_temporary.clear();
}

bool FileSave::fail(int error)
{
    return fail(systemErrorText(error));
}

bool FileSave::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    abandonTemporary();
    return false;
}

QString saveWhole(const QString &path, QByteArrayView bytes, unsigned newFileMode, FileSave::Links links)
{
    FileSave file(path, newFileMode, links);
    if (file.open() && file.write(bytes) && file.commit())
        return {};
    return file.errorString();
}

} // namespace files
