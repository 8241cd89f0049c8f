#include "app/look/ButtonIcons.h"

namespace look {

QString ownIconPath(const QString &ownName)
{
    return QStringLiteral(":/lexara/icons/%1.svg").arg(ownName);
}

QIcon buttonIcon(const QString &themeName, const QString &ownName)
{
    // Only the theme's icon of that very name: the theme's look-up would otherwise fall back to
    // a shorter name ("document-save-all" to "document-save") and show another command's icon.
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return QIcon(ownIconPath(ownName));
}

QIcon programIcon()
{
    return QIcon(ownIconPath(QStringLiteral("lexara")));
}

QIcon documentIcon()
{
    return QIcon(ownIconPath(QStringLiteral("document")));
}

} // namespace look
