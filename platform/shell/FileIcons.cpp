/*
 * Looks icons up in two steps: first the platform's icon provider or the icon theme, then, when
 * that gives a null icon, the application style's own folder and file pixmaps. The style comes
 * from QApplication, so the fallbacks need a running application object.
 */
#include "platform/shell/FileIcons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace shell::FileIcons {

namespace {

QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

QFileIconProvider &provider()
{
    static QFileIconProvider shared;
    return shared;
}

} // namespace

QIcon forEntry(const QFileInfo &entry)
{
    const QIcon icon = provider().icon(entry);
    if (!icon.isNull())
        return icon;
    return entry.isDir() ? folder() : file();
}

QIcon forOpenEntry(const QFileInfo &entry)
{
    return entry.isDir() ? openFolder() : forEntry(entry);
}

QIcon forFileName(const QString &name)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Tries the exact type's icon before the broader one for its family, and the plain file icon
    // last.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon.isNull() ? file() : icon;
}

QIcon folder()
{
    return standard(QStyle::SP_DirIcon);
}

QIcon openFolder()
{
    return standard(QStyle::SP_DirOpenIcon);
}

QIcon file()
{
    return standard(QStyle::SP_FileIcon);
}

} // namespace shell::FileIcons
