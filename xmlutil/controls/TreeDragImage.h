#pragma once

#include <QPixmap>
#include <QPoint>
#include <memory>

class QLabel;

// The picture that follows the cursor while tree items are dragged: a small window of its own
// that never takes the mouse. The hot spot is the point of the picture under the cursor, so
// (-15, -15) shows the picture 15 pixels right of and below it.
class TreeDragImage
{
public:
    // Where the cursor holds the picture of dragged tree items.
    static constexpr QPoint HotSpot{-15, -15};

    TreeDragImage();
    ~TreeDragImage();
    TreeDragImage(const TreeDragImage &) = delete;
    TreeDragImage &operator=(const TreeDragImage &) = delete;

    void BeginDrag(const QPixmap &pixmap, const QPoint &hotSpot);
    // Shows the picture at the cursor (screen coordinates).
    void DragEnter(const QPoint &globalPos);
    void DragMove(const QPoint &globalPos);
    void DragLeave();
    void EndDrag();

    bool isShown() const;
    QPixmap pixmap() const;
    // Where the picture's top left corner is, in screen coordinates.
    QPoint topLeft() const;

private:
    std::unique_ptr<QLabel> m_window;
    QPoint m_hotSpot;
};
