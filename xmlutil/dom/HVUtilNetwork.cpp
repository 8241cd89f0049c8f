/*
 * Answers which network share lies behind a mount folder by scanning the kernel's list of this
 * process's mounts, where the first fitting line wins.
 */
#include "xmlutil/dom/HVUtil.h"

#include <QFile>
#include <QSet>

namespace {

// Mount points in /proc/self/mountinfo write blank, tab, newline and backslash as octal escapes.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray plain;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // "\040" is octal for 32, a blank. The loop's own step skips the backslash and the extra 3
        // its digits; a backslash with fewer than three characters after it is copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            plain += static_cast<char>(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            plain += field[i];
        }
    }
    return QString::fromUtf8(plain);
}

bool isNetworkFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> kNetworkTypes{"cifs", "smb3", "smbfs", "nfs", "nfs4", "fuse.sshfs"};
    return kNetworkTypes.contains(type);
}

} // namespace

QString HVUtil::GetNetworkPathFromMapDrive(const QString &drive)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (drive.isEmpty() || !mounts.open(QIODevice::ReadOnly))
        return {};
    // For "/mnt/x" a mount at "/mnt/x:" matches as well.
    const QString withColon = drive + QLatin1Char(':');
    // Line: id parent dev root mount-point options [optional fields] - type source super-options
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so type and source are counted from the dash,
        // while the mount point stays at index 4.
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size() || !isNetworkFileSystem(fields[dash + 1]))
            continue;
        const QString mountPoint = unescapeMountField(fields[4]);
        if (mountPoint == drive || mountPoint == withColon)
            return unescapeMountField(fields[dash + 2]);
    }
    return {};
}
