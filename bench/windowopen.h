#pragma once

#include "app/frame/XmlFrameViews.h"
#include "app/preferences/LexaraPreferences.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/PromptScript.h"

#include <QString>
#include <QTemporaryDir>

// A document opened as a user opens it: a new user's preferences (elements as tree items, the
// other kinds as grid rows), the editor kit running and the XML template making a window with
// the views given (by default the program's), whose tree tab fills itself. Message boxes are
// recorded, not shown.
class XmlWindowSession
{
public:
    explicit XmlWindowSession(const XmlFrameViews &views = XmlFrameViews::placeholders());
    ~XmlWindowSession();
    XmlWindowSession(const XmlWindowSession &) = delete;
    XmlWindowSession &operator=(const XmlWindowSession &) = delete;

    // The document, or null (after a note on standard error) when it did not open cleanly.
    fw::Document *open(const QString &path);
    void closeAll();

private:
    QTemporaryDir m_settings;
    CLexaraPreferences m_preferences;
    fw::PromptScript m_noMessageBoxes;
    fw::DocManager m_manager;
};

double residentMB();

// The child side of the document-window benchmark: opens the file, then closes it. Prints the
// open's seconds, the resident megabytes while the window is open and after it closed.
int openInWindow(const QString &path);
