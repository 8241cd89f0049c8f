#pragma once

#include "platform/framework/CommandTarget.h"

#include <QPointer>

class QObject;
class QWidget;

namespace fw {

class ChildFrame;
class Document;

// Mixed into a QWidget that shows a document: class MyView : public QWidget, public fw::View.
class View : public CommandTarget
{
public:
    View() = default;
    ~View() override;

    Document *document() const { return m_document; }
    // The child frame the view's widget lives in, if any.
    ChildFrame *frame() const;
    QWidget *widget() const;

    // After the document was created or opened, before the frame is shown.
    virtual void onInitialUpdate();
    // Another view (or the document, sender null) changed the document.
    virtual void onUpdate(View *sender, long hint, QObject *hintObject);
    // The frame's active view changed; a frame activation reports (true, this, this).
    virtual void onActivateView(bool activate, View *activated, View *deactivated);

private:
    friend class Document;
    QPointer<Document> m_document;
};

} // namespace fw
