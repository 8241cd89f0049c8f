#pragma once

#include <QIcon>
#include <QString>

class QFileInfo;

namespace shell {

// Small icons from the desktop's icon theme, with the style's plain file and folder icons
// where the theme has none.
namespace FileIcons {

// The icon of a file or folder on disk.
QIcon forEntry(const QFileInfo &entry);
// The icon of an open folder; for anything else the entry's own icon.
QIcon forOpenEntry(const QFileInfo &entry);
// The icon for a file of that name's type, found by the name alone without touching the disk.
QIcon forFileName(const QString &name);
QIcon folder();
QIcon openFolder();
QIcon file();

} // namespace FileIcons

} // namespace shell
