/*
 * Finds the place for a downloaded file below a base folder and fills it without disturbing an
 * earlier copy. path() checks the names, then enters or creates one folder after another and
 * returns the file's path, or an empty string with the reason. A Writer on that path is used in
 * the order open, write to device(), commit; without a successful commit its temporary file goes
 * away with it.
 */
#include "app/panes/FtpLocalCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace FtpLocalCopy {

namespace {

// Lets a caller report the reason and return the empty path in one statement; why may be null.
QString refused(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return {};
}

// A folder on the way: made when missing (and wanted), else it must be a real folder.
bool enterFolder(const QString &folder, bool create, QString *why)
{
    // The link test comes first because exists() and isDir() follow links: a link to a folder
    // would pass as a folder, and a dangling one would look missing.
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        refused(why, QObject::tr("%1 is a symbolic link.").arg(folder));
        return false;
    }
    if (info.exists()) {
        if (info.isDir())
            return true;
        refused(why, QObject::tr("%1 is not a folder.").arg(folder));
        return false;
    }
    // Makes a single level, open to the owner alone from the start. If something else takes the
    // name after the check above, mkdir fails and the folder is refused.
    if (create && mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    refused(why, create ? QObject::tr("The folder %1 cannot be created.").arg(folder)
                        : QObject::tr("There is no local copy in %1.").arg(folder));
    return false;
}

} // namespace

// For example, "Files" with port 2121 gives "files_2121", and "A:B" with port 21 gives "a_b".
QString siteFolderName(const QString &host, int port)
{
    QString name = host.toLower();
    if (port != 21)
        name += QLatin1Char('_') + QString::number(port);
    for (QChar &c : name) {
        const bool allowed =
            (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        if (!allowed)
            c = u'_';
    }
    // These would name the base folder itself or its parent. An empty name becomes "_", "."
    // becomes "__" and ".." becomes "___".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.replace(QLatin1Char('.'), QLatin1Char('_')).prepend(QLatin1Char('_'));
    return name;
}

bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString path(const QString &base, const QString &site, const QString &remoteFolder, const QString &name, bool create,
             QString *why)
{
    if (base.isEmpty())
        return refused(why, QObject::tr("There is no private temporary folder."));
    // Empty pieces are skipped: "/pub//docs/" gives "pub" and "docs", and "/" gives none, which
    // puts the file directly in the site's folder.
    const QStringList pieces = remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // All names are checked before the first folder is made, so a refused name leaves no folders
    // behind.
    for (const QString &piece : pieces + QStringList{site, name}) {
        if (!isUsableName(piece))
            return refused(why, QObject::tr("The remote name \"%1\" cannot be used for a local copy.").arg(piece));
    }
    QString folder = base + QLatin1Char('/') + site;
    if (!enterFolder(folder, create, why))
        return {};
    for (const QString &piece : pieces) {
        folder += QLatin1Char('/') + piece;
        if (!enterFolder(folder, create, why))
            return {};
    }
    const QString file = folder + QLatin1Char('/') + name;
    // A file that does not exist yet is accepted, even when create is not set.
    const QFileInfo existing(file);
    if (existing.isSymLink() || (existing.exists() && !existing.isFile()))
        return refused(why, QObject::tr("%1 is not a plain file.").arg(file));
    return file;
}

// The temporary file lies in the same folder as the target, because rename cannot move a file
// between file systems.
Writer::Writer(const QString &path) : m_path(path), m_file(path + QStringLiteral(".XXXXXX.part")) {}

bool Writer::open()
{
    return m_file.open();
}

bool Writer::commit()
{
    // Buffered bytes may fail to reach the file only now, on a full disk for instance, so this
    // must succeed before the earlier copy is replaced.
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    m_file.close();
    // rename(2) replaces the earlier copy in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0) {
        // m_file knows nothing of this failure, so the reason is kept in m_error, which
        // errorString() prefers.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The temporary name is no longer in use, so nothing is left to remove. On the failing paths
    // above automatic removal stays on.
    m_file.setAutoRemove(false);
    return true;
}

} // namespace FtpLocalCopy
