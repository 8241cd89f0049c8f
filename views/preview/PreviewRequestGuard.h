#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Lets the preview's browser load only local files inside the preview folder: no address,
// no file elsewhere, whoever asks (the page, a stylesheet, a frame).
class PreviewRequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    explicit PreviewRequestGuard(QString folder, QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QString m_folder;
};
