#pragma once

#include "app/documents/XmlTabViews.h"
#include "views/PlaceholderView.h"

// The source tab's stand-in. The document's text and DOM still follow each other through it:
// entering writes the text anew from a changed DOM, leaving parses a changed text back.
class SourcePlaceholderView : public PlaceholderView, public XmlSourceTextView
{
    Q_OBJECT
public:
    explicit SourcePlaceholderView(QWidget *parent = nullptr);

    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;
    bool UpdateDOMFromText() override;
    void GoToErrorLine(int line, int linePos) override;
    // Where the last parse error was shown; -1 before any.
    int errorLine() const { return m_errorLine; }

private:
    int m_errorLine = -1;
};
