#pragma once

#include "app/frame/CommandIds.h"

#include <QList>
#include <QString>

// The five tool bars, in creation order; the bar id is also the View > Toolbar command that
// shows or hides the bar.
namespace toolbars {

struct Button
{
    fw::CommandId id = 0; // 0: a separator
    QString label;
    // The desktop theme's icon of this name where one fits, else the program's own picture.
    QString themeIcon;
    QString ownIcon;
};

struct Bar
{
    fw::CommandId barId;
    QString title;
    bool startsRow; // docked at the top with no position: a new row
    QList<Button> buttons;
};

QList<Bar> bars();

} // namespace toolbars
