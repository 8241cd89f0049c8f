#include "Application.h"

#include <QDebug>
#include <exception>

namespace fw {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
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
