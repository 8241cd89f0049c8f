/*
 * Builds small bitmap files byte by byte, loads them through CDibImage and checks what the image
 * reports and paints. colourIndex is the rule that both sides share: bitmapFile fills its pixels
 * by it, and the tests work out the expected colour of a pixel from it again. Each test calls
 * written for the depth it needs, which puts the file into the fixture's temporary directory, and
 * then hands the path to LoadFromResource. The later tests cover failed loads, a second load into
 * the same object and an image that was never filled.
 */
#include "tests/look/PaintedBy.h"
#include "tests/support/TestMain.h"

#include "app/look/DibImage.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Six colours with 0 and 255 components only, so every depth keeps them exactly.
const QList<QRgb> Colours = {qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(255, 255, 0)};
constexpr int Width = 3; // rows of 3 pixels are no multiple of 4 bytes at any depth
constexpr int Height = 2;

// At 1 bit only table entries 0 and 1 exist, so the picture is a checkerboard. At other depths the
// 3 by 2 pixels run through indexes 0 to 5 and show each of the six colours once: pixel (1, 1) has
// index 1 + 3 * 1 = 4, black.
int colourIndex(int x, int y, int bitsPerPixel)
{
    return bitsPerPixel == 1 ? (x + y) % 2 : (x + Width * y) % Colours.size();
}

// Lowest byte first, as the bitmap format wants: 118 in 4 bytes becomes 76 00 00 00 in hex.
void put(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// At 16 bits each component keeps its top five bits, red highest. Otherwise blue is the lowest
// byte, so that put writes blue, green, red; a fourth byte, if asked for, is zero.
quint32 packed(QRgb c, int bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
    return quint32(qBlue(c)) | quint32(qGreen(c)) << 8 | quint32(qRed(c)) << 16;
}

// A Windows bitmap file of the depth, bottom row first, rows padded to 4 bytes.
QByteArray bitmapFile(int bitsPerPixel)
{
    const int tableEntries = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    // Rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
    // so 12 bytes of which 9 are used.
    const int rowBytes = (Width * bitsPerPixel + 31) / 32 * 4;
    QByteArray pixels;
    for (int y = Height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < Width; ++x) {
            const int index = colourIndex(x, y, bitsPerPixel);
            if (bitsPerPixel <= 8) {
                const int bit = x * bitsPerPixel;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits pixel 0 is
                // shifted by 4 and pixel 1 by 8 - 4 - 4 = 0; the OR keeps the neighbours already
                // stored.
                row[bit / 8] = char(row.at(bit / 8) | index << (8 - bitsPerPixel - bit % 8));
            } else {
                QByteArray value;
                put(value, packed(Colours.at(index), bitsPerPixel), bitsPerPixel / 8);
                row.replace(x * bitsPerPixel / 8, value.size(), value);
            }
        }
        pixels.append(row);
    }
    QByteArray file("BM");
    // File header, info header and colour table come before the pixels: 14 + 40 + 4 * 16 = 118 at
    // 4 bits.
    const int offset = 14 + 40 + 4 * tableEntries;
    put(file, offset + pixels.size(), 4);
    put(file, 0, 4);
    put(file, offset, 4);
    // The height is positive, which declares the rows as bottom-up; it has to agree with the order
    // in which the loop above appends them.
    for (quint32 value : {40, Width, Height})
        put(file, value, 4);
    put(file, 1, 2);
    put(file, bitsPerPixel, 2);
    // These 24 bytes complete the 40 of the info header. Zero means no compression and, for the
    // number of colours used, the full table of the depth.
    for (int i = 0; i < 6; ++i)
        put(file, 0, 4);
    // The table must have its full length for the pixel offset to be right, so entries past the
    // six colours are black. At 1 bit only red and green fit.
    for (int i = 0; i < tableEntries; ++i)
        put(file, i < Colours.size() ? packed(Colours.at(i), 24) : 0, 4);
    return file + pixels;
}

} // namespace

class TestDibImage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString written(int bitsPerPixel)
    {
        const QString path = m_dir.filePath(QStringLiteral("picture%1.bmp").arg(bitsPerPixel));
        QFile file(path);
        // The file is closed, and so flushed, when this function returns, before a test loads it.
        // A failure gives an empty path.
        if (!file.open(QIODevice::WriteOnly) || file.write(bitmapFile(bitsPerPixel)) < 0)
            return QString();
        return path;
    }

