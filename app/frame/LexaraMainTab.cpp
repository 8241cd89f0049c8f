/*
 * Keeps a list of views in step with the base window's tabs, so one index finds both a tab and its
 * view. The leaving view decides whether a switch may go ahead, and the arriving one is reported
 * afterwards.
 */
#include "app/frame/LexaraMainTab.h"

#include "documents/XmlDocumentWindow.h"
#include "documents/XmlTabViews.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"

#include <QScopedValueRollback>

LexaraMainTab::LexaraMainTab(QWidget *parent) : TVisualTabWindow(parent) {}

int LexaraMainTab::AddViewTab(const QString &label, QWidget *window, fw::View *view)
{
    const int index = AddTab(label, window);
    // A refused tab adds no view, which would shift the later entries against their tabs.
    if (index >= 0)
        m_views.append(view);
    return index;
}

void LexaraMainTab::ActivateTabDiscarding(int index)
{
    // Restores the earlier value on return, so later switches check edits again.
    const QScopedValueRollback discarding(m_discarding, true);
    ActivateTab(index);
}

bool LexaraMainTab::CanSwitchTab(int from, int)
{
    if (m_discarding)
        return true;
    if (!GetTabWindow(from))
        return false;
    fw::View *leaving = m_views.value(from);
    if (from == SourceViewTab) {
        if (auto *source = dynamic_cast<XmlSourceTextView *>(leaving))
            return source->UpdateDOMFromText();
    }
    if (from == TreeViewTab) {
        if (auto *tree = dynamic_cast<XmlTreeEditView *>(leaving))
            return tree->CommitNodeChanges() >= 0;
    }
    return true;
}

void LexaraMainTab::OnTabSwitched(int, int to)
{
    if (m_switched)
        m_switched(m_views.value(to));
}
