#pragma once

#include "app/look/TVisualTabWindow.h"

#include <functional>

namespace fw {
class View;
}

// The tab window of an XML document window. Leaving the source tab parses its text back into
// the DOM and leaving the tree tab commits the tree's pending edits, on every path to another
// tab (a click, a command, automation); a failure keeps the user where they are. Only a
// reload, which the user agreed to, switches without carrying the edits over.
class LexaraMainTab : public TVisualTabWindow
{
    Q_OBJECT
public:
    explicit LexaraMainTab(QWidget *parent = nullptr);

    // A tab whose window is the view's, or a splitter whose first pane is that view.
    int AddViewTab(const QString &label, QWidget *window, fw::View *view);
    fw::View *GetTabView(int index) const { return m_views.value(index); }

    void ActivateTabDiscarding(int index);
    // Told after each switch, with the view of the new tab.
    void setSwitchedHandler(std::function<void(fw::View *)> handler) { m_switched = std::move(handler); }

protected:
    bool CanSwitchTab(int from, int to) override;
    void OnTabSwitched(int from, int to) override;

private:
    QList<fw::View *> m_views;
    std::function<void(fw::View *)> m_switched;
    bool m_discarding = false;
};
