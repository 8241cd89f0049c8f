/*
 * Shows a drag picture in a top-level label that exists from BeginDrag to EndDrag; outside that
 * span the other calls do nothing or return empty values.
 */
#include "xmlutil/controls/TreeDragImage.h"

#include <QLabel>

TreeDragImage::TreeDragImage() = default;

TreeDragImage::~TreeDragImage() = default;

void TreeDragImage::BeginDrag(const QPixmap &pixmap, const QPoint &hotSpot)
{
    if (!m_window) {
        // Input passes through the window and it takes no focus, so the widgets below still get
        // the drag's mouse events.
        m_window =
            std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                                                  | Qt::WindowDoesNotAcceptFocus);
        m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
        m_window->setAttribute(Qt::WA_TranslucentBackground);
    }
    m_window->setPixmap(pixmap);
    // On a high-density screen the pixmap has more pixels than the window has units.
    m_window->resize(pixmap.deviceIndependentSize().toSize());
    m_hotSpot = hotSpot;
}

void TreeDragImage::DragEnter(const QPoint &globalPos)
{
    if (!m_window)
        return;
    // Moving first keeps the picture from flashing up at its old place.
    DragMove(globalPos);
    m_window->show();
}

void TreeDragImage::DragMove(const QPoint &globalPos)
{
    if (m_window)
        m_window->move(globalPos - m_hotSpot);
}

void TreeDragImage::DragLeave()
{
    if (m_window)
        m_window->hide();
}

void TreeDragImage::EndDrag()
{
    m_window.reset();
}

bool TreeDragImage::isShown() const
{
    return m_window && m_window->isVisible();
}

QPixmap TreeDragImage::pixmap() const
{
    return m_window ? m_window->pixmap() : QPixmap();
}

QPoint TreeDragImage::topLeft() const
{
    return m_window ? m_window->pos() : QPoint();
}
