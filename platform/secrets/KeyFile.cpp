/*
 * Keeps a random secret key in a file and hands it out as a Key. KeyFile::load first tries to
 * create the file with new random bytes; when the file is already there, it opens it and lets
 * readKey check owner, mode and size before the bytes are used. Trying creation first avoids a gap
 * between asking whether the file exists and making it. libsodium must be started before either
 * path, since it supplies the random bytes.
 */
#include "platform/secrets/KeyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace secrets {

namespace {

// sodium_init answers 0 at first, 1 when already started and -1 on failure, hence the test for >=
// 0. The static runs it once and keeps the answer.
bool initialised()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString systemError(const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Reads exactly the key's bytes from an open descriptor after checking what it is.
bool readKey(int descriptor, const QString &path, Key &key, QString *error)
{
    // Asks the open descriptor, not the path, so the file checked is the very file read below.
    struct stat info{};
    if (fstat(descriptor, &info) != 0) {
        *error = systemError(path);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        *error = QStringLiteral("%1 is not a file of this user.").arg(path);
        return false;
    }
    // Any bit for group or others refuses the file: 0600 passes, 0640 leaves 040 and fails.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *error = QStringLiteral("%1 may be read by other users; it is not used.").arg(path);
        return false;
    }
    // The size must match exactly, so a longer file is refused as well as a shorter one.
    if (info.st_size != Key::Size || read(descriptor, key.data(), Key::Size) != Key::Size) {
        *error = QStringLiteral("%1 does not hold a key.").arg(path);
        return false;
    }
    return true;
}

bool createKey(const QByteArray &encoded, const QString &path, Key &key, QString *error)
{
    // O_EXCL: a file that appeared meanwhile is read, not overwritten.
    const int descriptor = open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    randombytes_buf(key.data(), Key::Size);
    // fsync puts the key on disk before anyone seals with it; text sealed under a lost key could
    // not be opened again.
    const bool written = write(descriptor, key.data(), Key::Size) == Key::Size && fsync(descriptor) == 0;
    close(descriptor);
    if (!written) {
        *error = systemError(path);
        unlink(encoded.constData());
    }
    return written;
}

} // namespace

Key::Key()
{
    m_bytes.fill(0);
}

Key::~Key()
{
    // Unlike a plain fill, this wipe is not dropped by the optimiser although the memory is not
    // read afterwards.
    sodium_memzero(m_bytes.data(), m_bytes.size());
}

// Every copy owns its bytes and wipes them in its own destructor.
Key::Key(const Key &other) = default;
Key &Key::operator=(const Key &other) = default;

QString KeyFile::defaultLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/secret.key");
}

std::optional<Key> KeyFile::load(const QString &path, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (!initialised()) {
        *error = QStringLiteral("The encryption library could not be started.");
        return std::nullopt;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray encoded = QFile::encodeName(path);
    Key key;
    if (createKey(encoded, path, key, error))
        return key;
    if (!error->isEmpty())
        return std::nullopt;
    // O_NOFOLLOW makes a symlink in the last path component fail with ELOOP, which gets its own
    // message below.
    const int descriptor = open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        *error =
            errno == ELOOP ? QStringLiteral("%1 is a symbolic link; it is not used.").arg(path) : systemError(path);
        return std::nullopt;
    }
    const bool ok = readKey(descriptor, path, key, error);
    close(descriptor);
    if (!ok)
        return std::nullopt;
    return key;
}

} // namespace secrets
