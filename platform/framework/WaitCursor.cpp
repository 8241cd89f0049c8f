/*
 * Qt stacks override cursors, so each object takes back just the one it set and nested objects
 * keep the cursor busy.
 */
#include "platform/framework/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace fw {

WaitCursor::WaitCursor() : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace fw
