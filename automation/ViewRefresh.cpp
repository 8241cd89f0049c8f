#include "automation/ViewRefresh.h"

#include "automation/DocumentView.h"
#include "views/source/CSourceView.h"

#include <algorithm>
#include <utility>

namespace {

// Long enough to span the gap between two calls of a script, short enough to pass unnoticed.
constexpr int PauseMs = 100;

} // namespace

ViewRefresh::ViewRefresh(QObject *parent) : QObject(parent)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, &ViewRefresh::flush);
}

void ViewRefresh::schedule(CLexaraDoc &document)
{
    if (!isPending(document))
        m_pending.append(&document);
    m_pause.start();
}

bool ViewRefresh::isPending(const CLexaraDoc &document) const
{
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&](const QPointer<CLexaraDoc> &pending) { return pending == &document; });
}

void ViewRefresh::flush()
{
    m_pause.stop();
    for (const QPointer<CLexaraDoc> &document : std::exchange(m_pending, {})) {
        if (document)
            refresh(*document);
    }
}

void ViewRefresh::refresh(CLexaraDoc &document)
{
    // The source tab makes its text from the DOM the next time it shows.
    document.SetSourceLoaded(false);
    XmlDocumentWindow *window = document.GetWindow();
    if (!window)
        return;
    // A view that went through the changed content since (the source tab shown) cleared the
    // mark the tree rebuilds by.
    document.SetContentChanged(true);
    window->RebuildTree();
    if (window->GetActiveTab() != SourceViewTab)
        return;
    if (auto *source = viewOf<CSourceView>(document))
        source->UpdateTextFromDOM();
}