private slots:
    void depths_data()
    {
        QTest::addColumn<int>("fileDepth");
        QTest::addColumn<int>("storedDepth");
        QTest::addColumn<int>("tableEntries");
        QTest::newRow("1 bit: two colours") << 1 << 1 << 2;
        QTest::newRow("4 bits: sixteen") << 4 << 4 << 16;
        QTest::newRow("8 bits: 256") << 8 << 8 << 256;
        QTest::newRow("16 bits as 24") << 16 << 24 << 0;
        QTest::newRow("24 bits") << 24 << 24 << 0;
        QTest::newRow("32 bits as 24") << 32 << 24 << 0;
    }

    // Each depth loads, keeps its colour table and palette (8 bits or fewer only), and paints
    // every pixel of rows that are no multiple of 4 bytes; tiles join without gaps.
    void depths()
    {
        QFETCH(int, fileDepth);
        QFETCH(int, tableEntries);
        CDibImage image;
        QVERIFY(image.LoadFromResource(written(fileDepth)));
        QTEST(image.bitsPerPixel(), "storedDepth");
        QCOMPARE(image.colorTable().size(), tableEntries);
        QCOMPARE(image.palette() != nullptr, tableEntries > 0);
        if (image.palette())
            QCOMPARE(image.palette()->entries().size(), tableEntries);
        QVERIFY(image.GetBits());
        QCOMPARE(QSize(image.GetWidth(), image.GetHeight()), QSize(Width, Height));
        // The second copy starts right where the first ends, so x % Width finds the expected
        // colour in both.
        const QImage tiled = paintedBy(QSize(2 * Width, Height), [&](QPainter &p) {
            image.Draw(p, 0, 0);
            image.Draw(p, Width, 0);
        });
        // Five bits a component read back as 248 for full intensity.
        const int tolerance = fileDepth == 16 ? 7 : 0;
        for (int x = 0; x < 2 * Width; ++x) {
            for (int y = 0; y < Height; ++y) {
                const QRgb got = tiled.pixel(x, y);
                const QRgb want = Colours.at(colourIndex(x % Width, y, fileDepth));
                QVERIFY(qAbs(qRed(got) - qRed(want)) <= tolerance && qAbs(qGreen(got) - qGreen(want)) <= tolerance
                        && qAbs(qBlue(got) - qBlue(want)) <= tolerance);
            }
        }
    }

    void stretched()
    {
        CDibImage image;
        QVERIFY(image.LoadFromResource(written(8)));
        const QImage target =
            paintedBy(QSize(2 * Width, 2 * Height), [&](QPainter &p) { image.Draw(p, 0, 0, 2 * Width, 2 * Height); });
        // Doubling turns each source pixel into a 2 by 2 block, hence the division by 2. The
        // comparison is exact, so blended edges would fail.
        for (int x = 0; x < 2 * Width; ++x)
            for (int y = 0; y < 2 * Height; ++y)
                QCOMPARE(target.pixel(x, y), Colours.at(colourIndex(x / 2, y / 2, 8)));
    }

    void missingResourceChangesNothing()
    {
        CDibImage image;
        QVERIFY(!image.LoadFromResource(QStringLiteral(":/lexara/bitmaps/none.bmp")));
        QVERIFY(!image.GetBits());
        QCOMPARE(image.GetWidth(), 0);
        // A good picture is loaded first, so that the failing load after it has something it could
        // destroy.
        QVERIFY(image.LoadFromResource(written(24)));
        QVERIFY(!image.LoadFromResource(m_dir.filePath(QStringLiteral("none.bmp"))));
        QCOMPARE(image.bitsPerPixel(), 24);
        QVERIFY(image.GetBits());
        const QImage target = paintedBy(QSize(Width, Height), [&](QPainter &p) { image.Draw(p, 0, 0); });
        QCOMPARE(target.pixel(0, 0), Colours.at(0));
    }

    void secondPictureReplacesTheFirstAndItsPalette()
    {
        CDibImage image;
        QVERIFY(image.LoadFromResource(written(8)));
        QVERIFY(image.palette());
        QVERIFY(image.LoadFromResource(written(32)));
        QVERIFY(!image.palette());
        // A 32-bit file is stored without a colour table, so there is nothing to build a palette
        // from.
        QVERIFY(!image.BuildPalette());
    }

    void emptyImageDrawsNothing()
    {
        CDibImage image;
        QVERIFY(!image.CreateFromBitmap(QImage()));
        const QImage target = paintedBy(QSize(4, 4), [&](QPainter &p) { image.Draw(p, 0, 0, 4, 4); });
        // Magenta is the canvas colour where nothing has been painted.
        QCOMPARE(target.pixel(1, 1), qRgb(255, 0, 255));
    }
};

LEXARA_TEST(TestDibImage);

#include "tst_dibimage.moc"
