/*
 * Keeps one picture in a one-bit, an eight-bit indexed or a 24-bit form, chosen when the pixels
 * are taken in. Loading from a resource ends in CreateFromBitmap, which stores the image and then
 * rebuilds the palette, so the two change together. The length of the colour table, not the
 * storage format, records the depth that bitsPerPixel reports.
 */
#include "app/look/DibImage.h"

#include <QFile>
#include <QPainter>

namespace {

// A colour table as long as its depth asks: 2, 16 or 256 entries, unused ones black.
QImage withFullColorTable(QImage image, int entries)
{
    QList<QRgb> table = image.colorTable();
    table.resize(entries, qRgb(0, 0, 0));
    image.setColorTable(table);
    return image;
}

} // namespace

CDibPalette::CDibPalette(const CDibImage &image) : m_entries(image.colorTable()) {}

CDibImage::CDibImage() = default;
CDibImage::~CDibImage() = default;

bool CDibImage::LoadFromResource(const QString &name)
{
    QImage bitmap;
    if (!QFile::exists(name) || !bitmap.load(name))
        return false;
    return CreateFromBitmap(bitmap);
}

bool CDibImage::CreateFromBitmap(const QImage &bitmap)
{
    m_palette.reset();
    if (bitmap.isNull()) {
        m_image = QImage();
        return false;
    }
    // Filling up the table settles the reported depth: an indexed picture with 5 colours gets 16
    // entries and counts as 4 bits per pixel, one with 17 gets 256 and counts as 8. Its pixels
    // stay one byte each in both cases.
    if (bitmap.depth() == 1)
        m_image = withFullColorTable(bitmap.convertToFormat(QImage::Format_Mono), 2);
    else if (bitmap.format() == QImage::Format_Indexed8)
        m_image = withFullColorTable(bitmap, bitmap.colorCount() <= 16 ? 16 : 256);
    else
        m_image = bitmap.convertToFormat(QImage::Format_RGB888);
    // Must come after the image is set, because the palette copies the colour table from it.
    BuildPalette();
    return true;
}

int CDibImage::bitsPerPixel() const
{
    if (m_image.isNull())
        return 0;
    switch (m_image.colorCount()) {
    case 2: return 1;
    case 16: return 4;
    case 256: return 8;
    default: return 24;
    }
}

bool CDibImage::BuildPalette()
{
    m_palette.reset();
    if (!m_image.isNull() && bitsPerPixel() <= 8)
        m_palette = std::make_unique<CDibPalette>(*this);
    return m_palette != nullptr;
}

void CDibImage::Draw(QPainter &painter, int x, int y, int width, int height) const
{
    if (!m_image.isNull())
        painter.drawImage(QRect(x, y, width, height), m_image);
}

void CDibImage::Draw(QPainter &painter, int x, int y) const
{
    Draw(painter, x, y, GetWidth(), GetHeight());
}

const uchar *CDibImage::GetBits() const
{
    return m_image.isNull() ? nullptr : m_image.constBits();
}
