/*
 * Hands each request's URL to PreviewBuilder::mayLoad with the stored folder and blocks it on a
 * no; otherwise the request is left untouched.
 */
#include "views/preview/PreviewRequestGuard.h"

#include "views/preview/PreviewBuilder.h"

PreviewRequestGuard::PreviewRequestGuard(QString folder, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_folder(std::move(folder))
{}

void PreviewRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!PreviewBuilder::mayLoad(info.requestUrl(), m_folder))
        info.block(true);
}
