/*
 * Draws a label's text as one elided line and derives its size hints from font metrics and margins
 * alone. The shortened text is worked out at each paint from the present width, so nothing has to
 * be refreshed after a resize.
 */
#include "app/look/MessagePane.h"

#include <QPainter>
#include <QStyle>

namespace {

// Widths the pane asks for, in average characters.
constexpr int MinimumChars = 4;
constexpr int PreferredChars = 30;

} // namespace

MessagePane::MessagePane(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Markup in a message is shown literally instead of being rendered.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

QSize MessagePane::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int around = 2 * (frameWidth() + margin());
    return {fontMetrics().averageCharWidth() * MinimumChars + margins.left() + margins.right() + around,
            fontMetrics().height() + margins.top() + margins.bottom() + around};
}

QSize MessagePane::sizeHint() const
{
    return minimumSizeHint() + QSize(fontMetrics().averageCharWidth() * (PreferredChars - MinimumChars), 0);
}

QString MessagePane::shownText() const
{
    // Can be negative in a very narrow pane, hence the qMax below. A width of 100 lets at most 202
    // characters through, which bounds the measuring work for a huge message.
    const int width = contentsRect().width() - 2 * margin();
    // No character is narrower than a pixel in practice: the rest could never show.
    QString line = text().left(2 * qMax(0, width) + 2);
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\t')
            c = u' ';
    }
    return fontMetrics().elidedText(line, Qt::ElideRight, qMax(0, width));
}

void MessagePane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shownText(),
                          foregroundRole());
}
