#pragma once

#include <QAbstractButton>

// A push button that shows its colour in a swatch beside a drop-down arrow; a click opens the
// palette under it. The owner sets the colour before its page shows and reads it back after
// the page is confirmed. Colours are 0x00BBGGRR.
class CColorPickerButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(quint32 color READ color WRITE setColor)

public:
    explicit CColorPickerButton(QWidget *parent = nullptr);

    quint32 color() const { return m_color; }
    void setColor(quint32 color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openPalette();

    quint32 m_color;
};
