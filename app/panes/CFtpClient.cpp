/*
 * Connects to an FTP site and moves single files between the server and local copies. Connect
 * turns the typed text into a login and, on success, sets the site folder name that local paths
 * are built from. Download and Upload both get their path from transferPath, run the session with
 * a progress callback and hand a failed outcome to reportFailure. Errors are shown to the user
 * here, so callers get just a bool; List is the exception and returns the outcome without a
 * message.
 */
#include "app/panes/CFtpClient.h"

#include "app/panes/FtpCopySaves.h"
#include "app/panes/FtpLocalCopy.h"
#include "app/panes/PaneHost.h"
#include "app/panes/TransferProgress.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"

#include <QFile>
#include <QObject>
#include <QUrl>

namespace {

constexpr int StringInvalidUrl = 61465;
constexpr int StringOpenFailed = 61466;
constexpr int DefaultPort = 21;

void showError(const QString &text)
{
    fw::Prompt::show(text, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
}

// The site text as a URL: as typed when it names its scheme, else with "ftp://" in front.
QUrl siteUrl(const QString &site)
{
    const QString text = site.trimmed();
    const QUrl typed(text, QUrl::StrictMode);
    if (typed.isValid() && text.contains(QLatin1String("://")))
        return typed;
    return QUrl(QStringLiteral("ftp://") + text, QUrl::StrictMode);
}

} // namespace

CFtpClient::CFtpClient(TempFolderSource tempFolder, PaneHost *host) : m_tempFolder(std::move(tempFolder)), m_host(host)
{}

CFtpClient::~CFtpClient() = default;

bool CFtpClient::Connect(const QString &site, const QString &userName, const QString &password)
{
    // The old session ends before the new text is checked, so a failed Connect leaves the client
    // disconnected with an empty URL path. m_siteFolder keeps its former value until a connection
    // succeeds.
    m_session.close();
    m_strUrlPath.clear();
    const QUrl url = siteUrl(site);
    const QString scheme = url.scheme().toLower();
    const bool tls = scheme == QLatin1String("ftps") || scheme == QLatin1String("ftpes");
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("ftp") && !tls)) {
        fw::Prompt::show(StringInvalidUrl);
        return false;
    }
    fw::WaitCursor wait;
    net::FtpLogin login;
    login.host = url.host();
    login.port = url.port(DefaultPort);
    login.requireTls = tls;
    login.caFile = m_caFile;
    // A user name without a password, or the reverse, is dropped and the login keeps its default
    // values.
    if (!userName.isEmpty() && !password.isEmpty()) {
        login.user = userName;
        login.password = password.toUtf8();
    }
    const net::FtpOutcome outcome = m_session.open(login);
    login.password.fill(0);
    if (!outcome.ok()) {
        showError(QObject::tr("Could not connect to %1: %2")
                      .arg(QStringLiteral("%1:%2").arg(login.host).arg(login.port), outcome.error));
        return false;
    }
    m_siteFolder = FtpLocalCopy::siteFolderName(login.host, login.port);
    m_strUrlPath = url.path();
    return true;
}

bool CFtpClient::Close()
{
    // Only the session ends: the URL path and the site folder stay, so GetUrlPath and GetLocalPath
    // still answer for the last site.
    m_session.close();
    return true;
}

net::FtpOutcome CFtpClient::List(const QString &folder, QList<net::FtpEntry> &entries)
{
    fw::WaitCursor wait;
    return m_session.list(folder, entries);
}

QString CFtpClient::localPath(const QString &remoteFolder, const QString &fileName, bool createFolders,
                              QString *why) const
{
    // Without a folder source the base folder is passed as an empty string. The why pointer may be
    // null, as GetLocalPath shows.
    return FtpLocalCopy::path(m_tempFolder ? m_tempFolder() : QString(), m_siteFolder, remoteFolder, fileName,
                              createFolders, why);
}

QString CFtpClient::GetLocalPath(const QString &remoteFolder, const QString &fileName, bool createFolders) const
{
    return localPath(remoteFolder, fileName, createFolders, nullptr);
}

void CFtpClient::reportFailure(const net::FtpOutcome &outcome, const QString &failedText, const QString &name) const
{
    switch (outcome.status) {
    case net::FtpOutcome::Status::NotFound: fw::Prompt::show(StringOpenFailed); break;
    case net::FtpOutcome::Status::Cancelled:
        fw::Prompt::show(QObject::tr("The transfer of %1 was cancelled; nothing was changed.").arg(name),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Information);
        break;
    // failedText holds %1 for the name and %2 for the error. Both are filled in by one arg call,
    // so a "%2" within a file name is not replaced.
    default: showError(failedText.arg(name, outcome.error)); break;
    }
}

QString CFtpClient::transferPath(const QString &remoteFolder, const QString &fileName, bool createFolders) const
{
    // Being disconnected gives an empty path without a message; a path that cannot be formed is
    // explained to the user. Callers therefore just return false on an empty result.
    if (!IsConnected())
        return {};
    QString why;
    const QString local = localPath(remoteFolder, fileName, createFolders, &why);
    if (local.isEmpty())
        showError(why);
    return local;
}

bool CFtpClient::Download(const QString &remotePath, const QString &remoteFolder, const QString &fileName)
{
    const QString local = transferPath(remoteFolder, fileName, true);
    if (local.isEmpty())
        return false;
    fw::WaitCursor wait;
    // The commit comes only after the session reports success, so a failed or cancelled transfer
    // leaves through the return above it with the writer uncommitted.
    FtpLocalCopy::Writer copy(local);
    if (!copy.open()) {
        showError(QObject::tr("%1 cannot be written: %2").arg(local, copy.errorString()));
        return false;
    }
    TransferProgress progress(QObject::tr("Downloading %1...").arg(fileName));
    const net::FtpOutcome outcome = m_session.download(remotePath, copy.device(), progress.callback());
    if (!outcome.ok()) {
        reportFailure(outcome, QObject::tr("The download of %1 failed: %2"), fileName);
        return false;
    }
    if (!copy.commit()) {
        showError(QObject::tr("%1 cannot be written: %2").arg(local, copy.errorString()));
        return false;
    }
    // The result does not depend on the editor: once the copy is committed the download counts as
    // done, even with no host or when no document opens.
    if (fw::Document *document = m_host ? m_host->OpenDocumentByExtension(local) : nullptr)
        FtpCopySaves::tellWhereSavesGo(*document, local, fileName);
    return true;
}

bool CFtpClient::Upload(const QString &remotePath, const QString &remoteFolder, const QString &fileName)
{
    // The local copy is opened before the server is asked, so a missing copy changes nothing there.
    const QString local = transferPath(remoteFolder, fileName, false);
    if (local.isEmpty())
        return false;
    // What is sent is the file on disk, so edits not yet saved in the editor are not part of the
    // upload.
    QFile copy(local);
    if (!copy.open(QIODevice::ReadOnly)) {
        showError(QObject::tr("There is no local copy of %1 to send: %2").arg(fileName, copy.errorString()));
        return false;
    }
    fw::WaitCursor wait;
    TransferProgress progress(QObject::tr("Uploading %1...").arg(fileName));
    const net::FtpOutcome outcome = m_session.upload(copy, remotePath, progress.callback());
    if (!outcome.ok()) {
        reportFailure(outcome, QObject::tr("The upload of %1 failed: %2"), fileName);
        return false;
    }
    return true;
}
