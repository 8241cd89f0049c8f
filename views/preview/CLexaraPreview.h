#pragma once

#include "platform/framework/View.h"

#include <QStackedWidget>

class CLexaraDoc;
class QElapsedTimer;
class QLabel;
class QTimer;
class QWebEngineProfile;
class QWebEngineView;

// The PreView tab: each time it becomes the current tab, the document's DOM is written to the
// preview folder with its DTD, entity files and stylesheets beside it, and the browser shows
// that copy with its stylesheet applied (plain XML as a tree). The browser runs no script and
// loads nothing but files inside the preview folder. The browser renders in its own process,
// so the window keeps answering: a document too large to show in time is not previewed (the
// tab says so at once), and when a page has not come 1.8 s after the switch (an answer within
// 2 s, with room for the event loop), the tab says it is still being rendered until it comes.
class CLexaraPreview : public QStackedWidget, public fw::View
{
    Q_OBJECT
public:
    static constexpr qint64 MaxPreviewBytes = qint64(2) << 20;
    static constexpr int AnswerMs = 1800;

    explicit CLexaraPreview(QWidget *parent = nullptr);
    ~CLexaraPreview() override;

    CLexaraDoc *GetDocument() const;
    // The browser stays empty until the tab is first shown.
    void onInitialUpdate() override {}
    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

    // False when nothing new is shown (no folder, a failure shown, or too large).
    bool BuildPreview();
    // Null until the first preview.
    QWebEngineView *browser() const { return m_browser; }
    // The text shown instead of a page; empty while the page is shown.
    QString message() const;

private:
    void showMessage(const QString &text);
    void ensureBrowser(const QString &folder);
    void showPage(const QString &copy, const QElapsedTimer &sinceSwitch);

    QLabel *m_message = nullptr;
    QTimer *m_rendering = nullptr; // says the page is still coming
    bool m_pagePending = false;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_browser = nullptr;
};
