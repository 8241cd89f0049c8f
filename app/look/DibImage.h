#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <memory>

class CDibImage;
class QPainter;

// The colours of a picture of 8 bits per pixel or fewer, one entry per colour-table entry.
class CDibPalette
{
public:
    explicit CDibPalette(const CDibImage &image);

    const QList<QRgb> &entries() const { return m_entries; }

private:
    QList<QRgb> m_entries;
};

// One picture, held the way a device-independent bitmap holds it: pictures of 8 bits per
// pixel or fewer keep their colour table (2, 16 or 256 entries) and a palette, deeper ones are
// stored as 24 bits per pixel. Painted at natural size or stretched; the wizards tile, stretch
// or centre their backgrounds with it. True-colour displays need no palette realisation, so
// painting never touches the painter's palette.
class CDibImage
{
public:
    CDibImage();
    ~CDibImage();

    // A picture from the program's resources (a Qt resource path); false when it cannot be
    // found or read, and the image stays as it was.
    bool LoadFromResource(const QString &name);
    // Takes the picture's pixels; a null picture leaves the image empty and gives false.
    bool CreateFromBitmap(const QImage &bitmap);
    // Replaces the palette from the colour table; true when there is one afterwards.
    bool BuildPalette();

    void Draw(QPainter &painter, int x, int y, int width, int height) const;
    void Draw(QPainter &painter, int x, int y) const;

    // The pixel rows, each aligned to 4 bytes; null while no picture is loaded.
    const uchar *GetBits() const;
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    // 1, 4, 8 or 24; 0 while no picture is loaded.
    int bitsPerPixel() const;
    const QList<QRgb> colorTable() const { return m_image.colorTable(); }
    const CDibPalette *palette() const { return m_palette.get(); }

private:
    QImage m_image;
    std::unique_ptr<CDibPalette> m_palette;
};
