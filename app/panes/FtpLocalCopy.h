#pragma once

#include <QString>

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

} // namespace FtpLocalCopy
