#include "views/tree/NodeKindImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct Badge
{
    char letter;
    QRgb colour;
};

// Node types 1 to 9: element, attribute, text, CDATA, entity reference, entity, processing
// instruction, comment, document.
constexpr Badge kBadges[] = {
    {'E', 0x1f5fbf}, {'A', 0xbf3f1f}, {'T', 0x3f8f3f}, {'D', 0x2f8f8f}, {'&', 0x7f7f7f},
    {'N', 0x7f7f7f}, {'P', 0x8f3f9f}, {'!', 0x8f8f8f}, {'#', 0x3f3f3f},
};

QIcon badge(const Badge &b, bool faded)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = QColor::fromRgb(b.colour);
    if (faded)
        colour.setAlpha(90);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    painter.setPen(faded ? QColor(255, 255, 255, 160) : QColor(Qt::white));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(b.letter)));
    return QIcon(pixmap);
}

} // namespace

QList<QIcon> NodeKindImages()
{
    QList<QIcon> images{QIcon()};
    for (const Badge &b : kBadges)
        images << badge(b, false);
    // Images 10 to 16: the cut look of types 2 to 8 (9 is the document's own).
    for (int type = 2; type <= 8; ++type)
        images << badge(kBadges[type - 1], true);
    return images;
}
