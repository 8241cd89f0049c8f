/*
 * Shows a document by having a copy of it written to the preview folder and loading that copy into
 * a web view. Activating the tab runs BuildPreview, which checks the size, builds the copy, checks
 * the size again, creates the browser on first use and starts the load. The stack holds a message
 * label and the browser, and m_pagePending with the m_rendering timer decides which of them is in
 * front while a page loads.
 */
#include "views/preview/CLexaraPreview.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"
#include "views/preview/BrowserEngineCheck.h"
#include "views/preview/PreviewBuilder.h"
#include "views/preview/PreviewFolder.h"
#include "views/preview/PreviewRequestGuard.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

PreviewSource sourceOf(CLexaraDoc &doc)
{
    return {doc.GetDom(), doc.title(), doc.pathName(), doc.GetDocumentFolder(), doc.m_strDtdFile};
}

} // namespace

CLexaraPreview::CLexaraPreview(QWidget *parent)
    : QStackedWidget(parent)
    , m_message(new QLabel(this))
    , m_rendering(new QTimer(this))
{
    setObjectName(QStringLiteral("PreView"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    addWidget(m_message);
    m_rendering->setSingleShot(true);
    connect(m_rendering, &QTimer::timeout, this,
            [this] { showMessage(tr("The preview of this document is still being rendered.")); });
}

CLexaraPreview::~CLexaraPreview()
{
    // The page must go before its profile.
    delete m_browser;
    delete m_profile;
}

CLexaraDoc *CLexaraPreview::GetDocument() const
{
    return qobject_cast<CLexaraDoc *>(fw::View::document());
}

void CLexaraPreview::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // When both are the same view the tab did not change, so the copy is not rebuilt.
    if (activated == deactivated)
        return;
    if (CLexaraDoc *doc = GetDocument(); doc && activate) {
        doc->m_nActiveView = PreViewTab;
        BuildPreview();
    }
    fw::View::onActivateView(activate, activated, deactivated);
}

QString CLexaraPreview::message() const
{
    return currentWidget() == m_message ? m_message->text() : QString();
}

void CLexaraPreview::showMessage(const QString &text)
{
    m_message->setText(text);
    setCurrentWidget(m_message);
}

void CLexaraPreview::ensureBrowser(const QString &folder)
{
    // The folder counts in the first call alone: the guard made then stays for the life of the
    // browser.
    if (m_browser)
        return;
    // A profile of its own, kept in memory, whose every request passes the guard.
    m_profile = new QWebEngineProfile;
    // The profile is the guard's parent, so the guard lives as long as the profile that calls it.
    m_profile->setUrlRequestInterceptor(new PreviewRequestGuard(folder, m_profile));
    m_browser = new QWebEngineView;
    // The view is the page's parent, so deleting m_browser in the destructor takes the page along
    // while the profile still exists.
    auto *page = new QWebEnginePage(m_profile, m_browser);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_browser->setPage(page);
    addWidget(m_browser);
    // Load success is not looked at: a failed load also ends the wait and brings the browser to
    // the front.
    connect(m_browser, &QWebEngineView::loadFinished, this, [this] {
        if (!m_pagePending)
            return; // a page the tab no longer waits for
        m_pagePending = false;
        m_rendering->stop();
        setCurrentWidget(m_browser);
    });
}

void CLexaraPreview::showPage(const QString &copy, const QElapsedTimer &sinceSwitch)
{
    // Set before the load starts, so that its loadFinished is recognised as the awaited one.
    m_pagePending = true;
    m_browser->load(QUrl::fromLocalFile(copy));
    setCurrentWidget(m_browser);
    // The time already spent counts: after 700 ms of building the message is due in 1100 ms, and
    // after 2500 ms the wait is 0, so it comes as soon as the event loop runs.
    m_rendering->start(std::max<qint64>(0, AnswerMs - sinceSwitch.elapsed()));
}

bool CLexaraPreview::BuildPreview()
{
    CLexaraDoc *doc = GetDocument();
    const QString folder = PreviewFolder::path();
    if (!doc || folder.isEmpty())
        return false;
    const auto tooLarge = [this](qint64 bytes) {
        showMessage(tr("The document is too large to preview (%1 MB; the preview shows documents up to %2 MB).")
                        .arg(bytes >> 20)
                        .arg(MaxPreviewBytes >> 20));
        return false;
    };
    // Done before the size checks, so that neither the old timer nor a late loadFinished of the
    // former page can replace a message shown below.
    m_pagePending = false;
    m_rendering->stop();
    // Checked before the build to spare the work on a large file. The limit itself, 2097152 bytes,
    // still passes.
    if (doc->GetFileLength() > MaxPreviewBytes)
        return tooLarge(doc->GetFileLength());
    QElapsedTimer sinceSwitch;
    // Started ahead of the build, because the user's wait includes the writing of the copy.
    sinceSwitch.start();
    fw::WaitCursor wait;
    QString copy;
    QStringList refused;
    // The body ends with true, so a false result means it did not run to its end and there is no
    // copy to show.
    if (!fw::guarded(
            [&] {
                PreviewBuilder builder(folder);
                copy = builder.build(sourceOf(*doc));
                refused = builder.refused();
                return true;
            },
            false))
        return false;
    if (copy.isEmpty()) {
        fw::Prompt::show(tr("The preview could not be written into %1.").arg(folder), fw::Prompt::Buttons::Ok,
                         fw::Prompt::Icon::Error);
        return false;
    }
    // Refused files lead to a warning, not a stop: the page is still shown without them.
    if (!refused.isEmpty())
        fw::Prompt::show(tr("These files were not copied for the preview, because their names lead out of the "
                            "document's folder or the preview folder, or they nest too deeply:\n%1")
                             .arg(refused.join(QLatin1Char('\n'))),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Warning);
    // The copy is written from the DOM and can differ in size from the file measured above, so it
    // is measured too.
    if (const qint64 size = QFileInfo(copy).size(); size > MaxPreviewBytes)
        return tooLarge(size);
    // Decided before the engine starts: a refusal then would end the program.
    if (const QString refusal = m_browser ? QString() : browserEngineRefusal(); !refusal.isEmpty()) {
        showMessage(refusal);
        return false;
    }
    ensureBrowser(folder);
    showPage(copy, sinceSwitch);
    return true;
}
