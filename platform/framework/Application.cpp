#include "platform/framework/Application.h"

#include <QDebug>
#include <exception>

namespace fw {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The main frame ends the program when it closes; a message box shown before it (or
    // while it is hidden for automation) must not.
    setQuitOnLastWindowClosed(false);
}

Application::~Application() = default;

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qCritical("Unhandled exception in an event handler: %s", e.what());
    } catch (...) {
        qCritical("Unhandled exception of unknown type in an event handler");
    }
    return false;
}

} // namespace fw
