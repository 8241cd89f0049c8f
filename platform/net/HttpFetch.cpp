/*
 * Fetches one http or https address into memory with a blocking libcurl transfer. fetchUrl checks
 * the scheme, sets up a new handle for the call and has libcurl pass the body piece by piece to
 * appendChunk, which collects it in a Download on fetchUrl's stack. The result is then judged from
 * the libcurl code together with the Download's tooLarge flag. Calls share nothing but the
 * one-time library start.
 */
#include "platform/net/HttpFetch.h"

#include <curl/curl.h>
#include <mutex>

namespace net {

namespace {

struct Download
{
    QByteArray data;
    qint64 maxBytes;
    bool tooLarge = false;
};

// Counts the bytes as they arrive, so the limit also holds when the server announces no length.
// The limit itself is allowed: with maxBytes 100 and 90 held, a chunk of 10 is kept and one of 11
// ends the transfer.
size_t appendChunk(char *chunk, size_t size, size_t count, void *context)
{
    auto *download = static_cast<Download *>(context);
    const size_t bytes = size * count;
    if (download->data.size() + qint64(bytes) > download->maxBytes) {
        download->tooLarge = true;
        return 0; // aborts the transfer
    }
    download->data.append(chunk, qsizetype(bytes));
    return bytes;
}

// Must run before the first handle is made; call_once makes threads that arrive together wait
// until the library is ready.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool isHttpUrl(const QString &url)
{
    return url.startsWith(u"http://", Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive);
}

FetchResult fetchUrl(const QString &url, const FetchLimits &limits)
{
    FetchResult result;
    if (!isHttpUrl(url)) {
        result.error = QStringLiteral("Only http and https URLs can be fetched: %1").arg(url);
        return result;
    }
    initialiseOnce();
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("The network library could not be initialised.");
        return result;
    }
    Download download{{}, limits.maxBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(limits.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limits.totalTimeoutSeconds));
    // Refuses early when the server announces a larger size; appendChunk covers the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns HTTP status 400 and above into an error, so an error page is not returned as data.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Tested before the general error, because the abort from appendChunk reaches us as a mere
    // write error.
    if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = QStringLiteral("%1 is larger than %2 bytes.").arg(url).arg(limits.maxBytes);
    } else if (code != CURLE_OK) {
        result.error =
            QStringLiteral("%1: %2").arg(url, QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(code)));
    } else {
        result.ok = true;
        result.data = std::move(download.data);
    }
    return result;
}

} // namespace net
