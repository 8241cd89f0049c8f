/*
 * Hosts the views of one document in an MDI sub-window and ties the window's closing to the
 * document's. create stores the document and builds the client, initialUpdateFrame then lets the
 * views fill themselves, and closeEvent asks the document before the window goes and takes this
 * frame's views out of it. The active view hears of activation both when setActiveView swaps it
 * and when the frame itself gains or loses it.
 */
#include "platform/framework/ChildFrame.h"

#include "platform/framework/Document.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/View.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

namespace fw {

ChildFrame::ChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The platform's keys for a window's Close are Ctrl+W, which is a command's (Move Down),
    // and Ctrl+F4, which many desktops take for themselves: Ctrl+Shift+W is free everywhere.
    const QList<QKeySequence> platformKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction *action : systemMenu() ? systemMenu()->actions() : QList<QAction *>()) {
        // An empty platform list is ruled out first, since it would equal the shortcuts of an
        // action that has none.
        if (!platformKeys.isEmpty() && action->shortcuts() == platformKeys)
            action->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    }
}

ChildFrame::~ChildFrame() = default;

View *ChildFrame::activeView() const
{
    // The pointer is kept as a QWidget so that it turns null when the widget is deleted; the cast
    // crosses back to the View side.
    return m_activeView ? dynamic_cast<View *>(m_activeView.data()) : nullptr;
}

void ChildFrame::setActiveView(View *view, bool notify)
{
    // Read before m_activeView is overwritten, because the old view is told only after the switch.
    View *old = activeView();
    m_activeView = view ? view->widget() : nullptr;
    if (!notify || view == old)
        return;
    if (old)
        old->onActivateView(false, view, old);
    if (view)
        view->onActivateView(true, view, old);
}

bool ChildFrame::create(const CreateContext &context)
{
    m_document = context.document;
    if (m_document)
        connect(m_document, &Document::titleChanged, this, &ChildFrame::onUpdateFrameTitle);
    return onCreateClient(context);
}

bool ChildFrame::onCreateClient(const CreateContext &context)
{
    if (!context.makeView)
        return false;
    View *view = context.makeView(context.document);
    if (!view || !view->widget())
        return false;
    setWidget(view->widget());
    // No notice yet: initialUpdateFrame announces the activation once the views have had
    // onInitialUpdate.
    setActiveView(view, false);
    return true;
}

void ChildFrame::initialUpdateFrame(bool makeVisible)
{
    if (m_document) {
        for (View *view : m_document->views()) {
            if (view->frame() == this)
                view->onInitialUpdate();
        }
    }
    onUpdateFrameTitle();
    if (makeVisible)
        show();
    if (View *view = activeView())
        view->onActivateView(true, view, view);
}

void ChildFrame::onUpdateFrameTitle()
{
    if (m_document)
        setWindowTitle(m_document->title());
}

void ChildFrame::onActivateFrame(bool active)
{
    if (View *view = activeView())
        view->onActivateView(active, view, view);
}

void ChildFrame::closeWithoutQuestions()
{
    m_closingByDocument = true;
    close();
}

void ChildFrame::closeEvent(QCloseEvent *event)
{
    // Long work under way may be using the window's views: the window closes once it has ended.
    if (LongWork::closeWhenIdle(this, event))
        return;
    if (!m_closingByDocument && m_document) {
        if (!m_document->canCloseFrame(this)) {
            event->ignore();
            return;
        }
        // Set before the document closes, so a close event that comes back to this window
        // meanwhile asks nothing again.
        m_closingByDocument = true;
        if (m_document->frames() == QList<ChildFrame *>{this}) {
            m_document->onCloseDocument();
        }
    }
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The views leave the document now, not when the window is finally deleted.
    if (m_document) {
        // Only this frame's views are removed; those in the document's other windows stay
        // registered.
        for (View *view : m_document->views()) {
            if (view->frame() == this)
                m_document->removeView(view);
        }
    }
}

} // namespace fw
