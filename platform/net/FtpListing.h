#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace net {

struct FtpEntry
{
    QString name;
    bool isFolder = false;
    qint64 size = -1; // -1 when the listing gives none
};

// The entries of an FTP LIST reply in the server's order. Two formats are read: the Unix
// "ls -l" form and the DOS/IIS form. Lines of any other form (such as "total 12"), "." and
// "..", entries that are neither files, folders nor links, and names that are not valid UTF-8
// or hold "/", control characters or U+FFFD are left out: such a name could not be shown as it is,
// asked for again, or stored locally.
QList<FtpEntry> parseFtpListing(const QByteArray &listing);
std::optional<FtpEntry> parseFtpListLine(QByteArrayView line);

// A name that may be shown, sent back to the server and used as a local file name's source.
bool isUsableRemoteName(const QString &name);

} // namespace net
