#include "platform/files/FileSave.h"

#include "platform/files/SavedCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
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

// The file a save of the path writes: a symbolic link stays and the file it leads to changes.
QByteArray resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return QFile::encodeName(info.absoluteFilePath());
    const QString canonical = info.canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? info.symLinkTarget() : canonical);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Makes a renamed or new entry of the folder last through a crash.
void syncFolder(const QByteArray &folder)
{
    const FileDescriptor fd(openFile(folder, O_RDONLY | O_DIRECTORY));
    if (fd.isOpen())
        fsync(fd.get());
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

FileSave::FileSave(const QString &path) : m_path(path) {}

FileSave::~FileSave()
{
    abandonTemporary();
}

bool FileSave::open()
{
    m_target = resolvedTarget(m_path);
    struct stat info{};
    m_existing = stat(m_target.constData(), &info) == 0;
    if (!m_existing && errno != ENOENT)
        return fail(errno);
    if (m_existing && S_ISDIR(info.st_mode))
        return fail(EISDIR);
    if (m_existing && !S_ISREG(info.st_mode))
        return fail(tr("it is not a regular file"));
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
    // Hidden, beside the file, and short enough for the system's limit on names.
    const QByteArray name = m_target.mid(m_target.lastIndexOf('/') + 1).left(NAME_MAX - 9);
    const QByteArray prefix = folderOf(m_target) + "/." + name + '.';
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QByteArray candidate = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // A new file is made with the user's usual permissions, a replacement takes the old one's.
        const int fd = openFile(candidate, O_WRONLY | O_CREAT | O_EXCL, m_existing ? 0600 : 0666);
        if (fd >= 0) {
            m_fd.reset(fd);
            m_temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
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
    const bool replaced = (!m_existing || fchmod(fd, m_mode) == 0) && fsync(fd) == 0 && m_fd.reset()
                          && rename(m_temporary.constData(), m_target.constData()) == 0;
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

} // namespace files
