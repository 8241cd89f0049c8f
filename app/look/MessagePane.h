#pragma once

#include <QLabel>

// The status bar's message pane: its text on one line, cut with an ellipsis where the pane ends.
// Its size never follows the text, so a long message cannot widen the window; text() keeps the
// whole message.
class MessagePane : public QLabel
{
    Q_OBJECT

public:
    explicit MessagePane(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as the pane shows it at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
