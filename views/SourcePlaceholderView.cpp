/*
 * Leaves the exchange between text and DOM to the document: activation calls UpdateSourceFromDom,
 * and UpdateDOMFromText turns a failed CheckWellFormed into a message in the label.
 */
#include "views/SourcePlaceholderView.h"

#include "app/documents/CLexaraDoc.h"
#include "app/preferences/CurrentPreferences.h"
#include "app/preferences/LexaraPreferences.h"

SourcePlaceholderView::SourcePlaceholderView(QWidget *parent)
    : PlaceholderView(QStringLiteral("SourceView"), SourceViewTab, parent)
{}

void SourcePlaceholderView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // The base goes first so that m_nActiveView already names this tab when the document updates
    // the source.
    PlaceholderView::onActivateView(activate, activated, deactivated);
    if (CLexaraDoc *doc = xmlDocument(); doc && activate)
        doc->UpdateSourceFromDom();
}

bool SourcePlaceholderView::UpdateDOMFromText()
{
    CLexaraDoc *doc = xmlDocument();
    int line = -1;
    int linePos = -1;
    // Without a document there is nothing to parse, which counts as success.
    if (!doc || doc->CheckWellFormed(currentPreferences().m_bValidateOnLoad, line, linePos))
        return true;
    GoToErrorLine(line, linePos);
    return false;
}

void SourcePlaceholderView::GoToErrorLine(int line, int linePos)
{
    m_errorLine = line;
    setText(tr("The SourceView goes here. The text does not parse: line %1, position %2.").arg(line).arg(linePos));
}
