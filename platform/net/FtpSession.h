#pragma once

#include "platform/net/FtpListing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;

namespace net {

// Where and as whom to log in. The password is only ever handed to the network library; it
// is never part of a URL, a message or a log.
struct FtpLogin
{
    QString host;
    int port = 21;
    QString user; // empty: anonymous
    QByteArray password;
    // Explicit TLS ("AUTH TLS") on the control and data connections, refused when the server
    // does not offer it; certificates are checked.
    bool requireTls = false;
    // Certificates to trust in place of the system's (a private certificate authority).
    QString caFile;
};

struct FtpOutcome
{
    enum class Status { Ok, NotFound, Cancelled, Failed };
    Status status = Status::Ok;
    QString error; // readable, when not Ok

    bool ok() const { return status == Status::Ok; }
};

// Progress of a transfer: bytes so far and the total (0 when unknown). Returning false cancels.
using FtpProgress = std::function<bool(qint64 done, qint64 total)>;

// One FTP site on libcurl: passive mode, the control connection kept between requests and
// opened again when the server dropped it. Remote paths are absolute on the server ("/pub/a.xml");
// runs of "/" count as one. Every request blocks until it ends; stalled transfers end after a
// minute without data.
class FtpSession
{
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    // Logs in; the session is open only when that worked.
    FtpOutcome open(const FtpLogin &login);
    // Forgets the login and the password, and closes the connection.
    void close();
    bool isOpen() const { return m_open; }

    FtpOutcome list(const QString &folder, QList<FtpEntry> &entries);
    // Writes the remote file's bytes unchanged into the sink.
    FtpOutcome download(const QString &file, QIODevice &sink, const FtpProgress &progress = {});
    // Stores the source's bytes under a temporary name in the same folder, then renames it
    // over the file, so the remote file is never left half written; a failed or cancelled
    // upload removes the temporary file when the server still answers.
    FtpOutcome upload(QIODevice &source, const QString &file, const FtpProgress &progress = {});
    FtpOutcome rename(const QString &from, const QString &to);
    FtpOutcome remove(const QString &file);

    // Longest listing accepted, so a server cannot fill the memory.
    static constexpr qint64 MaxListingBytes = 64 * 1024 * 1024;

private:
    struct Request;
    FtpOutcome perform(Request &request);
    FtpOutcome runCommands(const QStringList &commands);

    void *m_curl = nullptr;
    FtpLogin m_login;
    bool m_open = false;
};

} // namespace net
