#include "platform/framework/LongWork.h"

#include "platform/framework/StatusText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <deque>

namespace fw {

namespace {

// The texts and the windows are brought up to date at most this often.
constexpr qint64 TurnMs = 40;

int &running()
{
    static int count = 0;
    return count;
}

struct WaitingStep
{
    QPointer<const QObject> context;
    std::function<void()> step;
};

std::deque<WaitingStep> &waiting()
{
    static std::deque<WaitingStep> steps;
    return steps;
}

// The steps that waited, while no long work runs. A step may run a nested event loop (a
// question): the steps after it wait for it rather than run inside that loop.
void runWaiting()
{
    static bool draining = false;
    if (draining)
        return;
    draining = true;
    while (!LongWork::isRunning() && !waiting().empty()) {
        WaitingStep next = std::move(waiting().front());
        waiting().pop_front();
        if (next.context)
            next.step();
    }
    draining = false;
}

// From the event loop: the work's own caller finishes before anything it used may go.
void runWaitingLater()
{
    if (!waiting().empty() && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &runWaiting, Qt::QueuedConnection);
}

// What waits to be painted is painted, and the window system hears from the program, while
// user input, timers and sockets (automation calls) wait until the work has ended.
void paintPending()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                        | QEventLoop::X11ExcludeTimers);
}

} // namespace

LongWork::Span::Span()
{
    ++running();
}

LongWork::Span::~Span()
{
    if (--running() == 0)
        runWaitingLater();
}

LongWork::LongWork(QString text, qint64 expected) : m_text(std::move(text)), m_expected(expected)
{
    StatusText::show(m_text);
    m_sinceShown.start();
}

LongWork::~LongWork()
{
    StatusText::showIdle();
}

bool LongWork::isRunning()
{
    return running() > 0;
}

void LongWork::whenIdle(const QObject *context, std::function<void()> step)
{
    if (!isRunning()) {
        step();
        return;
    }
    waiting().push_back({context, std::move(step)});
}

std::function<void(qint64, qint64)> LongWork::callback()
{
    return [this](qint64 done, qint64 total) { report(done, total); };
}

void LongWork::report(qint64 done, qint64 total)
{
    if (done < m_passDone)
        m_passesDone += m_passDone;
    m_passDone = done;
    if (m_sinceShown.elapsed() < TurnMs)
        return;
    m_sinceShown.start();
    // Of all the passes expected, else of the pass's own total. An estimate may fall short: the
    // share stays below the whole until the work ends.
    const qint64 whole = m_expected > 0 ? m_expected : total;
    const qint64 counted = m_expected > 0 ? m_passesDone + done : done;
    const int percent = whole > 0 ? int(std::clamp<qint64>(counted * 100 / whole, 0, 99)) : -1;
    if (percent > m_shownPercent) {
        m_shownPercent = percent;
        StatusText::show(QStringLiteral("%1 %2%").arg(m_text).arg(percent));
    }
    paintPending();
}

bool LongWork::closeWhenIdle(QWidget *window, QCloseEvent *event)
{
    if (!isRunning())
        return false;
    event->ignore();
    static QList<QPointer<QWidget>> waitingWindows;
    if (waitingWindows.contains(window))
        return true;
    waitingWindows.append(window);
    whenIdle(window, [window] {
        waitingWindows.removeAll(window);
        window->close();
    });
    return true;
}

} // namespace fw
