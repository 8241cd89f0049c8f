#pragma once

#include <QImage>
#include <QPainter>
#include <functional>

// What the painting leaves on a magenta canvas of that size: pixels it did not touch stay
// magenta.
inline QImage paintedBy(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paint(painter);
    return image;
}
