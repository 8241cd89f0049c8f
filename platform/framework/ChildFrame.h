#pragma once

#include "platform/framework/CommandTarget.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace fw {

class DocTemplate;
class Document;
class View;

// A document window inside the main frame's MDI area. The plain frame shows one view made
// by the template; richer frames build their own client in onCreateClient.
class ChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT

public:
    struct CreateContext
    {
        Document *document = nullptr;
        DocTemplate *docTemplate = nullptr;
    };

    explicit ChildFrame(QWidget *parent = nullptr);
    ~ChildFrame() override;

    Document *document() const { return m_document; }
    View *activeView() const;
    // Makes the view active; with notify the old view hears (false, new, old) first, then
    // the new one (true, new, old).
    void setActiveView(View *view, bool notify = true);

    // Called once by the template: remembers the document and builds the client.
    bool create(const CreateContext &context);
    // Views' onInitialUpdate, the title, then the window is shown when asked.
    virtual void initialUpdateFrame(bool makeVisible);
    virtual void onUpdateFrameTitle();
    // The main frame tells the active view that its frame became (in)active.
    void onActivateFrame(bool active);

    // Closes the window without asking the document anything (the document is closing).
    void closeWithoutQuestions();

protected:
    // Default: one view from the template, set as the window's widget. Frames that build
    // their own views register each with document->addView and pick one with setActiveView.
    virtual bool onCreateClient(const CreateContext &context);
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<Document> m_document;
    QPointer<QWidget> m_activeView;
    bool m_closingByDocument = false;
};

} // namespace fw
