/*
 * Carries out FTP work over one libcurl handle that lives from open() to close(), so that later
 * requests can reuse the connection. Each operation describes itself in a Request and passes it to
 * perform(), which checks the names, sets the options, blocks until libcurl is done and turns its
 * code into an FtpOutcome. During the transfer libcurl calls back into the same Request to move
 * bytes and report progress, and flags left there explain a failure afterwards. Apart from the
 * login, perform() refuses a request until open() has succeeded.
 */
#include "platform/net/FtpSession.h"

#include <QIODevice>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace net {

namespace {

constexpr long ConnectTimeoutSeconds = 30;
// A transfer that moves less than a byte a second for a minute has stalled.
constexpr long StallSeconds = 60;

void initialiseOnce()
{
    // libcurl's global setup has to precede its other calls. call_once runs it for the first
    // session alone, and a thread that comes at the same moment waits until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QStringList segmentsOf(const QString &path)
{
    // Extra slashes disappear: "/a//b/" gives a and b, while "/" and an empty path give no
    // segments, which stands for the root.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Control characters would end the FTP command a path is sent in and start another.
bool isSafePath(const QString &path)
{
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// The form that goes into FTP commands. It is not percent-encoded, since a command is sent as it
// stands, unlike the URL that perform() builds.
QString absolutePath(const QStringList &segments)
{
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

FtpOutcome failure(FtpOutcome::Status status, const QString &error)
{
    return {status, error};
}

} // namespace

// What one call wants done, together with what the callbacks note while it runs. It lives on the
// caller's stack for the length of perform(), is the context pointer of each callback, and owns
// neither the device nor the progress function.
struct FtpSession::Request
{
    enum class Kind { Login, List, Download, Upload, Commands };
    Kind kind = Kind::Login;
    QStringList segments;
    bool folder = false;
    QIODevice *device = nullptr;
    const FtpProgress *progress = nullptr;
    // Sent before the transfer.
    QList<QByteArray> commands;
    // Sent after the transfer, and only if that went well.
    QList<QByteArray> commandsAfter;
    QByteArray listing;
    bool listingTooLong = false;
    bool deviceFailed = false;
    // The bytes arrived, the rename after them was refused.
    bool renameFailed = false;

    static size_t collect(char *data, size_t size, size_t count, void *context)
    {
        auto *request = static_cast<Request *>(context);
        const size_t bytes = size * count;
        // Tested before the append, so the listing stays within the limit. Returning a count other
        // than the one offered makes libcurl stop with CURLE_WRITE_ERROR, and the flag tells
        // perform() the reason.
        if (request->listing.size() + qint64(bytes) > MaxListingBytes) {
            request->listingTooLong = true;
            return 0;
        }
        request->listing.append(data, qsizetype(bytes));
        return bytes;
    }

    static size_t write(char *data, size_t size, size_t count, void *context)
    {
        auto *request = static_cast<Request *>(context);
        const qint64 bytes = qint64(size * count);
        // A short write counts as a failure too, for example on a full disk; the bytes that did
        // fit stay in the device.
        if (request->device->write(data, bytes) != bytes) {
            request->deviceFailed = true;
            return 0;
        }
        return size_t(bytes);
    }

    static size_t read(char *data, size_t size, size_t count, void *context)
    {
        auto *request = static_cast<Request *>(context);
        // libcurl takes a return of 0 as the end of the data, so a source must have its bytes at
        // hand when it is read.
        const qint64 bytes = request->device->read(data, qint64(size * count));
        if (bytes < 0) {
            request->deviceFailed = true;
            return CURL_READFUNC_ABORT;
        }
        return size_t(bytes);
    }

    static int report(void *context, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
    {
        auto *request = static_cast<Request *>(context);
        const bool up = request->kind == Kind::Upload;
        // The caller's function returns true to go on, while libcurl wants 0 for that and aborts
        // on anything else; perform() then reports Cancelled. A total is 0 as long as libcurl does
        // not know it. The pointer is not tested because this callback is installed only when
        // progress is set.
        return (*request->progress)(up ? upNow : downNow, up ? upTotal : downTotal) ? 0 : 1;
    }
};

FtpSession::FtpSession()
{
    initialiseOnce();
}

FtpSession::~FtpSession()
{
    close();
}

void FtpSession::close()
{
    // The cleanup also ends the connection. Clearing the pointer afterwards makes a second close()
    // harmless and lets perform() see that there is no handle.
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
    m_curl = nullptr;
    m_login.password.fill(0);
    m_login = {};
    m_open = false;
}

FtpOutcome FtpSession::open(const FtpLogin &login)
{
    // A session already in use is ended first, so a failed open() leaves neither the old
    // connection nor a new one.
    close();
    if (login.host.isEmpty())
        return failure(FtpOutcome::Status::Failed, QStringLiteral("No server was named."));
    m_login = login;
    m_curl = curl_easy_init();
    // The root folder: logging in and changing to it, no file asked for.
    Request request;
    // The kind stays Login, the one that perform() lets through while m_open is still false.
    request.folder = true;
    FtpOutcome outcome =
        m_curl ? perform(request)
               : failure(FtpOutcome::Status::Failed, QStringLiteral("The network library could not be started."));
    if (!outcome.ok()) {
        close();
        return outcome;
    }
    m_open = true;
    return outcome;
}

FtpOutcome FtpSession::list(const QString &folder, QList<FtpEntry> &entries)
{
    // Emptied before the request, so a failure leaves no entries of an earlier folder behind.
    entries.clear();
    Request request;
    request.kind = Request::Kind::List;
    request.segments = segmentsOf(folder);
    request.folder = true;
    const FtpOutcome outcome = perform(request);
    if (outcome.ok())
        entries = parseFtpListing(request.listing);
    return outcome;
}

FtpOutcome FtpSession::download(const QString &file, QIODevice &sink, const FtpProgress &progress)
{
    Request request;
    request.kind = Request::Kind::Download;
    request.segments = segmentsOf(file);
    request.device = &sink;
    // Only the address is kept, which is enough because perform() returns after the last callback.
    // An empty function becomes nullptr and switches progress reports off.
    request.progress = progress ? &progress : nullptr;
    return perform(request);
}

// Sends the bytes under a temporary name and renames them when they are complete, so a broken
// transfer does not leave half a file under the real name. For "/a/b.txt" the upload goes to
// "/a/.b.txt.part", and RNFR and RNTO then turn that into "/a/b.txt".
FtpOutcome FtpSession::upload(QIODevice &source, const QString &file, const FtpProgress &progress)
{
    const QStringList target = segmentsOf(file);
    // The root has no last segment to build the temporary name from.
    if (target.isEmpty())
        return failure(FtpOutcome::Status::NotFound, QStringLiteral("No remote file was named."));
    QStringList temporary = target;
    temporary.last() = QLatin1Char('.') + target.last() + QStringLiteral(".part");
    const QByteArray temporaryPath = absolutePath(temporary).toUtf8();
    const QByteArray targetPath = absolutePath(target).toUtf8();

    Request request;
    request.kind = Request::Kind::Upload;
    request.segments = temporary;
    request.device = &source;
    request.progress = progress ? &progress : nullptr;
    request.commandsAfter = {"RNFR " + temporaryPath, "RNTO " + targetPath};
    FtpOutcome outcome = perform(request);
    if (outcome.ok())
        return outcome;
    // The bytes did not all arrive, so what there is of the temporary file is deleted. The result
    // of that is ignored: the caller should learn why the upload failed, not whether the tidying
    // worked.
    if (!request.renameFailed) {
        runCommands({QStringLiteral("DELE ") + absolutePath(temporary)});
        return outcome;
    }
    // Some servers refuse to rename over an existing file: remove it first. The upload stays
    // under its temporary name when that fails too, so nothing is lost.
    const FtpOutcome replaced =
        runCommands({QStringLiteral("DELE ") + absolutePath(target), QStringLiteral("RNFR ") + absolutePath(temporary),
                     QStringLiteral("RNTO ") + absolutePath(target)});
    // libcurl sends no further command after a refused one, so if the old file cannot be deleted
    // the rename is not tried again.
    if (replaced.ok())
        return replaced;
    return failure(FtpOutcome::Status::Failed, QStringLiteral("The server kept the uploaded bytes as %1 but did not "
                                                              "put them in place of %2: %3")
                                                   .arg(absolutePath(temporary), absolutePath(target), replaced.error));
}

FtpOutcome FtpSession::rename(const QString &from, const QString &to)
{
    // FTP renames in two steps: RNFR names the existing file, and RNTO must come right after it on
    // the same connection. Sending both in one request ensures this.
    return runCommands({QStringLiteral("RNFR ") + absolutePath(segmentsOf(from)),
                        QStringLiteral("RNTO ") + absolutePath(segmentsOf(to))});
}

FtpOutcome FtpSession::remove(const QString &file)
{
    return runCommands({QStringLiteral("DELE ") + absolutePath(segmentsOf(file))});
}

// Sends the commands in order within a single request. With no segments and folder set, the URL is
// the root folder, so no file is involved besides those the commands name.
FtpOutcome FtpSession::runCommands(const QStringList &commands)
{
    Request request;
    request.kind = Request::Kind::Commands;
    request.folder = true;
    for (const QString &command : commands)
        request.commands.append(command.toUtf8());
    return perform(request);
}

FtpOutcome FtpSession::perform(Request &request)
{
    if (!m_curl || (!m_open && request.kind != Request::Kind::Login))
        return failure(FtpOutcome::Status::Failed, QStringLiteral("There is no FTP connection."));
    // Percent-encoding would not keep a control character out of the command, because libcurl
    // decodes the path again before sending it.
    for (const QString &segment : std::as_const(request.segments)) {
        if (!isSafePath(segment))
            return failure(FtpOutcome::Status::NotFound, QStringLiteral("The remote name holds control characters."));
    }
    // Commands need their own check, since their paths are not in segments: rename() and remove()
    // leave that list empty.
    for (const QList<QByteArray> *list : {&request.commands, &request.commandsAfter}) {
        for (const QByteArray &command : *list) {
            if (!isSafePath(QString::fromUtf8(command)))
                return failure(FtpOutcome::Status::NotFound,
                               QStringLiteral("The remote name holds control characters."));
        }
    }

    // An IPv6 address is written in brackets; the path starts at the server's root ("%2F").
    const QString host = m_login.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_login.host + QLatin1Char(']')
                                                                 : QString::fromLatin1(QUrl::toAce(m_login.host));
    QByteArray url = "ftp://" + host.toUtf8() + ':' + QByteArray::number(m_login.port) + "/%2F";
    // Encoding each segment by itself keeps a "?" or "#" in a name from being read as URL syntax.
    // The segments "a b" and "c.txt" give "/%2F/a%20b/c.txt".
    for (const QString &segment : std::as_const(request.segments))
        url += '/' + QUrl::toPercentEncoding(segment);
    // The closing slash tells libcurl that the path is a folder; without it the last segment is
    // taken as a file to transfer.
    if (request.folder)
        url += '/';

    CURL *curl = static_cast<CURL *>(m_curl);
    // Drops the options of the previous request but keeps the live connection, which makes reuse
    // possible. Everything needed must therefore be set again below.
    curl_easy_reset(curl);
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray user = m_login.user.toUtf8();
    const QByteArray caFile = m_login.caFile.toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
    // its other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, StallSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    // Without a user name libcurl logs in anonymously, and the password is not used.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_login.password.constData());
    }
    // Requires TLS for both the control and the data connection, and the request fails if the
    // server does not offer it. Left unset, libcurl uses plain FTP.
    if (m_login.requireTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // An empty name leaves libcurl's default certificates in force.
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());

    switch (request.kind) {
    case Request::Kind::Login:
    // Without a body libcurl logs in, changes to the folder and sends any commands, but fetches
    // nothing.
    case Request::Kind::Commands: curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); break;
    case Request::Kind::List:
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Request::collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
        break;
    case Request::Kind::Download:
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Request::write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
        break;
    case Request::Kind::Upload:
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Request::read);
        curl_easy_setopt(curl, CURLOPT_READDATA, &request);
        // The size announced is what is left from the current position: 1000 bytes read from
        // position 200 give 800. A sequential device cannot tell its size, so none is announced.
        if (!request.device->isSequential())
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                             curl_off_t(request.device->size() - request.device->pos()));
        break;
    }
    if (request.progress) {
        // Progress reports are off by default, and libcurl does not call the function until they
        // are switched on.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Request::report);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    }
    // Returns nullptr for an empty list, and the matching option is then not set. libcurl copies
    // each string into the list but not the list itself, so both lists must stay alive until the
    // transfer is over.
    auto commandList = [](const QList<QByteArray> &commands) {
        curl_slist *list = nullptr;
        for (const QByteArray &command : commands)
            list = curl_slist_append(list, command.constData());
        return list;
    };
    curl_slist *before = commandList(request.commands);
    curl_slist *after = commandList(request.commandsAfter);
    if (before)
        curl_easy_setopt(curl, CURLOPT_QUOTE, before);
    if (after)
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, after);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(before);
    curl_slist_free_all(after);
    // Options hold pointers into this frame; none may outlive it.
    curl_easy_reset(curl);

    // The buffer holds the more exact message, often with the server's reply code; when it is
    // empty, the general text for the code stands in.
    const QString reason = QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(code));
    switch (code) {
    case CURLE_OK: return {};
    case CURLE_LOGIN_DENIED:
        return failure(FtpOutcome::Status::Failed,
                       QStringLiteral("The server refused the user name or password (%1).").arg(reason));
    case CURLE_ABORTED_BY_CALLBACK:
        return failure(FtpOutcome::Status::Cancelled, QStringLiteral("The transfer was cancelled."));
    // These codes mean that the server turned down this path or file, for instance a folder it
    // would not enter, while the connection itself worked. The status lets a caller tell that from
    // a general failure.
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED: return failure(FtpOutcome::Status::NotFound, reason);
    case CURLE_QUOTE_ERROR:
        // Only upload() sets commandsAfter, and it sends no commands before the transfer, so a
        // refused command there means that the bytes are already on the server. upload() decides
        // by this flag whether to keep the temporary file.
        request.renameFailed = !request.commandsAfter.isEmpty();
        return failure(FtpOutcome::Status::Failed, reason);
    case CURLE_WRITE_ERROR:
        // A listing has no device. errorString() is therefore reached only through deviceFailed,
        // which is set by the callbacks that use one.
        if (request.listingTooLong)
            return failure(FtpOutcome::Status::Failed, QStringLiteral("The folder's listing is too long."));
        if (request.deviceFailed)
            return failure(
                FtpOutcome::Status::Failed,
                QStringLiteral("The local file could not be written: %1").arg(request.device->errorString()));
        return failure(FtpOutcome::Status::Failed, reason);
    default:
        if (request.deviceFailed)
            return failure(FtpOutcome::Status::Failed,
                           QStringLiteral("The local file could not be read: %1").arg(request.device->errorString()));
        return failure(FtpOutcome::Status::Failed, reason);
    }
}

} // namespace net
