#pragma once

#include <QString>
#include <QtGlobal>

namespace files {

// What a file looks like on disk at one moment: enough to tell that another program wrote
// it, put another file in its place or removed it since.
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    // Follows symbolic links: what counts is the file the path leads to.
    static FileStamp of(const QString &path);

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

} // namespace files
