/*
 * Shows a picture at start-up until a timer, a key or a mouse press closes it. The picture is
 * loaded first, because the window takes its size, and from that its position, from it. All three
 * ways out end in close(), which deletes the object through WA_DeleteOnClose, so create it with
 * new and do not use it afterwards.
 */
#include "app/SplashWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

CSplashWindow::CSplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("SplashWindow"));
}

CSplashWindow::~CSplashWindow() = default;

QString CSplashWindow::picturePath()
{
    return QStringLiteral(":/lexara/images/splash.png");
}

bool CSplashWindow::ShowSplashScreen(QWidget *)
{
    if (!m_bitmap.load(picturePath()))
        return false;
    setFixedSize(m_bitmap.size());
    centreOnScreen();
    startTimer(CreationDelayMs);
    centreOnScreen();
    show();
    // Paints at once instead of waiting for the event loop.
    repaint();
    // Replaces the first period: the window closes this long after it appeared.
    startTimer(m_nDelay);
    return true;
}

void CSplashWindow::startTimer(int milliseconds)
{
    m_timer.start(milliseconds, Qt::PreciseTimer, this);
    // Restarting the timer may change its id, and timerEvent() compares against this copy.
    m_nTimerId = m_timer.timerId();
}

void CSplashWindow::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // A 400x300 picture on a 1920x1080 screen at the origin lands at (760, 390).
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

void CSplashWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CSplashWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_timer.stop();
    close();
}

void CSplashWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

void CSplashWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}
