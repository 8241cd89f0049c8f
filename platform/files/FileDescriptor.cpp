/*
 * Turns single pread and pwrite calls, which may move fewer bytes than asked, into whole transfers
 * at explicit offsets, so the descriptors' own file positions stay untouched. Failures come back
 * as false with errno set, and copyContent passes each chunk it reads through writeAllAt.
 */
#include "platform/files/FileDescriptor.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace files {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAllAt(int fd, const char *bytes, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t written = pwrite(fd, bytes, size_t(length), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for callers that report it.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        length -= written;
        offset += written;
    }
    return true;
}

bool copyContent(int from, int to, qint64 length)
{
    constexpr qint64 ChunkBytes = 1 << 20;
    // A copy of 2.5 MiB needs at least three reads: 1 MiB, 1 MiB and 0.5 MiB.
    QByteArray chunk(int(std::min(length, ChunkBytes)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < length;) {
        const ssize_t got = pread(from, chunk.data(), size_t(std::min(length - offset, ChunkBytes)), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the file is shorter than it was a moment ago
            return false;
        }
        if (!writeAllAt(to, chunk.constData(), got, offset))
            return false;
        offset += got;
    }
    return true;
}

bool FileDescriptor::reset(int fd)
{
    const int previous = std::exchange(m_fd, fd);
    return previous < 0 || ::close(previous) == 0;
}

} // namespace files
