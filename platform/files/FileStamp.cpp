/*
 * Takes a file's stamp from a single stat call; an empty path or a failed stat gives the default
 * stamp, whose exists is false.
 */
#include "platform/files/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace files {

FileStamp FileStamp::of(const QString &path)
{
    struct stat info{};
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace files
