/*
 * Finds a dialog's parent by putting the active window, then each visible top-level MainFrame,
 * through mayVanish, which turns down splash screens and windows that delete themselves on close.
 */
#include "platform/framework/DialogParent.h"

#include "platform/framework/MainFrame.h"

#include <QApplication>

namespace fw {

namespace {

bool mayVanish(const QWidget *window)
{
    return window->windowType() == Qt::SplashScreen || window->testAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

QWidget *dialogParent()
{
    QWidget *active = QApplication::activeWindow();
    if (active && !mayVanish(active))
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qobject_cast<MainFrame *>(window) && window->isVisible() && !mayVanish(window))
            return window;
    return nullptr;
}

} // namespace fw
