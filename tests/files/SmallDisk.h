#pragma once

#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>

// A memory file system of a few pages, mounted on a temporary folder that only this thread
// sees (it gets a mount namespace of its own). Mounting needs the right to (root); where it is
// missing, isMounted() is false.
class SmallDisk
{
public:
    // Options of tmpfs: "size=64k", "nr_inodes=2" (the root folder and one file).
    explicit SmallDisk(const char *options)
    {
        const QByteArray path = m_folder.path().toLocal8Bit();
        m_mounted = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                    && mount("tmpfs", path.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(m_folder.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};
