#pragma once

#include "platform/framework/CommandTarget.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>

namespace fw {

class Document;
class View;

// A document window inside the main frame's MDI area. Views come from factories: the plain
// frame shows the one view its context's factory makes; richer frames receive the factories
// of their views when they are made and build their client in onCreateClient.
class ChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT

public:
    struct CreateContext
    {
        Document *document = nullptr;
        // Makes a view of the document and registers it with the document (the template's).
        std::function<View *(Document *)> makeView;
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
    // Default: one view from the context's factory, set as the window's widget. Frames that
    // build their own views register each with document->addView and pick one with
    // setActiveView.
    virtual bool onCreateClient(const CreateContext &context);
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<Document> m_document;
    QPointer<QWidget> m_activeView;
    bool m_closingByDocument = false;
};

} // namespace fw
