#pragma once

#include <QString>
#include <QTemporaryFile>

// Where the local copies of one FTP site's files go: below the private temporary folder, in
// a folder named by the site, then the remote folders, then the file. Names come from the
// server, so each is checked and nothing on the way may lead elsewhere: no "", ".", "..", no
// "/", "\" or control characters, no symbolic link and nothing but folders on the way, and a
// copy that already exists must be a plain file.
namespace FtpLocalCopy {

// The site's folder: the host in lower case, "_" and the port when it is not 21, every
// character but letters, digits, ".", "-" and "_" replaced by "_".
QString siteFolderName(const QString &host, int port);

bool isUsableName(const QString &name);

// base/site/piece/.../name, with the folders made (mode 0700) when create is set; empty, and
// the reason in why, when it is refused.
QString path(const QString &base, const QString &site, const QString &remoteFolder, const QString &name, bool create,
             QString *why);

// Writes a local copy beside its final name and puts it in place only when every byte has
// arrived, so a failed or cancelled download leaves the earlier copy (or none) as it was.
// Unlike QSaveFile it does not force the bytes to disk: the copy can always be fetched again,
// and waiting for the disk would make a large download a third slower.
class Writer
{
public:
    explicit Writer(const QString &path);
    bool open();
    QIODevice &device() { return m_file; }
    // Replaces the file at the path; false when that failed (the temporary file is removed).
    bool commit();
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

private:
    QString m_path;
    QTemporaryFile m_file;
    QString m_error;
};

} // namespace FtpLocalCopy
