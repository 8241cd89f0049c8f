#include "xmlutil/dom/HVUtil.h"

#include <algorithm>

namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString HVUtil::GetFileDirfromFilePath(const QString &path)
{
    return path.left(lastSeparator(path) + 1);
}

QString HVUtil::GetFileNamefromFilePath(const QString &path)
{
    const qsizetype separator = lastSeparator(path);
    return separator < 0 ? QString() : path.mid(separator + 1);
}

QString HVUtil::ChangeFileExtension(const QString &path, const QString &extension, const QString &suffix)
{
    // Only the file-name part holds an extension; a dot in a folder name is not one, nor is
    // the leading dot of a hidden file.
    const qsizetype nameStart = lastSeparator(path) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart)
        return {};
    QString changed = path.left(dot) + suffix;
    if (!extension.isEmpty())
        changed += QLatin1Char('.') + extension;
    return changed;
}

QString HVUtil::StripFileExtension(const QString &path)
{
    return ChangeFileExtension(path, QString(), QString());
}
