#pragma once

#include <QIcon>
#include <QString>

namespace look {

// The path of one of the program's own pictures (an SVG drawn for it) by its name.
QString ownIconPath(const QString &ownName);
// A button's picture: the desktop theme's icon of that name when the theme has one (an empty
// name asks for none), else the program's own picture.
QIcon buttonIcon(const QString &themeName, const QString &ownName);
// The program's own icon, and the icon of its document windows.
QIcon programIcon();
QIcon documentIcon();

} // namespace look
