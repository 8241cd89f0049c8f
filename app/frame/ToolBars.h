#pragma once

#include "app/frame/CommandIds.h"

#include <QList>
#include <QString>
#include <QStyle>
#include <optional>

// The five tool bars, in creation order; the bar id is also the View > Toolbar command that
// shows or hides the bar.
namespace toolbars {

struct Button
{
    fw::CommandId id = 0; // 0: a separator
    QString label;
    // The desktop theme's icon, else the style's picture (none: the label is shown).
    QString themeIcon;
    std::optional<QStyle::StandardPixmap> styleIcon;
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
