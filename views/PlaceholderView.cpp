/*
 * Shows a centred note with the view's name and records the view's kind in the document.
 */
#include "views/PlaceholderView.h"

#include "documents/CLexaraDoc.h"

PlaceholderView::PlaceholderView(const QString &viewName, int kind, QWidget *parent)
    : QLabel(tr("The %1 goes here.").arg(viewName), parent)
    , m_kind(kind)
{
    setAlignment(Qt::AlignCenter);
    setObjectName(viewName);
}

CLexaraDoc *PlaceholderView::xmlDocument() const
{
    return qobject_cast<CLexaraDoc *>(document());
}

void PlaceholderView::onActivateView(bool activate, fw::View *, fw::View *)
{
    // Deactivation writes nothing, so m_nActiveView keeps this kind until something else sets it.
    if (CLexaraDoc *doc = xmlDocument(); doc && activate)
        doc->m_nActiveView = m_kind;
}
