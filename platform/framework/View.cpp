/*
 * Ties a document to the widget that shows it, with default reactions: repaint on a change, take
 * the focus on activation.
 */
#include "platform/framework/View.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/Document.h"

#include <QWidget>

namespace fw {

View::~View()
{
    // Null when the document was destroyed first.
    if (m_document)
        m_document->removeView(this);
}

QWidget *View::widget() const
{
    // View does not derive from QWidget, so only a run-time cast reaches the widget it is mixed
    // with.
    return dynamic_cast<QWidget *>(const_cast<View *>(this));
}

ChildFrame *View::frame() const
{
    for (QWidget *w = widget(); w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<ChildFrame *>(w))
            return frame;
    }
    return nullptr;
}

void View::onInitialUpdate()
{
    onUpdate(nullptr, 0, nullptr);
}

void View::onUpdate(View *, long, QObject *)
{
    if (QWidget *w = widget())
        w->update();
}

void View::onActivateView(bool activate, View *activated, View *)
{
    if (activate && activated == this) {
        if (QWidget *w = widget())
            w->setFocus();
    }
}

} // namespace fw
