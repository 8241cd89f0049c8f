/*
 * Derives sibling file paths by swapping extensions and tells addresses from paths.
 */
#include "documents/CompanionPath.h"

#include "xmlutil/dom/HVUtil.h"

QString companionPath(const QString &path, const QString &extension)
{
    if (path.isEmpty())
        return {};
    const QString changed = HVUtil::ChangeFileExtension(path, extension, QString());
    // Without an extension to replace, "notes" with "dtd" becomes "notes.dtd".
    return changed.isEmpty() ? path + QLatin1Char('.') + extension : changed;
}

bool isAddress(const QString &name)
{
    return name.contains(QLatin1String("://"));
}
