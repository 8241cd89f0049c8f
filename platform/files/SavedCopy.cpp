/*
 * Keeps a copy of a file's old content while that file is written over. make() puts the copy and a
 * note of its origin into a fresh folder under savedCopiesFolder(); restoreInto() writes the copy
 * back, and discard() removes copy, note and folder. A copy that was not discarded stays on disk,
 * where takeUnfinishedSaveCopies() finds it by comparing the noted path with the one asked for.
 */
#include "platform/files/SavedCopy.h"

#include "platform/files/FileDescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Beside each copy, the path of the file it was taken from; written once the copy is whole.
const QString OriginName = QStringLiteral(".origin");

QString tr(const char *text)
{
    return QCoreApplication::translate("files::SavedCopy", text);
}

// The path a file is known by, so that two names of one file compare equal.
QString fileIdentity(const QString &path)
{
    const QFileInfo info(path);
    // Empty when the path leads to no existing file; the absolute path then stands in, with links
    // unresolved.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

int openAt(const QString &path, int flags, mode_t mode = 0600)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Makes the new entries of a folder last through a crash.
void syncFolder(const QString &folder)
{
    const FileDescriptor fd(openAt(folder, O_RDONLY | O_DIRECTORY));
    if (fd.isOpen())
        fsync(fd.get());
}

// A new folder, readable only by the user, for one copy.
QString makeCopyFolder(QString &error)
{
    const QString root = savedCopiesFolder();
    if (root.isEmpty() || !QDir().mkpath(root)) {
        error = tr("there is no folder for a copy of the file (%1)").arg(root);
        return {};
    }
    // mkpath leaves the mode to the umask, so the root is closed to other users here, also when it
    // existed already.
    chmod(QFile::encodeName(root).constData(), 0700);
    QByteArray pattern = QFile::encodeName(root + QStringLiteral("/XXXXXX"));
    if (!mkdtemp(pattern.data())) {
        error = tr("no copy of the file can be kept in %1: %2").arg(root, systemErrorText(errno));
        return {};
    }
    syncFolder(root);
    return QFile::decodeName(pattern);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    FileDescriptor fd(openAt(path, O_WRONLY | O_CREAT | O_EXCL));
    return fd.isOpen() && writeAllAt(fd.get(), bytes.constData(), bytes.size(), 0) && fsync(fd.get()) == 0
           && fd.reset();
}

} // namespace

SavedCopy::SavedCopy(QString folder, QString path, qint64 size)
    : m_folder(std::move(folder))
    , m_path(std::move(path))
    , m_size(size)
{}

std::optional<SavedCopy> SavedCopy::make(const QString &origin, int fd, qint64 size, QString &error)
{
    const QString folder = makeCopyFolder(error);
    if (folder.isEmpty())
        return std::nullopt;
    SavedCopy copy(folder, folder + QLatin1Char('/') + QFileInfo(origin).fileName(), size);
    FileDescriptor out(openAt(copy.m_path, O_WRONLY | O_CREAT | O_EXCL));
    // The chain stops at the first step that fails, which leaves its errno for the message below.
    const bool copied = out.isOpen() && copyContent(fd, out.get(), size) && fsync(out.get()) == 0 && out.reset()
                        && writeFile(folder + QLatin1Char('/') + OriginName, QFile::encodeName(fileIdentity(origin)));
    if (!copied) {
        // The message is built before discard(), whose own calls may change errno.
        error = tr("no copy of the file can be kept in %1: %2").arg(folder, systemErrorText(errno));
        copy.discard();
        return std::nullopt;
    }
    syncFolder(folder);
    return copy;
}

bool SavedCopy::restoreInto(int fd) const
{
    const FileDescriptor in(openAt(m_path, O_RDONLY));
    // The truncation cuts off what a longer new text left: 100 old bytes put back over 150 written
    // ones end at 100.
    return in.isOpen() && copyContent(in.get(), fd, m_size) && ftruncate(fd, off_t(m_size)) == 0 && fsync(fd) == 0;
}

void SavedCopy::discard() const
{
    // The note goes first, so if the program ends midway, the copy left without it is not reported
    // as unfinished. rmdir removes only an empty folder.
    QFile::remove(m_folder + QLatin1Char('/') + OriginName);
    QFile::remove(m_path);
    QDir().rmdir(m_folder);
}

QString savedCopiesFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/save-copies");
}

QStringList takeUnfinishedSaveCopies(const QString &path)
{
    const QString root = savedCopiesFolder();
    if (root.isEmpty() || path.isEmpty())
        return {};
    const QByteArray wanted = QFile::encodeName(fileIdentity(path));
    QStringList copies;
    for (const QFileInfo &folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        QFile origin(folder.filePath() + QLatin1Char('/') + OriginName);
        if (!origin.open(QIODevice::ReadOnly) || origin.readAll() != wanted)
            continue;
        origin.close();
        // Hidden files are listed too, because the copied file's own name may start with a dot.
        QStringList names = QDir(folder.filePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeOne(OriginName);
        // Removing the note claims the copy, so a later call does not report it again; a copy
        // whose note cannot be removed is left out.
        if (names.size() == 1 && origin.remove())
            copies.append(folder.filePath() + QLatin1Char('/') + names.first());
    }
    return copies;
}

} // namespace files
