#pragma once

#include <QByteArray>
#include <QString>

namespace net {

struct FetchLimits
{
    qint64 maxBytes = 64 * 1024 * 1024;
    int connectTimeoutSeconds = 10;
    int totalTimeoutSeconds = 60;
};

struct FetchResult
{
    bool ok = false;
    QByteArray data;
    QString error; // readable, when not ok
};

// Downloads an http(s) URL into memory: certificates checked, redirects only to http(s),
// refused beyond the size limit or the time limit. Other schemes are refused.
FetchResult fetchUrl(const QString &url, const FetchLimits &limits = {});

// True for http:// and https:// URLs.
bool isHttpUrl(const QString &url);

} // namespace net
