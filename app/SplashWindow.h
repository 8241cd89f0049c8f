#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QWidget>

// The start-up picture in a frameless window on top, centred on the screen. It closes itself
// 800 ms after it is shown, or at once on a key or mouse press, and deletes itself then.
class CSplashWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CreationDelayMs = 750;
    static constexpr int ShowDelayMs = 800;

    CSplashWindow();
    ~CSplashWindow() override;

    // Loads the picture and shows the window; false, with nothing shown, when the picture is
    // missing. The parent is not used: the window belongs to no other window.
    bool ShowSplashScreen(QWidget *parent = nullptr);
    // The picture, from the program's resources.
    static QString picturePath();
    int delay() const { return m_nDelay; }
    int timerId() const { return m_nTimerId; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void centreOnScreen();
    void startTimer(int milliseconds);

    QPixmap m_bitmap;
    int m_nDelay = ShowDelayMs;
    int m_nTimerId = 0;
    QBasicTimer m_timer;
};
