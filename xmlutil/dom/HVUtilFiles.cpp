#include "xmlutil/dom/HVUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when the test is done with it.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

FileDescriptor openWithoutSideEffects(const QString &path, int mode)
{
    // No creation, no truncation, and no waiting on a FIFO or becoming a terminal's owner.
    return FileDescriptor(::open(QFile::encodeName(path).constData(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool isDirectory(int fd)
{
    struct stat info{};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// Linux has no share modes; "in use elsewhere" is what can be seen: a POSIX or BSD lock that
// another process holds, or the lock file an office suite puts beside a file it has open.
bool isInUseElsewhere(int fd, const QString &path)
{
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    const QFileInfo file(path);
    return QFileInfo::exists(file.dir().filePath(QStringLiteral(".~lock.") + file.fileName() + QLatin1Char('#')));
}

} // namespace

bool HVUtil::IsFileOpen(const QString &path)
{
    // A missing file is not open anywhere; one that cannot be reached counts as unusable.
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    const FileDescriptor fd = openWithoutSideEffects(path, O_RDONLY);
    return !fd.isOpen() || isDirectory(fd.get()) || isInUseElsewhere(fd.get(), path);
}

bool HVUtil::IsFileValid(const QString &path)
{
    const FileDescriptor fd = openWithoutSideEffects(path, O_WRONLY);
    return fd.isOpen() && !isInUseElsewhere(fd.get(), path);
}

QString HVUtil::ReadFileIntoString(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Read in blocks; each block ends at its first zero byte, as text readers see it.
    constexpr qint64 kBlockSize = 1024;
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlockSize);
        if (block.isEmpty())
            break;
        const qsizetype zero = block.indexOf('\0');
        bytes += zero < 0 ? block : block.left(zero);
    }
    bytes.replace("\r\n", "\n");
    return QString::fromUtf8(bytes);
}

QString HVUtil::CreateDir(const QString &path)
{
    QDir().mkdir(path);
    return path;
}
