#pragma once

#include "platform/framework/CommandId.h"

#include <QList>

class QMenu;
class QWidget;

namespace fw {
class View;
}

// An item of a view's right-click menu: a command with its text, a pop-up (a text with
// items), or a separator (no text).
struct CommandMenuItem
{
    fw::CommandId id = 0;
    const char *text = nullptr; // translated when shown
    QList<CommandMenuItem> items = {};
};

// The menu of the items, each enabled as its command is (the view's update handler, else the
// document's; without one, whether anyone takes the command); a chosen command goes to the
// view, else to its document. The caller owns the menu.
QMenu *createCommandMenu(fw::View &view, QWidget *parent, const QList<CommandMenuItem> &items);
