#pragma once

#include "platform/net/FtpSession.h"

#include <QString>
#include <functional>

class PaneHost;

// The main window's connection to one FTP site: connects with the site text the user typed,
// copies a remote file into the private temporary folder and opens the copy in the editor,
// and writes that copy back to the server. Connecting, listing and transfers block under the
// wait cursor; a transfer that runs for a while shows its progress and can be cancelled.
//
// A site text "ftps://host" (or "ftpes://host") asks for TLS on the connection; "ftp://" and a
// text without a scheme connect in the clear. The password is kept in memory only while
// connected and is never shown, logged or stored.
class CFtpClient
{
public:
    // The folder the local copies go below (the private temporary folder); empty when there is none.
    using TempFolderSource = std::function<QString()>;

    explicit CFtpClient(TempFolderSource tempFolder, PaneHost *host = nullptr);
    virtual ~CFtpClient();
    CFtpClient(const CFtpClient &) = delete;
    CFtpClient &operator=(const CFtpClient &) = delete;

    void setHost(PaneHost *host) { m_host = host; }
    // Certificates to trust in place of the system's for TLS sites.
    void setCertificateAuthorities(const QString &file) { m_caFile = file; }

    // Anonymous unless both the user name and the password are given.
    bool Connect(const QString &site, const QString &userName, const QString &password);
    bool Close();
    bool IsConnected() const { return m_session.isOpen(); }
    // The path part of the last connected site text ("/pub/docs/a.xml").
    QString GetUrlPath() const { return m_strUrlPath; }

    // The remote path, folder and name as the FTP pane forms them ("/pub/docs//a.xml",
    // "pub/docs/", "a.xml"). True when the copy was written (and handed to the editor) or sent.
    bool Download(const QString &remotePath, const QString &remoteFolder, const QString &fileName);
    bool Upload(const QString &remotePath, const QString &remoteFolder, const QString &fileName);
    // The local copy's path; empty when a name is refused or a folder cannot be made.
    QString GetLocalPath(const QString &remoteFolder, const QString &fileName, bool createFolders) const;

    // The entries of a remote folder, in the server's order.
    net::FtpOutcome List(const QString &folder, QList<net::FtpEntry> &entries);

private:
    QString localPath(const QString &remoteFolder, const QString &fileName, bool createFolders, QString *why) const;
    // The local copy's path for a transfer; empty, after saying why, when there is none.
    QString transferPath(const QString &remoteFolder, const QString &fileName, bool createFolders) const;
    void reportFailure(const net::FtpOutcome &outcome, const QString &failedText, const QString &name) const;

    TempFolderSource m_tempFolder;
    PaneHost *m_host;
    net::FtpSession m_session;
    QString m_caFile;
    QString m_strUrlPath;
    QString m_siteFolder;
};
