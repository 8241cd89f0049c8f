#pragma once

#include "app/frame/CommandIds.h"

#include <QKeySequence>
#include <QList>
#include <QString>

class QMdiArea;
class QMenuBar;
class QWidget;

namespace fw {
class CommandRegistry;
}

// The program's one menu bar and accelerator table: every document window works with them.
namespace mainmenu {

// A command item (id and text), a separator (neither), or a popup (text and items).
struct Item
{
    fw::CommandId id = 0;
    QString text;
    QList<Item> items;
};

struct Accelerator
{
    fw::CommandId id;
    QKeySequence key;
};

QList<Item> items();
QList<Accelerator> accelerators();

// Fills the bar with the command actions of the registry. The texts keep their key column
// ("&New\tCtrl+N"); the keys themselves come from the accelerator table, installed on the
// window, so a label may show a key that another command owns, as the table has it. The
// Window menu lists the area's document windows after its commands.
void build(QMenuBar *bar, fw::CommandRegistry &commands, QMdiArea *windows);
void installAccelerators(QWidget *window, fw::CommandRegistry &commands);

} // namespace mainmenu
